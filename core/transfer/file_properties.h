#pragma once
// A CP/M file's attributes (read-only, system, archive) and user area, and changing them.
#include <string>

#include "core/disk/open_disk.h"
#include "core/platform/prompt.h"
#include "core/result.h"
#include "core/file_choices.h"
#include "core/session.h"

namespace morvane {

struct FileProperties {
    bool readOnly = false;  // bit 7 of T1
    bool system = false;    // bit 7 of T2
    bool archive = false;   // bit 7 of T3
    int user = 0;           // 0 up to UserAreasOf(disk).last
    bool operator==(const FileProperties&) const = default;
};

// The properties a listed file shows: its first entry's attributes and its user area.
FileProperties PropertiesOf(const ListedFile& file);

// Sets the attribute bits and the user byte of every entry of file `name` in user area `user` to
// `wanted`, in one directory write. A move into a user area that holds the name already is refused
// (told through prompt), and nothing is written. The name, the other bits of the name characters, the
// extent fields and the pointers stay; so does every entry that is not the file's.
Outcome SetFileProperties(OpenDisk& disk, const std::string& name, int user, const FileProperties& wanted,
                          Prompt& prompt);

// The window's and the command line's change: the image must be writable and the write guard let the
// write through, then SetFileProperties, and the directory is listed again.
Outcome ChangeFileProperties(Session& session, const std::string& name, int user, const FileProperties& wanted,
                             ImplausibleWrites guard);

}  // namespace morvane
