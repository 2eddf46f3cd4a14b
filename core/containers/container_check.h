#pragma once
// Telling a container by its signature, and checking its header and track and sector tables against
// the file's length before anything else reads it: the file may come from anywhere.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/containers/container_kind.h"
#include "core/platform/sector_data.h"
#include "core/result.h"

namespace morvane {

// One sector as the container records it: its ID (which need not be its place) and its bytes.
struct ContainerSector {
    int cylinder = 0, head = 0, id = 0;  // the sector's ID field
    int bytes = 0;                       // 128 << size code
    SectorData data = SectorData::Sound;
    bool operator==(const ContainerSector&) const = default;
};

// One track at its physical place, its sectors in the order the container lists them.
struct ContainerTrack {
    int cylinder = 0, head = 0;
    std::vector<ContainerSector> sectors;
    bool operator==(const ContainerTrack&) const = default;
};

// The Disk Parameter Block a container's header states (YDSK: CP/M 3's, at bytes 0x20-0x30), the
// values as stored: SPT in 128-byte records, the sector size as PSH (128 << PSH) and PHM.
struct StatedDpb {
    int SPT = 0, BSH = 0, BLM = 0, EXM = 0, DSM = 0, DRM = 0, AL0 = 0, AL1 = 0, CKS = 0, OFF = 0, PSH = 0, PHM = 0;
    bool operator==(const StatedDpb&) const = default;
};

// What a container's header and tables tell of the disk inside.
struct ContainerLayout {
    ContainerKind kind = ContainerKind::CpcDsk;
    int cylinders = 0, heads = 0;  // 0 when the container does not say
    // Every track the container lists; empty for a kind that lists no sectors (CopyQM, CFI, YDSK).
    std::vector<ContainerTrack> tracks;
    // A kind that lists no sectors: its geometry as far as the header tells (0: not told), and the
    // bytes of the disk it holds.
    int sectorsPerTrack = 0, sectorBytes = 0, firstSector = 1;
    std::int64_t trackBytes = 0;  // CFI: every track decodes to this many bytes
    std::int64_t diskBytes = 0;
    // The disk's parameters where the header states them (YDSK); none where it does not, or they do not
    // hang together.
    std::optional<StatedDpb> dpb;
    bool operator==(const ContainerLayout&) const = default;
};

// Bytes of a file's start that are enough to tell its kind.
inline constexpr std::size_t kContainerSignatureBytes = 34;

// The kind whose signature the file's first bytes carry; none for a file without one. A CFI file has
// no signature: `namedCfi` says that its name ends in ".cfi", as the program that writes them tells.
std::optional<ContainerKind> ContainerSignature(std::span<const std::uint8_t> firstBytes, bool namedCfi);

// Checks the whole file `bytes` (its length is bytes.size()) as a container of `kind`: the header
// and every track and sector table must lie inside the file and agree with it. The layout it tells,
// or what is wrong.
Result<ContainerLayout> CheckContainer(ContainerKind kind, std::span<const std::uint8_t> bytes);

// The largest container file read whole (bytes): more than any floppy disk's container needs.
inline constexpr std::int64_t kLargestContainerBytes = std::int64_t{64} << 20;
// The largest disk a container may hold (bytes): a few headers or runs may describe far more.
inline constexpr std::int64_t kLargestContainedDiskBytes = std::int64_t{32} << 20;

}  // namespace morvane
