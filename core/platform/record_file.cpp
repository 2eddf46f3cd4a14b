#include "core/platform/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace morvane {

namespace {
Record BlankRecord() {
    Record r;
    r.fill(0xE5);
    return r;
}
}  // namespace

Bytes RecordFile::ReadRecords(std::int64_t first, std::int64_t count) {
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)) * kRecordBytes);
    for (std::int64_t n = first; n < first + count; ++n) {
        const Record record = ReadRecord(n);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

MemoryRecordFile::MemoryRecordFile(Bytes bytes, bool readOnly) : bytes_(std::move(bytes)), readOnly_(readOnly) {}

Record MemoryRecordFile::ReadRecord(std::int64_t n) {
    Record r = BlankRecord();
    if (n < 1) return r;
    const std::int64_t offset = (n - 1) * kRecordBytes;
    for (int i = 0; i < kRecordBytes; ++i) {
        const std::int64_t at = offset + i;
        if (at >= static_cast<std::int64_t>(bytes_.size())) break;
        r[i] = bytes_[static_cast<std::size_t>(at)];
    }
    return r;
}

Status MemoryRecordFile::WriteRecord(std::int64_t n, const Record& record) {
    if (readOnly_) return Status::Fail("The image is read-only");
    if (n < 1) return Status::Fail("Record number " + std::to_string(n) + " is outside the image");
    const std::int64_t offset = (n - 1) * kRecordBytes;
    if (offset + kRecordBytes > static_cast<std::int64_t>(bytes_.size()))
        bytes_.resize(static_cast<std::size_t>(offset + kRecordBytes), 0);
    std::memcpy(bytes_.data() + offset, record.data(), kRecordBytes);
    return Status::Ok();
}

HostRecordFile::HostRecordFile(std::FILE* file, std::string path, std::int64_t length, bool readOnly)
    : file_(file), path_(std::move(path)), length_(length), readOnly_(readOnly) {}

HostRecordFile::~HostRecordFile() {
    if (file_) std::fclose(file_);
}

Result<std::unique_ptr<RecordFile>> HostRecordFile::Open(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status))
        return Status::Fail("File '" + path + "' cannot be opened: not a file");
    bool readOnly = false;
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) {
        readOnly = true;
        f = std::fopen(path.c_str(), "rb");
    }
    if (!f) return Status::Fail("File '" + path + "' cannot be opened: " + std::strerror(errno));
    if (std::fseek(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        return Status::Fail("File '" + path + "' cannot be read");
    }
    const long end = std::ftell(f);
    if (end < 0) {
        std::fclose(f);
        return Status::Fail("File '" + path + "' cannot be read");
    }
    return std::unique_ptr<RecordFile>(new HostRecordFile(f, path, end, readOnly));
}

Record HostRecordFile::ReadRecord(std::int64_t n) {
    Record r = BlankRecord();
    if (n < 1) return r;
    const std::int64_t offset = (n - 1) * kRecordBytes;
    if (offset >= length_) return r;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return r;
    const std::int64_t want = std::min<std::int64_t>(kRecordBytes, length_ - offset);
    const std::size_t got = std::fread(r.data(), 1, static_cast<std::size_t>(want), file_);
    (void)got;  // a short read leaves the rest as 0xE5, like bytes beyond the end
    return r;
}

Bytes HostRecordFile::ReadRecords(std::int64_t first, std::int64_t count) {
    if (first < 1 || count < 1) return RecordFile::ReadRecords(first, count);
    Bytes bytes(static_cast<std::size_t>(count) * kRecordBytes, 0xE5);
    const std::int64_t offset = (first - 1) * kRecordBytes;
    if (offset >= length_ || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return bytes;
    const std::int64_t want = std::min<std::int64_t>(count * kRecordBytes, length_ - offset);
    const std::size_t got = std::fread(bytes.data(), 1, static_cast<std::size_t>(want), file_);
    (void)got;  // a short read leaves the rest as 0xE5, like bytes beyond the end
    return bytes;
}

Status HostRecordFile::WriteRecord(std::int64_t n, const Record& record) {
    if (readOnly_) return Status::Fail("File '" + path_ + "' is read-only");
    if (n < 1) return Status::Fail("Record number " + std::to_string(n) + " is outside the image");
    const std::int64_t offset = (n - 1) * kRecordBytes;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fwrite(record.data(), 1, kRecordBytes, file_) != kRecordBytes || std::fflush(file_) != 0)
        return Status::Fail("Cannot write to '" + path_ + "': " + std::strerror(errno));
    length_ = std::max(length_, offset + kRecordBytes);
    return Status::Ok();
}

}  // namespace morvane
