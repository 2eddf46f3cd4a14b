#pragma once
// Random access to an image in 128-byte records numbered from 1.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/result.h"

namespace morvane {

inline constexpr int kRecordBytes = 128;
using Record = std::array<std::uint8_t, kRecordBytes>;
using Bytes = std::vector<std::uint8_t>;

class RecordFile {
public:
    virtual ~RecordFile() = default;
    // Record n (1-based). Bytes beyond the end of the file, and a record below 1, read as 0xE5;
    // a read never extends the file.
    virtual Record ReadRecord(std::int64_t n) = 0;
    // Records first..first+count-1 in one piece, each read as ReadRecord reads it; one read where the
    // file can (a whole track at a time).
    virtual Bytes ReadRecords(std::int64_t first, std::int64_t count);
    virtual Status WriteRecord(std::int64_t n, const Record& record) = 0;
    // Length in bytes.
    virtual std::int64_t Length() const = 0;
    virtual bool ReadOnly() const = 0;
};

// An image held in memory, for tests and for building images before they are written.
class MemoryRecordFile : public RecordFile {
public:
    explicit MemoryRecordFile(Bytes bytes, bool readOnly = false);
    Record ReadRecord(std::int64_t n) override;
    Status WriteRecord(std::int64_t n, const Record& record) override;
    std::int64_t Length() const override { return static_cast<std::int64_t>(bytes_.size()); }
    bool ReadOnly() const override { return readOnly_; }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    bool readOnly_;
};

// A host file; opened for reading and writing, or read-only when the host refuses writing.
class HostRecordFile : public RecordFile {
public:
    ~HostRecordFile() override;
    static Result<std::unique_ptr<RecordFile>> Open(const std::string& path);
    Record ReadRecord(std::int64_t n) override;
    Bytes ReadRecords(std::int64_t first, std::int64_t count) override;
    Status WriteRecord(std::int64_t n, const Record& record) override;
    std::int64_t Length() const override { return length_; }
    bool ReadOnly() const override { return readOnly_; }

private:
    HostRecordFile(std::FILE* file, std::string path, std::int64_t length, bool readOnly);
    std::FILE* file_;
    std::string path_;
    std::int64_t length_;
    bool readOnly_;
};

}  // namespace morvane
