#pragma once
// The formats read from a definitions file, kept in the user's cache folder between runs: the system's
// file is the same at nearly every start, and reading it is most of a small command's work. A kept
// reading holds the very text it was read from and counts only while the file holds the same text (a
// time stamp could miss a change made within its tick), for the program that made it; every kept format
// must pass the reader's own checks again.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/formats/diskdefs.h"
#include "core/platform/environment.h"
#include "core/platform/record_file.h"

namespace morvane {

// The definitions file a reading was made from, its text, and the program that read it.
struct DefinitionsRead {
    std::string path;
    std::string_view text;
    std::string program;  // Environment::ProgramStamp
};

Bytes EncodeKeptDefinitions(const DiskDefinitions& definitions, const DefinitionsRead& from);
// The definitions kept in `bytes`, or none when they were read from another path, text or program, are
// damaged in any way, or hold a format the reader would not have used.
std::optional<DiskDefinitions> DecodeKeptDefinitions(std::span<const std::uint8_t> bytes, const DefinitionsRead& from);

// Where the reading of the definitions file at `path` is kept: a file of the cache folder named for the
// path; empty when the environment names no cache folder or no program stamp.
std::string KeptDefinitionsPath(const std::string& path, const Environment& env);

}  // namespace morvane
