#pragma once
// The host's path conventions, fixed at compile time so a Windows build keeps "\" and "path".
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

}  // namespace morvane
