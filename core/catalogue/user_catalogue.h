#pragma once
// The user's own catalogue. An installed catalogue lies in a folder the user cannot write, so new
// types go into a catalogue in the user's configuration folder, whose lines are read after those of
// whichever catalogue is in use.
#include <string>

#include "core/platform/environment.h"
#include "core/platform/host_files.h"
#include "core/result.h"

namespace morvane {

// $XDG_CONFIG_HOME/morvane/CPMDisks.txt, with ~/.config for an unset (or relative) XDG_CONFIG_HOME;
// %APPDATA%\morvane\CPMDisks.txt on Windows. "" when the environment names no such folder.
std::string UserCataloguePath(const Environment& env);

struct SavedCatalogueLine {
    std::string path;                   // the catalogue that now holds the line
    bool movedToUserCatalogue = false;  // the catalogue in use could not be written
};

// Appends the entry line (CatalogueEntryLine) to the catalogue in use, at inUse. When that cannot be
// written, the line goes into the user's catalogue instead (created, with its folder, when missing).
Result<SavedCatalogueLine> SaveCatalogueLine(HostFiles& files, const Environment& env, const std::string& inUse,
                                             const std::string& shownCode, const std::string& description);

}  // namespace morvane
