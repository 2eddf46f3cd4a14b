#pragma once
// The one place that reads container files through libdsk. Only a file the container check passed
// comes here, with its kind named: libdsk never guesses the kind or the geometry.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/containers/container_geometry.h"
#include "core/containers/container_kind.h"
#include "core/formats/disk_format.h"
#include "core/platform/record_file.h"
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

// Writes into a copy of the container `file` (checked as `kind`), through libdsk with its explicit
// driver, every sector holding one of the 128-byte `records` (from 0) of `disk`: the container's disk
// in track order as changed, laid out as `geometry` (a YDSK file's header tells its own). Gives the
// copy's bytes once libdsk closed it; the caller opens them again to see that they hold `disk`.
Result<Bytes> WriteContainerSectors(ContainerKind kind, std::span<const std::uint8_t> file,
                                    const ContainerGeometry& geometry, std::span<const std::uint8_t> disk,
                                    std::span<const std::int64_t> records);

// The geometry of a format libdsk knows by name (its own, or one from a libdskrc file): every track's
// sectors numbered from its first sector, the tracks as the image holds them (cylinder by cylinder,
// whatever order the format reads its sides in). None, saying why, for a name libdsk does not know.
Result<ContainerGeometry> LibdskFormatGeometry(const std::string& name);

// How the libdsk geometry `format` names (libdsk:format) orders its sides: out and back, out out, or
// side after side; side after side too when it names none, one libdsk does not know, or one of other
// sectors or tracks than its own definition's.
SidesLayout LibdskSidesLayout(const DiskFormat& format);

// A new container of `kind` (CPC DSK, Extended CPC DSK, ImageDisk, LDBS) holding `disk` (geometry's
// sectors in track order), every track formatted with sectors numbered from its first sector on, in
// MFM, as libdsk's own formats record. Gives the file's bytes once libdsk closed it.
Result<Bytes> NewContainer(ContainerKind kind, const ContainerGeometry& geometry, std::span<const std::uint8_t> disk);

}  // namespace morvane
