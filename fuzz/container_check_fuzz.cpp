// Any bytes as a container file: the check never reads outside the file, and a layout it accepts
// keeps within the bounds that every later step trusts (tracks, sides, sectors and their sizes), as
// does the geometry the disk is then read with.
// A file with no signature is checked as CFI, the one kind known only by its name, or (by its length)
// as one of the kinds opened only when named (MYZ80, SIMH, JV3), chosen by its last byte.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/containers/container_check.h"
#include "core/containers/container_geometry.h"
#include "fuzz_support.h"

using namespace morvane;
using namespace morvane::fuzz;

namespace {

bool SectorSize(int bytes) { return bytes >= 128 && bytes <= 8192 && (bytes & (bytes - 1)) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    auto kind = ContainerSignature(file.first(std::min(size, kContainerSignatureBytes)), true);
    if (!kind) return 0;
    constexpr ContainerKind kUnsigned[] = {ContainerKind::Cfi, ContainerKind::Myz80, ContainerKind::Simh,
                                           ContainerKind::Jv3};
    if (*kind == ContainerKind::Cfi) kind = kUnsigned[data[size - 1] % 4];
    const auto layout = CheckContainer(*kind, file);
    if (!layout) {
        Require(!layout.error().empty(), "a refusal says why");
        return 0;
    }
    Require(layout->kind == *kind, "the layout is of the kind checked");
    Require(layout->tracks.size() <= 512, "tracks bounded");
    Require(layout->cylinders >= 0 && layout->cylinders <= 256 && layout->heads >= 0 && layout->heads <= 2,
            "cylinders and sides bounded");
    for (const ContainerTrack& track : layout->tracks) {
        Require(track.head >= 0 && track.head < layout->heads && track.cylinder < layout->cylinders,
                "each track inside the geometry told");
        Require(track.sectors.size() <= 255, "sectors per track bounded");
        for (const ContainerSector& sector : track.sectors)
            Require(SectorSize(sector.bytes), "sector sizes 128 to 8192");
    }
    if (layout->tracks.empty()) {
        Require(layout->diskBytes > 0 && layout->diskBytes <= kLargestContainedDiskBytes,
                "a kind without sector lists holds some disk, not too large");
        Require(layout->sectorBytes == 0 || SectorSize(layout->sectorBytes), "a told sector size in range");
    }
    const auto geometry = GeometryToRead(*layout);
    if (!geometry) return 0;
    Require(geometry->DiskBytes() > 0 && geometry->DiskBytes() <= kLargestContainedDiskBytes,
            "the disk read is bounded");
    Require(SectorSize(geometry->sectorBytes), "the sector size read in range");
    Require(static_cast<std::int64_t>(geometry->firstSector.size()) == geometry->Tracks() &&
                static_cast<std::int64_t>(geometry->held.size()) == geometry->Sectors(),
            "a first sector for each track, a mark for each sector");
    return 0;
}
