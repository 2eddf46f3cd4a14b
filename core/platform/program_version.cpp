/*
 * Returns the version from the three MORVANE_VERSION macros the build defines, or all zeros when
 * any is missing.
 */
#include "core/platform/program_version.h"

namespace morvane {

ProgramVersion BuildVersion() {
#if defined(MORVANE_VERSION_MAJOR) && defined(MORVANE_VERSION_MINOR) && defined(MORVANE_VERSION_PATCH)
    return {MORVANE_VERSION_MAJOR, MORVANE_VERSION_MINOR, MORVANE_VERSION_PATCH};
#else
    return {};
#endif
}

}  // namespace morvane
