#pragma once
#include <cstdint>
#include <string>

#include "core/file_choices.h"
#include "core/result.h"
#include "core/session.h"

namespace morvane {

// Copies the host file at hostPath into the open image as a CP/M file named after it, in the user area
// and with the attributes of the attribute word. Every check runs before the first write; a file of
// the same name is replaced only when the new one fits.
Outcome ImportHostFile(Session& session, const std::string& hostPath, std::uint16_t attributes,
                       const FileChoices& choices = {});

// The checks of ImportHostFile that hold for every file alike: an image open and writable, a directory
// the guard lets writes into (which may ask), a disk type whose entries can hold a file. A refusal is
// shown; several files dropped at once are checked so once, before the first.
bool ImageTakesFiles(Session& session, ImplausibleWrites guard);

}  // namespace morvane
