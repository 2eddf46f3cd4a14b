#pragma once
// A container's disk opened as an image: its sectors read whole into memory in track order, as a
// plain image of its geometry holds them, so every read of the image works as for a plain one.
// Morvane writes no container yet: the image is read-only.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/containers/container_geometry.h"
#include "core/platform/record_file.h"

namespace morvane {

class ContainerImageFile : public RecordFile {
public:
    // `read`: per sector of `geometry` in track order, whether it was read; empty when every byte was.
    // `trackBytes`: the bytes of each track, 0 when the container does not tell.
    ContainerImageFile(ContainerKind kind, Bytes bytes, ContainerGeometry geometry, std::vector<bool> read,
                       std::int64_t trackBytes);
    Record ReadRecord(std::int64_t n) override { return disk_.ReadRecord(n); }
    void ReadRecordsInto(std::int64_t first, std::int64_t count, std::uint8_t* to) override {
        disk_.ReadRecordsInto(first, count, to);
    }
    Status WriteRecord(std::int64_t n, const Record& record) override;
    std::int64_t Length() const override { return disk_.Length(); }
    bool ReadOnly() const override { return true; }
    std::optional<std::string> MissingSectorOf(std::int64_t n) const override;
    std::optional<std::int64_t> TrackBytes() const override {
        return trackBytes_ > 0 ? std::optional<std::int64_t>(trackBytes_) : std::nullopt;
    }
    ContainerKind kind() const { return kind_; }
    // How many of the disk's sectors the container lacks or holds bad.
    std::int64_t MissingSectors() const { return std::count(read_.begin(), read_.end(), false); }

private:
    ContainerKind kind_;
    MemoryRecordFile disk_;
    ContainerGeometry geometry_;
    std::vector<bool> read_;
    std::int64_t trackBytes_;
};

// Why a container opens read-only: "Morvane does not write Teledisk files; convert the disk first".
std::string ContainerReadOnlyReason(ContainerKind kind);

// What the caption adds after a container's name: that it is read-only and why, and how many of its
// sectors are missing or bad, so that a directory entry on one is not lost unseen.
std::string ContainerCaptionNote(const ContainerImageFile& file);

// The disk to open from the host file `file` at `path`: the file itself when it is no container; a
// container's disk as a ContainerImageFile once its check passed; or why it cannot be opened.
Result<std::unique_ptr<RecordFile>> DiskInContainer(const std::string& path, std::unique_ptr<RecordFile> file);

}  // namespace morvane
