#pragma once
// The host's path conventions, fixed at compile time so a Windows build keeps "\" and "path".
#include <string>

namespace morvane {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr char kPathListSeparator = ';';
inline constexpr const char* kPathVariable = "path";
inline constexpr const char* kUserVariable = "username";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr char kPathListSeparator = ':';
inline constexpr const char* kPathVariable = "PATH";
inline constexpr const char* kUserVariable = "USER";
#endif

// The file name at the end of a host path: what follows its last separator ("/" too on Windows).
inline std::string HostFileName(const std::string& path) {
    const auto cut = path.find_last_of(kPathSeparator == '/' ? "/" : "\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace morvane
