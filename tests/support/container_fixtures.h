#pragma once
// Container files made by tests/support/make_containers.sh (cpmtools and libdsk's dsktrans).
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

// The folder holding the fixtures; empty when the tools to make them are missing. The test run makes
// them once and names their folder in MORVANE_CONTAINER_FIXTURES (its mark "made" is written last);
// a test run on its own, or before that folder is whole, makes its own.
inline std::string ContainerFixtureFolder() {
    static const std::string shared = [] {
        const char* named = std::getenv("MORVANE_CONTAINER_FIXTURES");
        if (named == nullptr || *named == '\0') return std::string();
        const std::string folder = std::string(named) + "/";
        return std::filesystem::exists(folder + "made") ? folder : std::string();
    }();
    if (!shared.empty()) return shared;
    static const std::unique_ptr<TempFolder> own = [] {
        auto made = std::make_unique<TempFolder>();
        const std::string script = std::string(MORVANE_RESOURCES_FOLDER) + "/../tests/support/make_containers.sh";
        const std::string command = "bash '" + script + "' '" + made->Path("c") + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) made.reset();
        return made;
    }();
    return own ? own->Path("c") + "/" : std::string();
}

inline std::vector<std::uint8_t> ReadFixture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace morvane::testing
