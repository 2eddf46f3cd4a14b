#pragma once
// Deleting a CP/M file of the open image.
#include <cstdint>
#include <string>
#include <vector>

#include "core/disk/directory.h"
#include "core/disk/open_disk.h"
#include "core/file_choices.h"
#include "core/result.h"
#include "core/session.h"

namespace morvane {

// Frees every directory entry of user area `user` named ft (byte for byte, every extent) the CP/M way:
// byte UU becomes 0xE5, the rest of the entry and the data blocks stay. The same name in other user
// areas is left alone. Reads the directory from the image in one pass and writes back the records
// that changed; stops at the first failed write.
Status ClearFileEntries(OpenDisk& disk, const std::string& ft, int user);
// Frees these entries in the directory read (byte UU becomes 0xE5); the image gets them at WriteChanged.
void ClearEntries(Directory& directory, const std::vector<std::int32_t>& entries);

// Deletes the listed file ft of user area `user` from the open image and lists the directory again.
Outcome DeleteImageFile(Session& session, const std::string& ft, int user);

// A listed CP/M file deleted as the waste bin does: refused when the image cannot be written or the
// directory guard says no, asked about ("Delete File ...", naming the user area where the name stands
// in several), then deleted and the directory listed again.
Outcome DeleteListedFile(Session& session, const std::string& name, int user, const FileChoices& choices = {});

}  // namespace morvane
