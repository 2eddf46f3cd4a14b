#pragma once
// Container files made once per test run by tests/support/make_containers.sh (cpmtools and libdsk's
// dsktrans), in a folder removed when the tests end.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace morvane::testing {

// The folder holding the fixtures; empty when the tools to make them are missing.
inline std::string ContainerFixtureFolder() {
    static const std::unique_ptr<TempFolder> folder = [] {
        auto made = std::make_unique<TempFolder>();
        const std::string script = std::string(MORVANE_RESOURCES_FOLDER) + "/../tests/support/make_containers.sh";
        const std::string command = "command -v dsktrans >/dev/null && command -v mkfs.cpm >/dev/null && bash '" +
                                    script + "' '" + made->Path("c") + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) made.reset();
        return made;
    }();
    return folder ? folder->Path("c") + "/" : std::string();
}

inline std::vector<std::uint8_t> ReadFixture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace morvane::testing
