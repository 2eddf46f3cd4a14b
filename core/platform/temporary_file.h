#pragma once
// A file written beside its target under a name of its own and renamed over the target only when
// complete: a failure never leaves a partial file under the target's name, and the temporary file
// is created exclusively, so it never replaces or writes through an existing file or link.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/result.h"

namespace morvane {

class TemporaryFile {
public:
    // A new, empty file in the target's folder, named after the target with a hidden prefix and a
    // random part (".NAME.xxxxxx.part"). The message on failure is the host's reason.
    static Result<TemporaryFile> CreateBeside(const std::filesystem::path& target);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&& other) noexcept;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Removes the file unless it was renamed into place.
    ~TemporaryFile();

    // Appends the bytes; may be called any number of times. The message on failure is the host's reason.
    Status Write(const void* data, std::size_t count);
    // How far a rename makes sure of the bytes: handed to the host (enough for a crash of the program),
    // or on the disk, the file's bytes before the rename and the rename itself after (a power cut).
    enum class Flush { ToHost, ToDisk };
    // Flushes, closes and renames the file over the target. On failure the temporary file is removed.
    Status RenameTo(const std::filesystem::path& target, Flush flush = Flush::ToHost);

    const std::filesystem::path& path() const { return path_; }

private:
    TemporaryFile(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}
    void Discard();

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace morvane
