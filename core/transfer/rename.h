#pragma once
// Renaming a CP/M file of the open image: every extent's name bytes, in one directory write.
#include <string>

#include "core/disk/decoded_directory.h"
#include "core/disk/open_disk.h"
#include "core/platform/prompt.h"
#include "core/result.h"
#include "core/file_choices.h"
#include "core/session.h"

namespace morvane {

// Tells the user and returns true when `name` (as EntryName gives it, in any case) stands in user area
// `user` of the directory as another file than `self` (the file being changed, byte for byte, which
// may keep its name in another case).
bool NameTakenInUserArea(const DecodedDirectory& decoded, const std::string& name, int user, const std::string& self,
                         Prompt& prompt);

// Gives every entry of file `name` in user area `user` the name `newName`, which must pass the import's
// name checks and must not stand in that user area already. The attribute bits (bit 7 of each name
// character), the user byte, the extent fields and the pointers stay. Reads the directory from the
// image now; a refusal has been told through prompt and writes nothing.
Outcome RenameFileEntries(OpenDisk& disk, const std::string& name, int user, const std::string& newName,
                          Prompt& prompt);

// The window's and the command line's rename: the image must be writable and the write guard let the
// write through, then RenameFileEntries, and the directory is listed again.
Outcome RenameImageFile(Session& session, const std::string& name, int user, const std::string& newName,
                        ImplausibleWrites guard);

// "Rename" on an image row: asks for the new name (an empty answer renames nothing), then
// RenameImageFile.
Outcome AskAndRenameImageFile(Session& session, const std::string& name, int user, ImplausibleWrites guard);

}  // namespace morvane
