/*
 * Thin session helpers: they hand the session's folders, environment and host files to the
 * catalogue and format-library functions, and keep what those return in the session.
 */
#include "core/session.h"

#include <utility>

#include "core/catalogue/catalogue_file.h"
#include "core/platform/disk_container.h"
#include "core/text/strings.h"

namespace morvane {

void FindCatalogue(Session& session) {
    session.catalogue.path = FindCataloguePath(session.hostFolder, session.env, session.files);
}

void ReadCatalogue(Session& session) { ReadCatalogue(session, session.hostFolder); }

void ReadCatalogue(Session& session, const std::string& folder) {
    session.catalogue = ReadCatalogueFiles(std::move(session.catalogue), folder, session.env, session.files);
}

const std::string& CataloguePathInUse(Session& session) {
    // An empty path means none is known yet. The search runs then, and runs again on each call for
    // as long as it still yields an empty path.
    if (session.catalogue.path.empty()) FindCatalogue(session);
    return session.catalogue.path;
}

Status AppendDiskType(Session& session, const std::string& shownCode, const std::string& description) {
    return AppendEntryLine(session.files, CataloguePathInUse(session), CatalogueEntryLine(shownCode, description));
}

namespace {

// The diskdefs beside an image describe it, wherever the host list is.
std::string DefinitionsFolder(const Session& session) {
    const std::string folder = FolderOfPath(session.disk.imagePath);
    // When FolderOfPath gives an empty folder for the image path, the host folder is used.
    return folder.empty() ? session.hostFolder : folder;
}

}  // namespace

const std::vector<DiskFormat>& KnownFormats(Session& session) {
    return session.formats
        .Load(DiskDefinitionFiles(DefinitionsFolder(session), session.env), session.files,
              KeptReadings{session.env, session.files}, LibdskSidesLayout)
        .formats;
}

const DiskFormat* FindKnownFormat(Session& session, const std::string& name) {
    // The first format of that name in the loaded list wins. The pointer points into the vector
    // KnownFormats returns, so it holds only while that list stays as it is.
    for (const DiskFormat& f : KnownFormats(session))
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace morvane
