#include "core/platform/environment.h"

#include <cstdlib>
#include <filesystem>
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

SystemEnvironment::SystemEnvironment(std::string programFolder) : programFolder_(std::move(programFolder)) {}

std::string SystemEnvironment::Variable(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

std::string SystemEnvironment::InstalledDataFolder() const {
#ifdef MORVANE_DATA_FROM_PROGRAM
    // Relative to the program, not to the prefix fixed at build time: an install tree (or an
    // unpacked package) works wherever it is put.
    if (programFolder_.empty()) return {};
    return (std::filesystem::path(programFolder_) / MORVANE_DATA_FROM_PROGRAM).lexically_normal().string();
#else
    return {};
#endif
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
    auto path = std::filesystem::absolute(argv0, ec);
    if (ec) return {};
    return path.parent_path().string();
}

}  // namespace morvane
