#pragma once
// A fresh host folder per test, removed afterwards.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/platform/host_path.h"

namespace morvane::testing {

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ =
            std::filesystem::temp_directory_path() / ("morvane-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing separator, as hostFolder holds it.
    std::string Folder() const { return path_.string() + kPathSeparator; }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

    std::string Write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
        return Path(name);
    }
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    std::string WriteSized(const std::string& name, std::size_t size, unsigned char fill = 0xE5) const {
        return Write(name, std::vector<unsigned char>(size, fill));
    }
    std::vector<unsigned char> Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

// The process's current folder is a fresh empty one while this lives: a catalogue found by its bare
// name is read from the current folder, so a test must not see whatever folder it was started in.
class InEmptyCurrentFolder {
public:
    InEmptyCurrentFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder.Folder()); }
    ~InEmptyCurrentFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    InEmptyCurrentFolder(const InEmptyCurrentFolder&) = delete;
    InEmptyCurrentFolder& operator=(const InEmptyCurrentFolder&) = delete;

    TempFolder folder;

private:
    std::filesystem::path previous_;
};

}  // namespace morvane::testing
