#pragma once
// The core's session: the catalogue and the formats read, the open disk, and the seams every
// operation talks through. Owned by the program (or a test), passed by reference; it holds nothing a
// window shows.
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/disk/format_candidates.h"
#include "core/disk/open_disk.h"
#include "core/formats/disk_format.h"
#include "core/formats/format_library.h"
#include "core/platform/environment.h"
#include "core/platform/host_files.h"
#include "core/platform/prompt.h"
#include "core/result.h"

namespace morvane {

class Session {
public:
    Session(Prompt& prompt, const Environment& env, HostFiles& files) : prompt(prompt), env(env), files(files) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Prompt& prompt;
    const Environment& env;
    HostFiles& files;
    std::string thousandsSeparator = ",";  // the user's locale digit grouping
    // The host folder the window browses, where results go; always ends with the host's path separator.
    std::string hostFolder;

    Catalogue catalogue;
    FormatLibrary formats;  // the diskdefs files' formats, kept between loads
    OpenDisk disk;
    ScoredDirectories scoredDirectories;  // the directory readings of this session's openings and checks
};

// FindCataloguePath for the session's host folder, into its catalogue's path.
void FindCatalogue(Session& session);
// ReadCatalogueFiles for the session's host folder, into its catalogue.
void ReadCatalogue(Session& session);
// ReadCatalogueFiles for that folder (the catalogue beside an image opened from elsewhere), into its catalogue.
void ReadCatalogue(Session& session, const std::string& folder);
// The catalogue in use: its path, found first when none is known yet.
const std::string& CataloguePathInUse(Session& session);
// AppendEntryLine of CatalogueEntryLine to the catalogue in use.
Status AppendDiskType(Session& session, const std::string& shownCode, const std::string& description);

// The disk formats the session knows, from the diskdefs files of the image's folder (the image being
// opened or open; with none, the host folder), the user, Morvane and the system (format_library.h), read again only
// where a file changed; the earlier file wins a name.
const std::vector<DiskFormat>& KnownFormats(Session& session);
// The known format of that name (names match exactly, as cpmtools matches them); null for none.
const DiskFormat* FindKnownFormat(Session& session, const std::string& name);

}  // namespace morvane
