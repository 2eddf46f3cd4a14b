#pragma once
// How a checked container's disk is read sector by sector: one sector size and count for every
// track, and each track's first sector number as the container records it (the CPC's data disks
// number theirs from 0xC1), so nothing depends on a guess from the boot sector.
#include <cstdint>
#include <vector>

#include "core/containers/container_check.h"
#include "core/result.h"

namespace morvane {

struct ContainerGeometry {
    int cylinders = 0, heads = 0, sectorsPerTrack = 0, sectorBytes = 0;
    // Per track in track order (cylinder x heads + head): the number of its first sector.
    std::vector<int> firstSector;
    // Per sector in track order: the container holds bytes for it (sound, deleted or with a data
    // error). A sector it lacks is not asked for.
    std::vector<bool> held;
    // Per sector in track order: what the container records of it (a sector its track does not list
    // is missing); empty when every sector is sound. A data error is asked for, its bytes doubtful.
    std::vector<SectorData> marks;

    std::int64_t Tracks() const { return std::int64_t{cylinders} * heads; }
    std::int64_t Sectors() const { return Tracks() * sectorsPerTrack; }
    std::int64_t DiskBytes() const { return Sectors() * sectorBytes; }
    bool operator==(const ContainerGeometry&) const = default;
};

// The geometry to read a container of a kind that lists its sectors (CPC DSK, ImageDisk, Teledisk,
// LDBS, APRIDISK) or tells them in its header (CopyQM): the sector size most sectors have, as many
// sectors a track as most tracks number, each side's usual first sector number (a track numbered
// otherwise keeps its own). Refused for a kind that tells neither (CFI, YDSK).
Result<ContainerGeometry> GeometryToRead(const ContainerLayout& layout);

}  // namespace morvane
