#pragma once
// A name typed or taken from the host, made into a CP/M file name by the rules the import writes by.
#include <optional>
#include <string>

#include "core/platform/prompt.h"

namespace morvane {

// A CP/M name: its two parts upper-cased, each padded to its field when written.
struct CpmName {
    std::string base, ext;
    std::string Listed() const { return base + "." + ext; }  // as EntryName gives it
};

// The CP/M name of `name` (a host file's name, or one a user typed); none, after telling why through
// prompt, when the name is not 8.3 or holds a character a CP/M name may not.
std::optional<CpmName> CpmNameOf(const std::string& name, Prompt& prompt);

}  // namespace morvane
