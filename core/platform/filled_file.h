#pragma once
// Writing a large file of one repeated byte (a blank disk image) safely and without holding it in memory.
#include <cstdint>
#include <string>

#include "core/platform/progress.h"
#include "core/result.h"

namespace morvane {

// Writes `length` bytes, each `fill` (none for a length of 0 or less), into a temporary file created
// exclusively beside the target (a new name, never an existing file or link), then renames it over
// the target. progress hears the bytes written after each piece. On failure the temporary file is
// removed, the target is as it was, and the message names the target and the reason. Stopped by
// progress, the same happens and the outcome is a refusal with nothing to say.
Outcome WriteFilledFile(const std::string& path, std::int64_t length, std::uint8_t fill, Progress& progress);

}  // namespace morvane
