#include "core/platform/host_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "core/platform/temporary_file.h"

namespace fs = std::filesystem;

namespace morvane {

namespace {

std::string Reason(const std::error_code& ec) { return ec.message(); }

std::string LowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool IsHiddenName(const std::string& name) {
#ifdef _WIN32
    (void)name;
    return false;
#else
    return !name.empty() && name[0] == '.';
#endif
}

bool LocalHostFiles::FileExists(const std::string& path) const {
    std::error_code ec;
    const fs::path p(path);
    if (IsHiddenName(p.filename().string())) return false;
    return fs::is_regular_file(p, ec) && !ec;
}

namespace {

// Sorted by name without regard to case, then by the name itself; each name is lowered once.
void SortByName(std::vector<HostEntry>& entries) {
    std::vector<std::pair<std::string, std::size_t>> keys(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) keys[k] = {LowerCase(entries[k].name), k};
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : entries[a.second].name < entries[b.second].name;
    });
    std::vector<HostEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
    entries = std::move(sorted);
}

}  // namespace

Result<std::vector<HostEntry>> LocalHostFiles::ScanFolder(const std::string& folder) const {
    std::vector<HostEntry> entries;
#ifdef _WIN32
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    if (ec) return Status::Fail("Cannot read folder '" + folder + "': " + Reason(ec));
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return Status::Fail("Cannot read folder '" + folder + "': " + Reason(ec));
        const std::string name = it->path().filename().string();
        if (IsHiddenName(name)) continue;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || fileEc) continue;
        const auto size = fs::file_size(it->path(), fileEc);
        if (fileEc) continue;  // vanished or unreadable since the scan saw it
        entries.push_back({name, static_cast<std::uint64_t>(size)});
    }
#else
    // One stat per file, relative to the open folder: a folder of many files is listed at the pace
    // of `ls -l`.
    const auto failure = [&](int error) {
        return Status::Fail("Cannot read folder '" + folder +
                            "': " + Reason(std::error_code(error, std::system_category())));
    };
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return failure(errno);
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    const int fd = ::dirfd(dir);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) return failure(errno);
            break;
        }
        const std::string name = entry->d_name;
        if (IsHiddenName(name)) continue;  // "." and ".." too
        // Folders and devices are told by the entry's type; links and unknown types by what they name.
        if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, 0) != 0) continue;  // vanished or unreadable since the scan saw it
        if (!S_ISREG(st.st_mode)) continue;
        entries.push_back({name, static_cast<std::uint64_t>(st.st_size),
                           std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec});
    }
#endif
    SortByName(entries);
    return entries;
}

Result<std::uint64_t> LocalHostFiles::FileLength(const std::string& path) const {
    std::error_code ec;
    const auto size = fs::file_size(fs::path(path), ec);
    if (ec) return Status::Fail("Cannot read '" + path + "': " + Reason(ec));
    return static_cast<std::uint64_t>(size);
}

Result<Bytes> LocalHostFiles::ReadFile(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Status::Fail("Cannot open '" + path + "': " + std::strerror(errno));
    // In one piece where the length is known (one byte more shows the end): the system's disk
    // definitions are read at every start of the command line.
    constexpr std::size_t kPiece = std::size_t{64} << 10;
    std::size_t piece = kPiece;
#ifndef _WIN32
    struct stat status {};
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode))
        piece = static_cast<std::size_t>(status.st_size) + 1;
#endif
    Bytes bytes;
    std::size_t got = 0;
    for (;; piece = kPiece) {
        bytes.resize(got + piece);
        const std::size_t k = std::fread(bytes.data() + got, 1, piece, file);
        got += k;
        if (k < piece) break;  // the end of the file, or an error (below)
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return Status::Fail("Cannot read '" + path + "'");
    bytes.resize(got);
    return bytes;
}

