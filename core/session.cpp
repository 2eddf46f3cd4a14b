#include "core/session.h"

#include <utility>

#include "core/catalogue/catalogue_file.h"
#include "core/platform/disk_container.h"

namespace morvane {

void FindCatalogue(Session& session) {
    session.catalogue.path = FindCataloguePath(session.disk.hostFolder, session.env, session.files);
}

void ReadCatalogue(Session& session) {
    session.catalogue =
        ReadCatalogueFiles(std::move(session.catalogue), session.disk.hostFolder, session.env, session.files);
}

const std::string& CataloguePathInUse(Session& session) {
    if (session.catalogue.path.empty()) FindCatalogue(session);
    return session.catalogue.path;
}

Status AppendDiskType(Session& session, const std::string& shownCode, const std::string& description) {
    return AppendEntryLine(session.files, CataloguePathInUse(session), CatalogueEntryLine(shownCode, description));
}

const std::vector<DiskFormat>& KnownFormats(Session& session) {
    return session.formats
        .Load(DiskDefinitionFiles(session.disk.hostFolder, session.env), session.files,
              KeptReadings{session.env, session.files}, LibdskSidesLayout)
        .formats;
}

const DiskFormat* FindKnownFormat(Session& session, const std::string& name) {
    for (const DiskFormat& f : KnownFormats(session))
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace morvane
