/*
 * Gives an image file as fixed-size records numbered from 1, with record n at byte (n - 1) *
 * kRecordBytes, so record 3 begins at 2 * kRecordBytes. RecordFile builds run reads and writes
 * from single-record ReadRecord and WriteRecord. MemoryRecordFile (a byte vector) and
 * HostRecordFile (an open descriptor) override the runs with direct copies or positioned I/O.
 * Bytes past the end read as 0xE5, and numbers below 1 read blank and fail on write.
 */
#include "core/platform/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {

namespace {

// Every byte 0xE5, the value each reader here gives for bytes it cannot fetch.
Record BlankRecord() {
    Record r;
    r.fill(0xE5);
    return r;
}

// Positioned, unbuffered file access: each call reaches the file, so no old bytes are kept here.
#ifdef _WIN32
int OpenFile(const std::string& path, bool write) {
    // _O_NOINHERIT keeps the descriptor out of child processes, as O_CLOEXEC does on POSIX.
    return _open(path.c_str(), (write ? _O_RDWR : _O_RDONLY) | _O_BINARY | _O_NOINHERIT);
}
void CloseFile(int fd) { _close(fd); }
// A seek then a read on the descriptor's own position, where POSIX uses pread; -1 when the seek
// fails.
std::int64_t ReadAt(int fd, std::uint8_t* to, std::int64_t count, std::int64_t offset) {
    if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    return _read(fd, to, static_cast<unsigned>(count));
}
std::int64_t WriteAt(int fd, const std::uint8_t* from, std::int64_t count, std::int64_t offset) {
    if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    return _write(fd, from, static_cast<unsigned>(count));
}
std::int64_t OpenFileLength(int fd) {
    struct _stat64 st;
    return _fstat64(fd, &st) == 0 ? st.st_size : 0;
}
// Windows keeps an open file from being removed or renamed over; only a missing path can be told.
FileAtPath PathNamesFile(const std::string& path, int) {
    struct _stat64 st;
    return _stat64(path.c_str(), &st) == 0 ? FileAtPath::Same : FileAtPath::Gone;
}
#else
int OpenFile(const std::string& path, bool write) {
    return ::open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
}
void CloseFile(int fd) { ::close(fd); }
// pread and pwrite leave the file position untouched, so no seek is needed.
std::int64_t ReadAt(int fd, std::uint8_t* to, std::int64_t count, std::int64_t offset) {
    return ::pread(fd, to, static_cast<std::size_t>(count), static_cast<off_t>(offset));
}
std::int64_t WriteAt(int fd, const std::uint8_t* from, std::int64_t count, std::int64_t offset) {
    return ::pwrite(fd, from, static_cast<std::size_t>(count), static_cast<off_t>(offset));
}
std::int64_t OpenFileLength(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}
// Same when the path still leads to the opened file, Replaced when a file with another device or
// inode is there, Gone when nothing is.
FileAtPath PathNamesFile(const std::string& path, int fd) {
    struct stat atPath, opened;
    // A path that cannot be looked at for another reason (a folder without permission) is left as it was.
    if (::stat(path.c_str(), &atPath) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileAtPath::Gone : FileAtPath::Same;
    // Without the opened file's numbers nothing can be compared, so the path counts as unchanged.
    if (::fstat(fd, &opened) != 0) return FileAtPath::Same;
    return atPath.st_dev == opened.st_dev && atPath.st_ino == opened.st_ino ? FileAtPath::Same : FileAtPath::Replaced;
}
#endif

}  // namespace

// A negative count gives an empty buffer; the virtual ReadRecordsInto fills it, so an override's
// faster path is used.
Bytes RecordFile::ReadRecords(std::int64_t first, std::int64_t count) {
    Bytes bytes(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)) * kRecordBytes);
    ReadRecordsInto(first, count, bytes.data());
    return bytes;
}

void RecordFile::ReadRecordsInto(std::int64_t first, std::int64_t count, std::uint8_t* to) {
    // One ReadRecord per record, each written kRecordBytes further into `to`.
    for (std::int64_t n = first; n < first + count; ++n, to += kRecordBytes) {
        const Record record = ReadRecord(n);
        std::copy(record.begin(), record.end(), to);
    }
}

Status RecordFile::WriteRecords(std::int64_t first, const std::uint8_t* from, std::int64_t count) {
    // Record k of the run goes to number first + k; the first failure stops the run, leaving
    // earlier records written.
    for (std::int64_t k = 0; k < count; ++k) {
        Record record;
        std::memcpy(record.data(), from + k * kRecordBytes, kRecordBytes);
        if (Status s = WriteRecord(first + k, record); !s) return s;
    }
    return Status::Ok();
}

MemoryRecordFile::MemoryRecordFile(Bytes bytes, bool readOnly) : bytes_(std::move(bytes)), readOnly_(readOnly) {}

void MemoryRecordFile::ReadRecordsInto(std::int64_t first, std::int64_t count, std::uint8_t* to) {
    // Numbers below 1 or an empty run go record by record, and ReadRecord here gives blank for
    // numbers below 1.
    if (first < 1 || count < 1) return RecordFile::ReadRecordsInto(first, count, to);
    const auto wanted = static_cast<std::size_t>(count) * kRecordBytes;
    const auto offset = static_cast<std::size_t>((first - 1) * kRecordBytes);
    // Only bytes inside the vector are copied. Example: 3 records from record 2 of a 2-record
    // vector copy one record and fill two with 0xE5.
    const std::size_t held = offset < bytes_.size() ? std::min(wanted, bytes_.size() - offset) : 0;
    if (held > 0) std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), held, to);
    std::fill(to + held, to + wanted, std::uint8_t{0xE5});
}

