#include "core/disk/format_candidates.h"

#include <algorithm>
#include <tuple>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/open_image.h"
#include "core/platform/prompt.h"

namespace morvane {

namespace {

auto Key(const DirectoryScore& s) { return std::make_tuple(s.score, s.soundEntries, -s.unsoundEntries); }


}  // namespace

std::vector<FormatCandidate> FormatCandidates(RecordFile& image, const Catalogue& catalogue,
                                              std::span<const DiskFormat> formats) {
    const std::int64_t length = image.Length();
    std::vector<FormatCandidate> candidates;
    SilentPrompt silent;
    for (int i = 1; i <= catalogue.Count(); ++i) {
        if (TypeImageSize(catalogue, i) != length) continue;
        FormatCandidate c;
        c.name = TypeDescription(catalogue, i);
        c.source = catalogue.path;
        c.catalogueType = i;
        c.layout.parameters = TypeParameters(catalogue, i, silent);
        if (!CanScoreDirectory(c.layout.parameters)) continue;
        c.layout.mapping = MappingAtSkew(c.layout.parameters.SPT, c.layout.parameters.OFF, 0);
        c.layout.imageBytes = length;
        c.reading = ScoreDirectory(image, c.layout.parameters, c.layout.mapping);
        candidates.push_back(std::move(c));
    }
    for (std::size_t k = 0; k < formats.size(); ++k) {
        const DiskFormat& f = formats[k];
        if (ImageBytes(f) != length) continue;
        // A container's tracks are known: a format of other tracks would read its sectors out of place.
        if (const auto track = image.TrackBytes();
            track && (f.offsetBytes != 0 || std::int64_t{f.sectorsPerTrack} * f.sectorBytes != *track))
            continue;
        FormatCandidate c;
        c.name = f.name;
        c.source = f.source.file + ":" + std::to_string(f.source.line);
        c.format = static_cast<int>(k);
        c.layout = LayoutOf(f);
        if (!CanScoreDirectory(c.layout.parameters)) continue;
        c.reading = ScoreDirectory(image, c.layout.parameters, c.layout.mapping);
        candidates.push_back(std::move(c));
    }
    return candidates;
}

const FormatCandidate* BestCandidate(std::span<const FormatCandidate> candidates) {
    const FormatCandidate* best = nullptr;
    for (const FormatCandidate& c : candidates)
        if (!best || Key(c.reading) > Key(best->reading)) best = &c;
    return best;
}

std::optional<FormatDoubt> DoubtAboutLayout(const FormatLayout& inUse, const DirectoryScore& reading,
                                            std::span<const FormatCandidate> candidates, bool skewIsOwn) {
    std::vector<const FormatCandidate*> others;
    for (const FormatCandidate& c : candidates)
        if (!SameLayout(c.layout, inUse)) others.push_back(&c);
    if (others.empty()) return std::nullopt;
    std::stable_sort(others.begin(), others.end(),
                     [](const FormatCandidate* a, const FormatCandidate* b) { return Key(a->reading) > Key(b->reading); });

    FormatDoubt doubt;
    for (const FormatCandidate* c : others)
        if (Key(c->reading) > Key(reading)) doubt.candidates.push_back(c);
    if (!doubt.candidates.empty()) {
        doubt.reason = "another format reads its directory better";
        return doubt;
    }
    // A directory that reads empty here has no file to lose, and where another layout reads files the
    // rule above speaks.
    if (reading.soundEntries + reading.unsoundEntries == 0) return std::nullopt;
    for (const FormatCandidate* c : others)
        if (Key(c->reading) == Key(reading) && (skewIsOwn || !OnlyTrackOrderDiffers(c->layout, inUse)))
            doubt.candidates.push_back(c);
    if (doubt.candidates.empty()) return std::nullopt;
    doubt.reason = "other formats read its directory alike but place files elsewhere";
    return doubt;
}

}  // namespace morvane
