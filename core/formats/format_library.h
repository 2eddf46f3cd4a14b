#pragma once
// The disk formats known to Morvane: the diskdefs files of the host folder, the user, Morvane itself and
// the system, read in that order and kept, so that a host list refreshed every second reads a file
// again only when it changed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/diskdefs.h"
#include "core/platform/environment.h"
#include "core/platform/host_files.h"

namespace morvane {

inline constexpr const char* kDiskDefinitionsName = "diskdefs";

// The definitions files to read, earliest first (it wins a name): diskdefs in the host folder, in the
// user's configuration folder (beside the user's own catalogue), the one Morvane ships (in the program's
// folder, then in the installed data folder: where both are, the program's wins a name), and the
// system's. A place the environment does not name is left out, and so is a path already listed.
std::vector<std::string> DiskDefinitionFiles(const std::string& hostFolder, const Environment& env);

// Where the library keeps what it read between runs (KeptDefinitionsPath), and how it writes it there.
struct KeptReadings {
    const Environment& env;
    HostFiles& files;
};

// How the libdsk geometry a format names orders its sides (the libdsk seam's LibdskSidesLayout).
using SidesLayoutOf = SidesLayout (*)(const DiskFormat& format);

class FormatLibrary {
public:
    // The formats of the files, merged (MergeDiskDefinitions), with every file's problems. A file is read
    // when first seen and again only when its presence, length or modification time changed (every
    // time when the host cannot tell the time). A missing file adds nothing; one that cannot be read
    // adds a problem at line 0 and no formats. A path listed twice counts once. The result stays valid
    // until the next Load. With `kept`, a file's reading is kept for the next run, which takes it instead
    // of reading the file again while the file holds the same text; a kept reading that cannot be read or
    // written is no failure. With `sidesOf`, each format naming a libdsk geometry takes the order of its
    // sides from it as the formats are merged.
    const DiskDefinitions& Load(const std::vector<std::string>& files, const HostFiles& hostFiles,
                                const std::optional<KeptReadings>& kept = std::nullopt,
                                SidesLayoutOf sidesOf = nullptr);
    const DiskDefinitions& Definitions() const { return merged_; }

private:
    // What a file held when it was read, and how it stood then.
    struct FileRead {
        std::optional<std::int64_t> modifiedAt;  // none: unknown, or the read failed; read it again
        std::uint64_t length = 0;
        DiskDefinitions definitions;
    };
    std::map<std::string, FileRead> read_;  // by path: the files present at the last Load
    std::vector<std::string> files_;        // the files of the last Load, in order
    DiskDefinitions merged_;
};

}  // namespace morvane
