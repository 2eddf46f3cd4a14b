#pragma once
// Disk definitions in the diskdefs syntax: blocks of "diskdef NAME" ... "end" with one keyword and its
// value per line, "#" or ";" starting a comment anywhere. Read as the tools that share the syntax read
// it, so a name means the same format here and there; a definition Morvane cannot use is reported with
// its file and line, never thrown.
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/disk_format.h"

namespace morvane {

// What the reader accepts beyond the syntax, so that every format read can be addressed.
inline constexpr int kSmallestSectorBytes = 128;
inline constexpr int kLargestSectorBytes = 16384;
inline constexpr int kSmallestBlockBytes = 1024;
inline constexpr int kLargestBlockBytes = 16384;
inline constexpr std::int64_t kMostRecordsPerTrack = 65535;  // SPT is a 16-bit DPB field
inline constexpr std::int64_t kMostBlocks = 65536;           // DSM is a 16-bit DPB field
inline constexpr int kMostDirectoryBlocks = 16;              // the bits of AL0 and AL1

// A line of a definitions file Morvane does not use, and why.
struct FormatProblem {
    std::string file;
    int line = 0;  // from 1; 0 for the file as a whole (it could not be read)
    std::string text;
    bool operator==(const FormatProblem&) const = default;
};

// The usable formats of one or more definitions files, in file order, and the problems met.
struct DiskDefinitions {
    std::vector<DiskFormat> formats;
    std::vector<FormatProblem> problems;
};

// Reads a definitions file's text; `file` becomes each format's and problem's source.
//  - A definition is used only when it ends with "end" and every line in it can be used; keywords
//    the syntax does not know (sides, datarate, FM, upper-case OS) are ignored.
//  - A name is the rest of its diskdef line: anything after the one word, a comment after it
//    included, leaves a name no command line can give, so that definition is not used.
//  - The first definition of a name wins; a later one is reported.
//  - A keyword given twice keeps its last value, except os, whose values are combined; skewtab beats
//    skew in any order.
//  - Numbers read as C's strtol reads them whole (0x hex, a leading 0 octal); skewtab's in decimal;
//    offset in decimal bytes, or with a unit whose first letter counts: K, M, T (tracks) or S (sectors).
DiskDefinitions ReadDiskDefinitions(std::string_view text, const std::string& file);

// Whether every value of the format passes the checks the reader makes of a definition once it ends:
// a format read from anywhere else (the kept decoding of a file) is used only when it does.
bool IsUsableFormat(const DiskFormat& format);

// The definitions of several files read in order: on a name clash the earlier file's format wins.
// Every file's problems are kept, in file order. The files are read where they are, not copied.
DiskDefinitions MergeDiskDefinitions(const std::vector<const DiskDefinitions*>& filesInOrder);

}  // namespace morvane