Record MemoryRecordFile::ReadRecord(std::int64_t n) {
    Record r = BlankRecord();
    if (n >= 1) ReadRecordsInto(n, 1, r.data());
    return r;
}

Status MemoryRecordFile::WriteRecord(std::int64_t n, const Record& record) {
    if (readOnly_) return Status::Fail("The image is read-only");
    if (n < 1) return Status::Fail("Record number " + std::to_string(n) + " is outside the image");
    const std::int64_t offset = (n - 1) * kRecordBytes;
    // Writing past the end grows the vector; bytes between the old end and the new record become
    // 0, not 0xE5.
    if (offset + kRecordBytes > static_cast<std::int64_t>(bytes_.size()))
        bytes_.resize(static_cast<std::size_t>(offset + kRecordBytes), 0);
    std::memcpy(bytes_.data() + offset, record.data(), kRecordBytes);
    return Status::Ok();
}

HostRecordFile::HostRecordFile(int fd, std::string path, bool readOnly)
    : fd_(fd), path_(std::move(path)), readOnly_(readOnly) {}

// The object owns the descriptor Open obtained and closes it here.
HostRecordFile::~HostRecordFile() { CloseFile(fd_); }

Result<std::unique_ptr<RecordFile>> HostRecordFile::Open(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Rejects a folder, a missing path or one that cannot be looked at; status follows links, so a
    // link to a file is accepted.
    if (ec || !std::filesystem::is_regular_file(status))
        return Status::Fail("File '" + path + "' cannot be opened: not a file");
    // Read-write is tried first; a refusal falls back to read-only, so writes fail later instead
    // of the open failing.
    bool readOnly = false;
    int fd = OpenFile(path, true);
    if (fd < 0) {
        readOnly = true;
        fd = OpenFile(path, false);
    }
    if (fd < 0) return Status::Fail("File '" + path + "' cannot be opened: " + std::strerror(errno));
    return std::unique_ptr<RecordFile>(new HostRecordFile(fd, path, readOnly));
}

Record HostRecordFile::ReadRecord(std::int64_t n) {
    Record r = BlankRecord();
    if (n < 1) return r;
    // A short read (the end of the file, or a failure) leaves the rest as 0xE5, like bytes beyond the end.
    std::int64_t got = 0;
    // A positioned read may return fewer bytes than asked, so it loops; EINTR retries, while 0 or
    // another error stops.
    while (got < kRecordBytes) {
        const std::int64_t k = ReadAt(fd_, r.data() + got, kRecordBytes - got, (n - 1) * kRecordBytes + got);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        got += k;
    }
    if (got < kRecordBytes) std::fill(r.begin() + got, r.end(), std::uint8_t{0xE5});
    return r;
}

void HostRecordFile::ReadRecordsInto(std::int64_t first, std::int64_t count, std::uint8_t* to) {
    if (first < 1 || count < 1) return RecordFile::ReadRecordsInto(first, count, to);
    const std::int64_t offset = (first - 1) * kRecordBytes;
    std::int64_t got = 0;
    // The whole run in positioned reads rather than a call per record, with ReadRecord's retry
    // rules.
    while (got < count * kRecordBytes) {
        const std::int64_t k = ReadAt(fd_, to + got, count * kRecordBytes - got, offset + got);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;  // the end of the file: the rest reads as 0xE5, like bytes beyond the end
        got += k;
    }
    std::fill(to + got, to + count * kRecordBytes, std::uint8_t{0xE5});
}

Status HostRecordFile::WriteRecord(std::int64_t n, const Record& record) {
    if (readOnly_) return Status::Fail("File '" + path_ + "' is read-only");
    if (n < 1) return Status::Fail("Record number " + std::to_string(n) + " is outside the image");
    std::int64_t put = 0;
    while (put < kRecordBytes) {
        const std::int64_t k = WriteAt(fd_, record.data() + put, kRecordBytes - put, (n - 1) * kRecordBytes + put);
        if (k < 0 && errno == EINTR) continue;
        // A write of 0 bytes would loop forever, so it is reported as EIO.
        if (k <= 0) return Status::Fail("Cannot write to '" + path_ + "': " + std::strerror(k < 0 ? errno : EIO));
        put += k;
    }
    return Status::Ok();
}

Status HostRecordFile::WriteRecords(std::int64_t first, const std::uint8_t* from, std::int64_t count) {
    // An empty run succeeds before the read-only check, so it never fails.
    if (count < 1) return Status::Ok();
    if (readOnly_) return Status::Fail("File '" + path_ + "' is read-only");
    if (first < 1) return Status::Fail("Record number " + std::to_string(first) + " is outside the image");
    const std::int64_t offset = (first - 1) * kRecordBytes;
    std::int64_t put = 0;
    while (put < count * kRecordBytes) {
        const std::int64_t k = WriteAt(fd_, from + put, count * kRecordBytes - put, offset + put);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return Status::Fail("Cannot write to '" + path_ + "': " + std::strerror(k < 0 ? errno : EIO));
        put += k;
    }
    return Status::Ok();
}

// Asks the descriptor, so it follows the opened file even after its path is replaced; 0 when that
// look fails.
std::int64_t HostRecordFile::Length() const { return OpenFileLength(fd_); }

// On Windows only Same or Gone can come back.
FileAtPath HostRecordFile::AtPath() const { return PathNamesFile(path_, fd_); }

}  // namespace morvane
