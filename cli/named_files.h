#pragma once
// Several CP/M files named on the command line: NAME... [--user N], each a name or a pattern of CP/M's
// "*" and "?"; each file handled is reported on its own line.
#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/disk/listing.h"
#include "core/session.h"

namespace morvane::cli {

// IMAGE NAME... [--user N].
struct NamesArguments {
    std::string image;
    std::vector<std::string> names;
    std::optional<int> user;
    bool exact = false;  // --exact, where the verb has it
};
void AddNamesArguments(CLI::App& verb, NamesArguments& args);

// A file of the open image: its listed name and user area.
struct FileInImage {
    std::string name;
    int user = 0;
};

// The files the names stand for, in the order named: a plain name as ListedRowOrReport finds it (in one
// user area, or the one --user gives); a pattern matches in every user area (only --user's when
// given), as cpmtools' patterns do. A name that finds no file is reported; `allFound` is then false.
struct FilesNamed {
    std::vector<FileInImage> files;
    bool allFound = true;
};
FilesNamed FilesNamedOrReport(const Session& state, const Listing& listing, const std::vector<std::string>& names,
                              std::optional<int> user, bool exact);

// Whether each file is reported on its own line: more than one name, or a pattern.
bool ReportsEachFile(const std::vector<std::string>& names);

// The line that reports one file: "copied 0:NAME.TYP", or "not copied 0:NAME.TYP" when it did not
// go through (why has been said before it, or follows after ": " for a refusal that carries it).
void ReportFile(const std::string& done, const std::string& file, const Outcome& outcome);

// The exit code of several files: done only when every one was done and every name found one.
int ExitCodeOfAll(const std::vector<Outcome>& outcomes, bool allFound);

}  // namespace morvane::cli
