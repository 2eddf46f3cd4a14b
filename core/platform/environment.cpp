/*
 * Supplies the real process environment: variables from getenv, the program folder given at
 * construction, and two values worked out once in the constructor, the installed data folder and a
 * stamp of the running executable. UserName falls back to LOGNAME outside Windows; the
 * executable's folder comes from /proc/self/exe where that resolves, else from argv0.
 */
#include "core/platform/environment.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/platform/host_path.h"

namespace morvane {

std::string Environment::UserName() const {
    std::string name = Variable(kUserVariable);
#ifndef _WIN32
    if (name.empty()) name = Variable("LOGNAME");
#endif
    return name;
}

namespace {

// The running executable's path, length and modification time; empty when the system cannot tell.
std::string StampOfRunningProgram() {
#ifdef _WIN32
    return {};
#else
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto length = std::filesystem::file_size(self, ec);
    if (ec) return {};
    const auto modified = std::filesystem::last_write_time(self, ec);
    if (ec) return {};
    // A change to the executable's length or modification time gives another stamp; the time is
    // counted in the file clock's own ticks.
    return self.string() + ":" + std::to_string(length) + ":" + std::to_string(modified.time_since_epoch().count());
#endif
}

std::string InstalledDataFolderOf(const std::string& programFolder) {
#ifdef MORVANE_DATA_FROM_PROGRAM
    // Relative to the program, not to the prefix fixed at build time: an install tree (or an
    // unpacked package) works wherever it is put.
    if (programFolder.empty()) return {};
    // lexically_normal folds the '..' away: with a data path of ../share/morvane, the folder
    // /opt/m/bin gives /opt/m/share/morvane.
    return (std::filesystem::path(programFolder) / MORVANE_DATA_FROM_PROGRAM).lexically_normal().string();
#else
    (void)programFolder;
    return {};
#endif
}

}  // namespace

// installedDataFolder_ is built from programFolder_, not from the parameter, which is empty after
// the move; this works only because programFolder_ is declared first.
SystemEnvironment::SystemEnvironment(std::string programFolder)
    : programFolder_(std::move(programFolder)),
      installedDataFolder_(InstalledDataFolderOf(programFolder_)),
      programStamp_(StampOfRunningProgram()) {}

std::string SystemEnvironment::Variable(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

std::string SystemEnvironment::SystemDiskDefinitionsPath() const {
#ifdef _WIN32
    return {};
#else
    return "/etc/cpmtools/diskdefs";
#endif
}

std::string SystemEnvironment::FolderOfExecutable(const char* argv0) {
    std::error_code ec;
#ifndef _WIN32
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path().string();
#endif
    if (argv0 == nullptr) return {};
    // A null argv0 gives an empty folder; a relative one is made absolute against the current
    // working directory.
    auto path = std::filesystem::absolute(argv0, ec);
    if (ec) return {};
    return path.parent_path().string();
}

}  // namespace morvane
