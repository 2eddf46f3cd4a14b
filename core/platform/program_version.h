#pragma once
// The program's own version numbers, from the build.

namespace morvane {

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The project version CMake builds with (major.minor.patch).
ProgramVersion BuildVersion();

}  // namespace morvane
