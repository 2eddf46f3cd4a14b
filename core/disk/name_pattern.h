#pragma once
// CP/M's wildcards in a file name: "?" stands for any one character of its field, "*" for the rest of
// its field (name or type).
#include <optional>
#include <string>
#include <vector>

#include "core/disk/open_disk.h"

namespace morvane {

// True when the pattern holds "*" or "?".
bool IsNamePattern(const std::string& pattern);

// Whether a listed name (as EntryName gives it) matches the pattern, in any case. Name and type are
// matched field by field, as CP/M does: a pattern without a point has a blank type, so "FOO" is "FOO."
// and "F*" matches no file with a type, except "*" alone, which matches every file ("*.*").
bool MatchesNamePattern(const std::string& pattern, const std::string& listedName);

// The listed files the pattern matches, in listing order; only user area `user` when one is given.
std::vector<const ListedFile*> FilesMatching(const std::vector<ListedFile>& files, const std::string& pattern,
                                             std::optional<int> user);

}  // namespace morvane
