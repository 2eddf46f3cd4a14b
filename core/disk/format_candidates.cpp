/*
 * Lists the layouts an image's length admits, catalogue types at skew 0 and then formats widened
 * to a container's tracks, scoring each directory through a cache keyed on the parameters and the
 * raw directory bytes. The best candidate and the doubt about the layout in use are both judged by
 * ReadsBetter over those scores.
 */
#include "core/disk/format_candidates.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/type_parameters.h"
#include "core/platform/prompt.h"

namespace morvane {

namespace {

// The parameter fields as one tuple, so two readings match only when all nine values agree.
auto Values(const DiskParameters& p) {
    return std::tie(p.SPT, p.BSH, p.BLM, p.EXM, p.DSM, p.DRM, p.dirBlocks, p.CKS, p.OFF);
}

}  // namespace

DirectoryScore ScoredDirectories::Score(RecordFile& image, const DiskParameters& p, const RecordMapping& mapping) {
    // Parameters the byte scorer cannot take, or a mapping with no records per track, are scored
    // directly and never cached.
    if (!CanScoreDirectory(p) || mapping.recordsPerTrack < 1) return ScoreDirectory(image, p, mapping);
    Bytes directory = DirectoryBytes(image, p, mapping);
    // Both the values and the bytes must match: the same layout reads other bytes after a write.
    for (const Reading& r : readings_)
        if (Values(r.parameters) == Values(p) && r.directory == directory) return r.score;
    const DirectoryScore score = ScoreDirectoryBytes(directory, p);
    // Bounded: a window writing to one disk for hours makes a new reading at every write.
    if (readings_.size() >= kMostKept) readings_.erase(readings_.begin());
    readings_.push_back({p, std::move(directory), score});
    return score;
}

std::vector<FormatCandidate> FormatCandidates(RecordFile& image, const Catalogue& catalogue,
                                              std::span<const DiskFormat> formats) {
    ScoredDirectories scored;
    return FormatCandidates(image, catalogue, formats, scored);
}

std::vector<FormatCandidate> FormatCandidates(RecordFile& image, const Catalogue& catalogue,
                                              std::span<const DiskFormat> formats, ScoredDirectories& scored) {
    const std::int64_t length = image.Length();
    std::vector<FormatCandidate> candidates;
    for (int i = 1; i <= catalogue.Count(); ++i) {
        if (catalogue.Type(i).imageSize != length) continue;
        FormatCandidate c;
        c.name = catalogue.Type(i).description;
        c.source = catalogue.path;
        c.catalogueType = i;
        c.layout.parameters = TypeParameters(catalogue, i);
        if (!CanScoreDirectory(c.layout.parameters)) continue;
        c.layout.mapping = MappingAtSkew(c.layout.parameters.SPT, c.layout.parameters.OFF, 0);
        c.layout.imageBytes = length;
        c.reading = scored.Score(image, c.layout.parameters, c.layout.mapping);
        candidates.push_back(std::move(c));
    }
    for (std::size_t k = 0; k < formats.size(); ++k) {
        // Widening comes before the length test, so a format defining fewer tracks than the
        // container holds still matches its length.
        const DiskFormat f = WidenedToContainer(formats[k], image);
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
        c.reading = scored.Score(image, c.layout.parameters, c.layout.mapping);
        candidates.push_back(std::move(c));
    }
    return candidates;
}

DiskFormat WidenedToContainer(const DiskFormat& format, const RecordFile& image) {
    const auto track = image.TrackBytes();
    const std::int64_t length = image.Length();
    // The format stays as it is without a known track size, with an offset or a sides layout, when
    // its sectors do not fill one container track, when the image is no longer than the format, or
    // when the length is not whole tracks. Example: 9 sectors of 512 bytes make 4608-byte tracks,
    // so a 193536-byte container widens the format to 42 tracks.
    if (!track || *track < 1 || format.offsetBytes != 0 || format.sidesLayout != SidesLayout{} ||
        std::int64_t{format.sectorsPerTrack} * format.sectorBytes != *track || ImageBytes(format) >= length ||
        length % *track != 0 || length / *track > std::numeric_limits<int>::max())
        return format;
    DiskFormat widened = format;
    widened.tracks = static_cast<int>(length / *track);
    return widened;
}

const FormatCandidate* BestCandidate(std::span<const FormatCandidate> candidates) {
    const FormatCandidate* best = nullptr;
    for (const FormatCandidate& c : candidates)
        if (!best || ReadsBetter(c.reading, best->reading)) best = &c;
    return best;
}

std::optional<FormatDoubt> DoubtAboutLayout(const FormatLayout& inUse, const DirectoryScore& reading,
                                            std::span<const FormatCandidate> candidates, bool skewIsOwn) {
    std::vector<const FormatCandidate*> others;
    for (const FormatCandidate& c : candidates)
        if (!SameLayout(c.layout, inUse)) others.push_back(&c);
    if (others.empty()) return std::nullopt;
    // The stable sort keeps the given order among equal readings, so both branches list candidates
    // best first.
    std::stable_sort(others.begin(), others.end(),
                     [](const FormatCandidate* a, const FormatCandidate* b) { return ReadsBetter(a->reading, b->reading); });

    FormatDoubt doubt;
    for (const FormatCandidate* c : others)
        if (ReadsBetter(c->reading, reading)) doubt.candidates.push_back(c);
    if (!doubt.candidates.empty()) {
        doubt.reason = "another format reads its directory better";
        return doubt;
    }
    // A directory that reads empty here has no file to lose, and where another layout reads files the
    // rule above speaks.
    if (!HasEntriesInUse(reading)) return std::nullopt;
    // A tie counts when the skew is the layout's own, or when the other layout differs in more
    // than the order of a track's records.
    for (const FormatCandidate* c : others)
        if (ReadsAlike(c->reading, reading) && (skewIsOwn || !OnlyTrackOrderDiffers(c->layout, inUse)))
            doubt.candidates.push_back(c);
    if (doubt.candidates.empty()) return std::nullopt;
    doubt.reason = "other formats read its directory alike but place files elsewhere";
    doubt.tied = true;
    return doubt;
}

}  // namespace morvane
