#include "core/catalogue/user_catalogue.h"

#include <filesystem>
#include <system_error>

#include "core/catalogue/catalogue_file.h"

namespace fs = std::filesystem;

namespace morvane {

std::string UserCataloguePath(const Environment& env) {
#ifdef _WIN32
    fs::path folder = env.Variable("APPDATA");
    if (folder.empty()) return {};
#else
    // A relative XDG_CONFIG_HOME is to be ignored: it would move with the current folder.
    fs::path folder = env.Variable("XDG_CONFIG_HOME");
    if (folder.empty() || !folder.is_absolute()) {
        const fs::path home = env.Variable("HOME");
        if (home.empty()) return {};
        folder = home / ".config";
    }
#endif
    return (folder / "morvane" / kCatalogName).string();
}

Result<SavedCatalogueLine> SaveCatalogueLine(AppState& state, const std::string& shownCode,
                                             const std::string& description) {
    Catalogue& catalogue = state.catalogue;
    if (catalogue.path.empty()) FindCatalogue(state);
    const std::string inUse = catalogue.path;
    // Read before appending, so that a copy never holds part of a failed append.
    Result<Bytes> before = state.files.FileExists(inUse) ? state.files.ReadFile(inUse) : Result<Bytes>(Bytes{});
    const Status appended = AppendDiskType(state, shownCode, description);
    if (appended) return SavedCatalogueLine{inUse, false};

    const std::string user = UserCataloguePath(state.env);
    if (user.empty() || fs::path(user).lexically_normal() == fs::path(inUse).lexically_normal() || !before)
        return appended;
    std::error_code ec;
    fs::create_directories(fs::path(user).parent_path(), ec);
    if (ec)
        return Status::Fail(appended.error() + "\r\nCannot create '" + fs::path(user).parent_path().string() +
                            "': " + ec.message());
    Status written;
    if (state.files.FileExists(user)) {
        catalogue.path = user;
        written = AppendDiskType(state, shownCode, description);
    } else {
        Bytes copy = std::move(*before);
        const std::string line = CatalogueEntryLine(shownCode, description) + "\r\n";
        if (!copy.empty() && copy.back() != '\n' && copy.back() != '\r') copy.insert(copy.end(), {'\r', '\n'});
        copy.insert(copy.end(), line.begin(), line.end());
        written = state.files.WriteFile(user, copy);
    }
    if (!written) {
        catalogue.path = inUse;
        return Status::Fail(appended.error() + "\r\n" + written.error());
    }
    catalogue.path = user;
    return SavedCatalogueLine{user, true};
}

}  // namespace morvane
