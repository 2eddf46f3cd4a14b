#pragma once
// The one place that reads container files through libdsk. Only a file the container check passed
// comes here, with its kind named: libdsk never guesses the kind or the geometry.
#include <cstdint>
#include <span>
#include <vector>

#include "core/containers/container_geometry.h"
#include "core/containers/container_kind.h"
#include "core/result.h"

namespace morvane {

// A container's disk in track order, as a plain image of the same geometry holds it.
struct ContainerSectors {
    std::vector<std::uint8_t> bytes;  // geometry.DiskBytes(); a sector not read is all 0xE5
    std::vector<bool> read;           // per sector in track order: read from the container
};

// Reads every sector `geometry` holds from the container `file` (its whole bytes, already checked as
// `kind`). libdsk reads a private copy of those bytes, so the file itself is never opened for writing
// and what is read is what was checked. A sector libdsk cannot read is left unread.
Result<ContainerSectors> ReadContainerSectors(ContainerKind kind, std::span<const std::uint8_t> file,
                                              const ContainerGeometry& geometry);

}  // namespace morvane