namespace {

class LocalFileReader : public HostFileReader {
public:
    LocalFileReader(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    ~LocalFileReader() override { std::fclose(file_); }
    LocalFileReader(const LocalFileReader&) = delete;
    LocalFileReader& operator=(const LocalFileReader&) = delete;

    Result<std::size_t> Read(std::uint8_t* to, std::size_t count) override {
        std::size_t got = 0;
        while (got < count) {
            const std::size_t k = std::fread(to + got, 1, count - got, file_);
            got += k;
            if (k > 0) continue;
            if (std::ferror(file_)) return Status::Fail("Cannot read '" + path_ + "': " + std::strerror(errno));
            break;  // the end of the file
        }
        return got;
    }

private:
    std::FILE* file_;
    std::string path_;
};

}  // namespace

Result<std::unique_ptr<HostFileReader>> LocalHostFiles::OpenForReading(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Status::Fail("Cannot open '" + path + "': " + std::strerror(errno));
    return std::unique_ptr<HostFileReader>(new LocalFileReader(file, path));
}

namespace {

// Every host write goes the same way: a temporary file beside the target, written, then renamed over it.
Status WriteStaged(const std::string& path, const NextPiece& next, TemporaryFile::Flush flush) {
    const fs::path target(path);
    Result<TemporaryFile> temp = TemporaryFile::CreateBeside(target);
    if (!temp) return Status::Fail("Cannot create '" + path + "': " + temp.error());
    for (std::span<const std::uint8_t> piece = next(); !piece.empty(); piece = next())
        if (Status written = temp->Write(piece.data(), piece.size()); !written)
            return Status::Fail("Cannot write '" + path + "': " + written.error());
    if (Status placed = temp->RenameTo(target, flush); !placed)
        return Status::Fail("Cannot write '" + path + "': " + placed.error());
    return Status::Ok();
}

// The whole file as its one piece.
NextPiece OnePiece(const Bytes& bytes) {
    return [&bytes, given = false]() mutable -> std::span<const std::uint8_t> {
        if (given) return {};
        given = true;
        return bytes;
    };
}

}  // namespace

Status LocalHostFiles::WriteFile(const std::string& path, const Bytes& bytes) {
    return WriteFileInPieces(path, OnePiece(bytes));
}

Status LocalHostFiles::WriteFileInPieces(const std::string& path, const NextPiece& next) {
    return WriteStaged(path, next, TemporaryFile::Flush::ToHost);
}

Status LocalHostFiles::ReplaceFileDurably(const std::string& path, const Bytes& bytes) {
    return WriteStaged(path, OnePiece(bytes), TemporaryFile::Flush::ToDisk);
}

Status LocalHostFiles::RemoveFile(const std::string& path) {
    std::error_code ec;
    if (!fs::remove(fs::path(path), ec) || ec)
        return Status::Fail("Cannot delete '" + path + "': " + (ec ? Reason(ec) : std::string("no such file")));
    return Status::Ok();
}

Result<std::vector<std::string>> LocalHostFiles::ReadLines(const std::string& path) const {
    auto bytes = ReadFile(path);
    if (!bytes) return bytes.status();
    std::vector<std::string> lines;
    std::string line;
    const Bytes& b = *bytes;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const char c = static_cast<char>(b[i]);
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < b.size() && b[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

Status LocalHostFiles::AppendLine(const std::string& path, const std::string& line) {
    const auto cannotOpen = [&](const std::string& reason) {
        return Status::Fail("Cannot open '" + path + "' for appending: " + reason);
    };
    std::error_code ec;
    fs::path target(path);
    // Through a link, the file it leads to is the one rewritten; the link stays.
    if (fs::is_symlink(target, ec)) {
        target = fs::canonical(target, ec);
        if (ec) return cannotOpen(Reason(ec));
    }
    Bytes bytes;
    const bool existed = fs::exists(target, ec);
    if (existed) {
        // The folder would let a new file replace one the user may not write; the file decides.
        if (!std::ofstream(target, std::ios::binary | std::ios::app)) return cannotOpen(std::strerror(errno));
        Result<Bytes> old = ReadFile(target.string());
        if (!old) return old.status();
        bytes = std::move(*old);
    }
    // A file edited by hand may lack the end of its last line; the new line must not run into it.
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes.insert(bytes.end(), {'\r', '\n'});
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.insert(bytes.end(), {'\r', '\n'});
    // The old lines and the new one go into a file beside, renamed over the old one once whole: a disk
    // that fills part-way leaves the old lines, never a cut line that would read as another type.
    Result<TemporaryFile> temp = TemporaryFile::CreateBeside(target);
    if (!temp) return Status::Fail("Cannot write '" + path + "': " + temp.error());
    if (existed) fs::permissions(temp->path(), fs::status(target, ec).permissions(), ec);
    if (Status written = temp->Write(bytes.data(), bytes.size()); !written)
        return Status::Fail("Cannot write '" + path + "': " + written.error());
    if (Status placed = temp->RenameTo(target); !placed)
        return Status::Fail("Cannot write '" + path + "': " + placed.error());
    return Status::Ok();
}

Result<std::unique_ptr<RecordFile>> LocalHostFiles::OpenRecords(const std::string& path) {
    return HostRecordFile::Open(path);
}

bool LocalHostFiles::SameFile(const std::string& a, const std::string& b) const {
    std::error_code ec;
    const bool same = fs::equivalent(fs::path(a), fs::path(b), ec);
    return same && !ec;
}

bool LocalHostFiles::SomethingAt(const std::string& path) const {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(fs::path(path), ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

std::optional<std::int64_t> LocalHostFiles::ModifiedAt(const std::string& path) const {
#ifdef _WIN32
    std::error_code ec;
    const auto time = fs::last_write_time(fs::path(path), ec);
    if (ec) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
#endif
}

std::optional<FileIdentity> LocalHostFiles::IdentityOf(const std::string& path) const {
    const std::optional<FileStamp> stamp = LocalHostFiles::StampOf(path);
    return stamp ? std::optional<FileIdentity>(stamp->identity) : std::nullopt;
}

std::optional<FileStamp> LocalHostFiles::StampOf(const std::string& path) const {
#ifdef _WIN32
    (void)path;
    return std::nullopt;
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    const auto nanoseconds = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return FileStamp{{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
                     static_cast<std::uint64_t>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
#endif
}

}  // namespace morvane
