#pragma once
// The structural checks of the container kinds that carry no signature (MYZ80, SIMH, JV3): a file is
// checked as one only when the user names the kind, and what its length and tables allow is all
// there is to go by.
#include <cstdint>
#include <span>

#include "core/containers/container_check.h"

namespace morvane {

// MYZ80: the 256-byte header and whole tracks of 128 sectors of 1,024 bytes, at most 64.
Result<ContainerLayout> CheckMyz80(std::int64_t fileBytes);

// SIMH: one to 254 tracks of 32 sectors of 137 bytes (the last sector's trailer may be cut off).
Result<ContainerLayout> CheckSimh(std::int64_t fileBytes);

// JV3: the sector table and every sector it lists inside the file, one table only.
Result<ContainerLayout> CheckJv3(std::span<const std::uint8_t> bytes);

}  // namespace morvane
