#include "core/disk/format_candidates.h"

#include <algorithm>
#include <tuple>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/open_image.h"
#include "core/platform/prompt.h"

namespace morvane {

namespace {

auto Key(const DirectoryScore& s) { return std::make_tuple(s.score, s.soundEntries, -s.unsoundEntries); }

// Two layouts that place the tracks, the blocks and the directory alike and differ only in the order
// of a track's records.
bool OnlyTrackOrderDiffers(const FormatLayout& a, const FormatLayout& b) {
    const DiskParameters &p = a.parameters, &q = b.parameters;
    return p.BSH == q.BSH && p.DSM == q.DSM && p.DRM == q.DRM && a.mapping.recordsPerTrack == b.mapping.recordsPerTrack &&
           a.mapping.bootRecords == b.mapping.bootRecords && a.mapping.headerRecords == b.mapping.headerRecords;
}

bool AnyEntryInUse(const DirectoryScore& s) { return s.soundEntries + s.unsoundEntries > 0; }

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

bool DataAreaBlank(RecordFile& image, const FormatLayout& layout) {
    const DiskParameters& p = layout.parameters;
    if (layout.mapping.recordsPerTrack < 1 || p.BSH < 0 || p.BSH > 23) return false;
    const std::int64_t blockRecords = std::int64_t{1} << p.BSH;
    const std::int64_t first = std::clamp<std::int64_t>(p.dirBlocks, 0, std::int64_t{p.DSM} + 1) * blockRecords;
    const std::int64_t end = (std::int64_t{p.DSM} + 1) * blockRecords;
    // Stops at the first other byte: a disk in use shows one at once.
    for (std::int64_t sn = first; sn < end; ++sn) {
        const Record record = image.ReadRecord(layout.mapping.RecordOf(sn));
        if (std::any_of(record.begin(), record.end(), [](std::uint8_t b) { return b != 0xE5; })) return false;
    }
    return true;
}

std::optional<FormatDoubt> DoubtAboutLayout(RecordFile& image, const FormatLayout& inUse, const DirectoryScore& reading,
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
    const bool dataBlank = DataAreaBlank(image, inUse);
    if (!AnyEntryInUse(reading)) {
        if (dataBlank) return std::nullopt;  // a blank disk takes files in the layout it is opened with
        doubt.reason = "its directory reads empty while its data area holds data";
        doubt.candidates = others;
        return doubt;
    }
    for (const FormatCandidate* c : others)
        if (Key(c->reading) == Key(reading) && (skewIsOwn || !OnlyTrackOrderDiffers(c->layout, inUse)))
            doubt.candidates.push_back(c);
    if (doubt.candidates.empty()) return std::nullopt;
    doubt.reason = "other formats read its directory alike but place files elsewhere";
    return doubt;
}

}  // namespace morvane
