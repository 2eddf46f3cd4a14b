/*
 * Works out the user's catalogue path from the environment and saves a new entry line. It tries
 * the catalogue in use first, then falls back to the user's file, creating its folder. The
 * SavedCatalogueLine it returns names the file that took the line.
 */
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

Result<SavedCatalogueLine> SaveCatalogueLine(HostFiles& files, const Environment& env, const std::string& inUse,
                                             const std::string& shownCode, const std::string& description) {
    const Status appended = AppendEntryLine(files, inUse, CatalogueEntryLine(shownCode, description));
    if (appended) return SavedCatalogueLine{inUse, false};

    const std::string user = UserCataloguePath(env);
    // The paths are compared lexically. When the user's file is the same path as the one that just
    // failed, the first failure is returned without a second attempt.
    if (user.empty() || fs::path(user).lexically_normal() == fs::path(inUse).lexically_normal()) return appended;
    std::error_code ec;
    fs::create_directories(fs::path(user).parent_path(), ec);
    // Each later error is joined after the first failure's text with CR LF, so the message shows
    // both.
    if (ec)
        return Status::Fail(appended.error() + "\r\nCannot create '" + fs::path(user).parent_path().string() +
                            "': " + ec.message());
    // Only the new line: the catalogue in use is read before it anyway.
    if (Status written = AppendEntryLine(files, user, CatalogueEntryLine(shownCode, description)); !written)
        return Status::Fail(appended.error() + "\r\n" + written.error());
    return SavedCatalogueLine{user, true};
}

}  // namespace morvane
