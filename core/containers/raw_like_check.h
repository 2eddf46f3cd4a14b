#pragma once
// The structural checks of the container kinds that carry no signature (MYZ80, SIMH, JV3): a file is
// checked as one only when the user names the kind, and what its length and tables allow is all
// there is to go by.
#include <cstdint>
#include <optional>
#include <span>

#include "core/containers/container_check.h"
#include "core/platform/record_file.h"

namespace morvane {

// MYZ80: the 256-byte header and whole tracks of 128 sectors of 1,024 bytes, at most 64.
Result<ContainerLayout> CheckMyz80(std::int64_t fileBytes);

// SIMH: one to 254 tracks of 32 sectors of 137 bytes, one side; as many tracks as the file holds
// whole (the last sector's trailer may be cut off), the bytes after them ignored.
Result<ContainerLayout> CheckSimh(std::int64_t fileBytes);
// The tracks a SIMH file of this length holds whole.
int SimhTracks(std::int64_t fileBytes);
// Whether a file of this length has a SIMH disk's own shape (77 or 254 whole tracks, less than a
// sector after them), as a file with no signature is known by.
bool FitsSimhShape(std::int64_t fileBytes);
// The disk in a checked SIMH file: the 128 data bytes of each sector of its first `tracks` tracks.
Bytes SimhDisk(std::span<const std::uint8_t> file, int tracks);

// JV3: the sector table and every sector it lists inside the file, one table only.
Result<ContainerLayout> CheckJv3(std::span<const std::uint8_t> bytes);
// The same from the table alone (the file's first kRawLikeShapeBytes) and the file's length.
Result<ContainerLayout> CheckJv3Table(std::span<const std::uint8_t> start, std::int64_t fileBytes);

// The bytes of a file's start that tell a kind by its shape: a JV3 file's sector table.
inline constexpr std::size_t kRawLikeShapeBytes = 2901 * 3 + 1;
// The kind without a signature whose shape a file of `fileBytes` bytes, starting with `start` (up to
// kRawLikeShapeBytes of them), fits: SIMH or MYZ80 by the length alone, JV3 by its table; none for
// a file that fits none. A fit is no proof: the opening reads the directory before it believes one.
std::optional<ContainerKind> KindByShape(std::span<const std::uint8_t> start, std::int64_t fileBytes);

}  // namespace morvane
