#pragma once
// Random access to an image in 128-byte records numbered from 1.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/sector_data.h"
#include "core/result.h"

namespace morvane {

inline constexpr int kRecordBytes = 128;
using Record = std::array<std::uint8_t, kRecordBytes>;
using Bytes = std::vector<std::uint8_t>;

// Whether the path an image was opened from still names the file open: another program may have
// put a new file there (written beside it and renamed over it) or removed it.
enum class FileAtPath { Same, Replaced, Gone };

class RecordFile {
public:
    virtual ~RecordFile() = default;
    // Record n (1-based). Bytes beyond the end of the file, and a record below 1, read as 0xE5;
    // a read never extends the file.
    virtual Record ReadRecord(std::int64_t n) = 0;
    // Records first..first+count-1 in one piece, each read as ReadRecord reads it; one read where the
    // file can (a whole track at a time).
    Bytes ReadRecords(std::int64_t first, std::int64_t count);
    // As ReadRecords, into `to` (count x 128 bytes), so a caller can keep one buffer for many reads.
    // A file that can read several records at once overrides this one.
    virtual void ReadRecordsInto(std::int64_t first, std::int64_t count, std::uint8_t* to);
    virtual Status WriteRecord(std::int64_t n, const Record& record) = 0;
    // Writes count records from `from` (count x 128 bytes) at records first..first+count-1, each as
    // WriteRecord writes it; one write where the file can. Stops at the first failure.
    virtual Status WriteRecords(std::int64_t first, const std::uint8_t* from, std::int64_t count);
    // Length in bytes, as the file has it now.
    virtual std::int64_t Length() const = 0;
    virtual bool ReadOnly() const = 0;
    // An image in memory has no path: it is always the same.
    virtual FileAtPath AtPath() const { return FileAtPath::Same; }
    // The sector that holds record n when the image lacks it (a container's missing or bad sector),
    // named for the user; none when record n reads as the disk has it.
    virtual std::optional<std::string> MissingSectorOf(std::int64_t) const { return std::nullopt; }
    // What the image holds of the sector that holds record n: a plain image's records are sound.
    virtual SectorData SectorDataOf(std::int64_t) const { return SectorData::Sound; }
    // How many of the sectors the image holds cannot be read, and on which tracks, named for the user
    // ("2002 sectors cannot be read, on tracks 0-76"); none when every one reads.
    virtual std::optional<std::string> UnreadableNote() const { return std::nullopt; }
    // The bytes of each of the disk's tracks when the image knows them (a container records its
    // tracks); none for a plain image, whose tracks only a format tells.
    virtual std::optional<std::int64_t> TrackBytes() const { return std::nullopt; }
};

// An image held in memory, for tests and for building images before they are written.
class MemoryRecordFile : public RecordFile {
public:
    explicit MemoryRecordFile(Bytes bytes, bool readOnly = false);
    Record ReadRecord(std::int64_t n) override;
    void ReadRecordsInto(std::int64_t first, std::int64_t count, std::uint8_t* to) override;
    Status WriteRecord(std::int64_t n, const Record& record) override;
    std::int64_t Length() const override { return static_cast<std::int64_t>(bytes_.size()); }
    bool ReadOnly() const override { return readOnly_; }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    bool readOnly_;
};

// A host file; opened for reading and writing, or read-only when the host refuses writing. Every
// read and write goes to the file at its position (no buffer of our own), so what another program
// wrote shows at the next read.
class HostRecordFile : public RecordFile {
public:
    ~HostRecordFile() override;
    HostRecordFile(const HostRecordFile&) = delete;
    HostRecordFile& operator=(const HostRecordFile&) = delete;
    static Result<std::unique_ptr<RecordFile>> Open(const std::string& path);
    Record ReadRecord(std::int64_t n) override;
    void ReadRecordsInto(std::int64_t first, std::int64_t count, std::uint8_t* to) override;
    Status WriteRecord(std::int64_t n, const Record& record) override;
    Status WriteRecords(std::int64_t first, const std::uint8_t* from, std::int64_t count) override;
    std::int64_t Length() const override;
    bool ReadOnly() const override { return readOnly_; }
    FileAtPath AtPath() const override;

private:
    HostRecordFile(int fd, std::string path, bool readOnly);
    int fd_;
    std::string path_;
    bool readOnly_;
};

}  // namespace morvane
