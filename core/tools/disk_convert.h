#pragma once
// Convert: the open disk written as another kind of file, so a disk can move between emulators and
// tools: a container's sectors as a raw image in track order, or a raw image as a container.
#include <optional>
#include <string>
#include <string_view>

#include "core/disk/open_disk.h"
#include "core/platform/host_files.h"
#include "core/platform/prompt.h"
#include "core/result.h"

namespace morvane {

enum class ConvertTo { Raw, ExtendedCpcDsk, ImageDisk };

// "raw", "edsk" or "imd"; none for any other name.
std::optional<ConvertTo> ConvertToNamed(std::string_view name);

// What a disk converts to when nothing is named: a container to a raw image, a raw image to an
// Extended CPC DSK.
ConvertTo UsualConversion(const OpenDisk& disk);

// How many sectors the open container records outside its disk's geometry, which a conversion drops.
std::int64_t SectorsDropped(const OpenDisk& disk);

// The open disk's bytes as a file of `to`. A container's disk must be whole (no sector missing or
// bad), and every sector it records must lie in its disk's geometry unless `dropOutside`; a raw image becomes a
// container of its format's geometry (that of the libdsk format it names, else one side of `tracks` tracks with sectors
// numbered from 1), which is read back and compared with the image before it is given.
Result<Bytes> ConvertedDisk(const OpenDisk& disk, ConvertTo to, bool dropOutside = false);

// Writes ConvertedDisk to `path`, asking before replacing a file there (the question of "Save
// Skewed"). Refused when no image is open or the answer is No; a failure names the file. Sectors
// dropped (`dropOutside`) are counted in a message once the file is written.
Outcome ConvertOpenDisk(const OpenDisk& disk, ConvertTo to, const std::string& path, HostFiles& files, Prompt& prompt,
                        bool dropOutside = false);

}  // namespace morvane
