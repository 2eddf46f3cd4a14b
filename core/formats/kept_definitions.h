#pragma once
// The formats read from a definitions file, kept in the user's cache folder between runs: the system's
// file is the same at nearly every start, and reading it is most of a small command's work. A kept
// reading counts for the program that made it and only while the file is as it was: told by the file's
// text where that is read (its length and a hash of it), or by the file's stamp, which the caller
// trusts only where a change could not have kept it (see FormatLibrary::Load). Every kept format must
// pass the reader's own checks again.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/formats/diskdefs.h"
#include "core/platform/environment.h"
#include "core/platform/host_files.h"
#include "core/platform/record_file.h"

namespace morvane {

// The definitions file a reading was made from (or is checked against), and the program that read it.
struct DefinitionsRead {
    std::string path;
    std::optional<std::string_view> text;  // the file's text, where it was read
    std::string program;                   // Environment::ProgramStamp
    std::optional<FileStamp> stamp;        // the file's, taken before its text was read; none when unknown
};

// Keeps the reading with the hash of `from.text` (required) and `from.stamp`.
Bytes EncodeKeptDefinitions(const DiskDefinitions& definitions, const DefinitionsRead& from);
// The definitions kept in `bytes`, or none when they were read from another path or program, are
// damaged in any way, or hold a format the reader would not have used; and none unless the file is as
// it was: the same text where `from.text` is given, else the same stamp.
std::optional<DiskDefinitions> DecodeKeptDefinitions(std::span<const std::uint8_t> bytes, const DefinitionsRead& from);

// Where the reading of the definitions file at `path` is kept: a file of the cache folder named for the
// path; empty when the environment names no cache folder or no program stamp.
std::string KeptDefinitionsPath(const std::string& path, const Environment& env);

}  // namespace morvane
