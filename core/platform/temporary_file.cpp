/*
 * Creates a uniquely named file beside a target, lets callers append to it, and on RenameTo
 * flushes, closes and renames it over the target. Every other end (the destructor, a
 * move-assignment over it, a failed rename) goes through Discard, which closes the handle and
 * removes the file. An empty path_ marks a file that is no longer this object's to remove, so
 * neither a moved-from object nor a renamed one removes anything. Write and RenameTo need the
 * handle still open.
 */
#include "core/platform/temporary_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace morvane {

namespace {

std::string RandomPart(std::mt19937& random) {
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string part(6, ' ');
    // Each of the six characters is one of the 36 letters and digits; sizeof counts the
    // terminating NUL, hence the minus one.
    for (char& c : part) c = kDigits[random() % (sizeof kDigits - 1)];
    return part;
}

// The file's bytes on the disk, not only in the host's cache.
bool SyncFile(std::FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(::fileno(file)) == 0;
#endif
}

// The folder's entries on the disk, so that a rename into it survives a power cut. Best effort: some
// file systems cannot flush a folder, and the file is in place by now either way.
void SyncFolder(const fs::path& folder) {
#ifndef _WIN32
    // An empty parent path means the target is in the current folder, so "." is opened in its
    // place.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
#else
    (void)folder;
#endif
}

}  // namespace

Result<TemporaryFile> TemporaryFile::CreateBeside(const fs::path& target) {
    std::mt19937 random(std::random_device{}());
    const fs::path folder = target.parent_path();
    // Up to 100 names are tried. Only a name already taken (EEXIST) leads to another try; any
    // other failure ends the search at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".";
        name += target.filename().string() + "." + RandomPart(random) + ".part";
        fs::path candidate = folder / name;
        // "x": created exclusively; an existing file or link of that name makes the open fail.
        if (std::FILE* file = std::fopen(candidate.string().c_str(), "wbx"))
            return TemporaryFile(file, std::move(candidate));
        if (errno != EEXIST) return Result<TemporaryFile>::Fail(std::strerror(errno));
    }
    return Result<TemporaryFile>::Fail("no free temporary name");
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), path_(std::move(other.path_)) {
    // Cleared so the moved-from object's destructor removes nothing.
    other.path_.clear();
}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
    if (this != &other) {
        // The file this object held is closed and removed before it takes the other's.
        Discard();
        file_ = std::exchange(other.file_, nullptr);
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

TemporaryFile::~TemporaryFile() { Discard(); }

void TemporaryFile::Discard() {
    if (file_) std::fclose(std::exchange(file_, nullptr));
    if (!path_.empty()) {
        std::error_code ignored;
        fs::remove(path_, ignored);
        path_.clear();
    }
}

Status TemporaryFile::Write(const void* data, std::size_t count) {
    if (!file_) return Status::Fail("file is closed");
    if (count > 0 && std::fwrite(data, 1, count, file_) != count) return Status::Fail(std::strerror(errno));
    return Status::Ok();
}

Status TemporaryFile::RenameTo(const fs::path& target, Flush flush) {
    if (!file_) return Status::Fail("file is closed");
    bool flushed = std::fflush(file_) == 0;
    if (flushed && flush == Flush::ToDisk) flushed = SyncFile(file_);
    // errno is kept here because fclose below may overwrite it. The reason reported is the flush's
    // when the flush failed, else the close's.
    const int flushError = errno;
    const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
    if (!flushed || !closed) {
        const std::string reason = std::strerror(flushed ? errno : flushError);
        // The handle is already closed, so Discard only removes the temporary file.
        Discard();
        return Status::Fail(reason);
    }
    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
        Discard();
        return Status::Fail(ec.message());
    }
    // Cleared once renamed, so the destructor no longer removes what is now the target.
    path_.clear();
    if (flush == Flush::ToDisk) SyncFolder(target.parent_path());
    return Status::Ok();
}

}  // namespace morvane
