#pragma once
// The 32-byte CP/M directory entry: reading and writing one in place, and its decoders.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/disk/open_disk.h"
#include "core/platform/prompt.h"
#include "core/result.h"

namespace morvane {

using DirEntry = std::array<std::uint8_t, 32>;

// Characters allowed in the name and type parts of a new CP/M file name.
inline constexpr std::string_view NameChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%()-+/";

DirEntry GetDirEntry(OpenDisk& disk, std::int32_t de);
// Writes the entry over its place; the other three entries of the record stay as read.
Status PutDirEntry(OpenDisk& disk, std::int32_t de, const DirEntry& entry);

// "NAME.TYP" with bit 7 cleared in the type; empty when byte UU is 16 or more.
std::string CPMFileName(const DirEntry& entry);
// The entry's extent number: EX holds the extent within its module, S2 counts modules of 32 extents.
std::int32_t ExtentNumber(const DirEntry& entry);
// Records up to the end of the last logical extent the entry covers: extent x 128 + RC.
std::int32_t CPMFileSize(const DirEntry& entry);
// UU in the low byte; 0x100 read-only (T1), 0x200 archive (T3), 0x400 system (T2).
std::uint16_t CPMAttrib(const DirEntry& entry);
// "#u  RAS" with "-" for each attribute not set.
std::string DispAttrib(std::uint16_t attrib);
// Tells the user and returns true at the first character outside NameChars.
bool IllegalNameChar(std::string_view part, Prompt& prompt);

}  // namespace morvane
