/*
 * Works out a single geometry for reading a checked container's disk. When the container lists no
 * sectors, it takes the header's values as they are. When it does list them, majority counts
 * choose the sector size, the sectors per track and each head's usual first sector number. Each
 * listed sector that fits is then placed in its track-order slot, which records whether it is held
 * and what mark it carries. GeometryToRead wraps this and refuses any disk larger than
 * kLargestContainedDiskBytes.
 */
#include "core/containers/container_geometry.h"

#include <algorithm>
#include <map>
#include <set>

namespace morvane {

namespace {

// The value seen most often (the smallest of those tied); `fallback` when none was seen.
int MostCommon(const std::map<int, int>& counts, int fallback) {
    // Keys run in ascending order and only a strictly larger count replaces the best, so with
    // counts {512:3, 1024:3} the result is 512.
    int best = fallback, seen = 0;
    for (const auto& [value, n] : counts)
        if (n > seen) best = value, seen = n;
    return best;
}

// GeometryToRead before its bound on the disk's size.
Result<ContainerGeometry> TracksAndSectors(const ContainerLayout& layout) {
    ContainerGeometry g;
    g.cylinders = layout.cylinders;
    g.heads = layout.heads;
    // For a header-told geometry every sector is held and marks stay empty, which means every
    // sector is sound.
    if (layout.tracks.empty()) {
        if (layout.sectorsPerTrack < 1 || layout.sectorBytes < 1 || g.cylinders < 1 || g.heads < 1)
            return Result<ContainerGeometry>::Fail("the " + ContainerKindName(layout.kind) +
                                                   " file does not tell its disk's sectors");
        g.sectorsPerTrack = layout.sectorsPerTrack;
        g.sectorBytes = layout.sectorBytes;
        g.firstSector.assign(static_cast<std::size_t>(g.Tracks()), layout.firstSector);
        g.held.assign(static_cast<std::size_t>(g.Sectors()), true);
        return g;
    }

    std::map<int, int> sizes;
    for (const ContainerTrack& t : layout.tracks)
        for (const ContainerSector& s : t.sectors) ++sizes[s.bytes];
    g.sectorBytes = MostCommon(sizes, 0);
    // Each listed track's sector numbers of that size, by its place.
    std::map<std::pair<int, int>, std::set<int>> numbers;
    std::map<int, int> counts;
    std::vector<std::map<int, int>> firsts(static_cast<std::size_t>(std::max(g.heads, 0)));
    // Only tracks that have sectors of the chosen size take part in the counts, both for the
    // sector count and, per head, for the smallest sector number.
    for (const ContainerTrack& t : layout.tracks) {
        std::set<int>& ids = numbers[{t.cylinder, t.head}];
        for (const ContainerSector& s : t.sectors)
            if (s.bytes == g.sectorBytes) ids.insert(s.id);
        if (ids.empty()) continue;
        ++counts[static_cast<int>(ids.size())];
        ++firsts[static_cast<std::size_t>(t.head)][*ids.begin()];
    }
    g.sectorsPerTrack = MostCommon(counts, 0);
    if (g.sectorBytes < 1 || g.sectorsPerTrack < 1 || g.cylinders < 1 || g.heads < 1)
        return Result<ContainerGeometry>::Fail("the " + ContainerKindName(layout.kind) + " file holds no sectors");

    g.firstSector.assign(static_cast<std::size_t>(g.Tracks()), 1);
    // Every slot starts out not held and Missing, so a sector that no track lists stays absent.
    g.held.assign(static_cast<std::size_t>(g.Sectors()), false);
    g.marks.assign(static_cast<std::size_t>(g.Sectors()), SectorData::Missing);
    for (int head = 0; head < g.heads; ++head) {
        const int usual = MostCommon(firsts[static_cast<std::size_t>(head)], 1);
        for (int cylinder = 0; cylinder < g.cylinders; ++cylinder) {
            const std::size_t track =
                static_cast<std::size_t>(cylinder) * static_cast<std::size_t>(g.heads) + static_cast<std::size_t>(head);
            const auto found = numbers.find({cylinder, head});
            int first = usual;
            // A track keeps its own first number when its numbers fall outside the usual range:
            // with usual 1 and 9 sectors, a track numbered 0xC1-0xC9 starts at 0xC1, while one
            // numbered 1-8 keeps 1.
            if (found != numbers.end() && !found->second.empty() &&
                (*found->second.begin() < usual || *found->second.rbegin() >= usual + g.sectorsPerTrack))
                first = *found->second.begin();
            g.firstSector[track] = first;
        }
    }
    // A sector is held when the first sector listed with its number on its track holds bytes: that one
    // is the one a read finds.
    for (const ContainerTrack& t : layout.tracks) {
        const std::size_t track =
            static_cast<std::size_t>(t.cylinder) * static_cast<std::size_t>(g.heads) + static_cast<std::size_t>(t.head);
        std::set<int> seen;
        for (const ContainerSector& s : t.sectors) {
            const int k = s.id - g.firstSector[track];
            // A repeated number, a sector of another size, or a number outside the track's range
            // is not placed, so its slot stays not held and Missing.
            if (!seen.insert(s.id).second || s.bytes != g.sectorBytes || k < 0 || k >= g.sectorsPerTrack) continue;
            const std::size_t at = track * static_cast<std::size_t>(g.sectorsPerTrack) + static_cast<std::size_t>(k);
            g.held[at] = s.data != SectorData::Missing;
            g.marks[at] = s.data;
        }
    }
    return g;
}

}  // namespace

Result<ContainerGeometry> GeometryToRead(const ContainerLayout& layout) {
    auto geometry = TracksAndSectors(layout);
    // The size bound applies only to a geometry that was found; a failure is returned unchanged.
    if (geometry && geometry->DiskBytes() > kLargestContainedDiskBytes)
        return Result<ContainerGeometry>::Fail("the " + ContainerKindName(layout.kind) +
                                               " file describes a disk larger than any floppy disk");
    return geometry;
}

}  // namespace morvane
