#pragma once
// A container's disk opened as an image: its sectors read whole into memory in track order, as a
// plain image of its geometry holds them, so every read of the image works as for a plain one.
// Writes to a kind Morvane writes go into a copy of the container through libdsk, which is opened
// again and compared sector by sector before it is renamed over the file: the file is never lost.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/containers/container_check.h"
#include "core/containers/container_geometry.h"
#include "core/platform/host_files.h"
#include "core/platform/record_file.h"

namespace morvane {

// Writes the sectors holding `records` (128-byte records from 0) of the changed disk into a copy of
// the container's bytes and gives the copy's bytes: WriteContainerSectors, or a test's stand-in.
using ContainerWriter =
    std::function<Result<Bytes>(ContainerKind kind, std::span<const std::uint8_t> container,
                                const ContainerGeometry& geometry, std::span<const std::uint8_t> disk,
                                std::span<const std::int64_t> records)>;

class ContainerImageFile : public RecordFile {
public:
    // `read`: per sector of `geometry` in track order, whether it was read as data; empty when every
    // byte was. `trackBytes`: the bytes of each track, 0 when the container does not tell. `marks`: per
    // sector, what the container holds of it (a data error's bytes are in `bytes`, doubtful); empty
    // when every sector is sound. Read-only until WritesGoTo.
    ContainerImageFile(ContainerKind kind, Bytes bytes, ContainerGeometry geometry, std::vector<bool> read,
                       std::int64_t trackBytes, std::vector<SectorData> marks = {});
    Record ReadRecord(std::int64_t n) override { return disk_.ReadRecord(n); }
    void ReadRecordsInto(std::int64_t first, std::int64_t count, std::uint8_t* to) override {
        disk_.ReadRecordsInto(first, count, to);
    }
    Status WriteRecord(std::int64_t n, const Record& record) override { return WriteRecords(n, record.data(), 1); }
    // Each call changes the container file as a whole, or not at all; while writes are held they
    // change only the disk in memory until WriteHeld.
    Status WriteRecords(std::int64_t first, const std::uint8_t* from, std::int64_t count) override;
    std::int64_t Length() const override { return disk_.Length(); }
    bool ReadOnly() const override;
    // Replaced too when another program changed the file in place and it takes no writes: its disk is
    // read again then.
    FileAtPath AtPath() const override;
    std::optional<std::string> MissingSectorOf(std::int64_t n) const override;
    SectorData SectorDataOf(std::int64_t n) const override;
    std::optional<std::string> UnreadableNote() const override;
    std::optional<std::int64_t> TrackBytes() const override {
        return trackBytes_ > 0 ? std::optional<std::int64_t>(trackBytes_) : std::nullopt;
    }
    ContainerKind kind() const { return kind_; }
    // The geometry it was read at; none told (all 0) for a kind read without one (CFI, YDSK, SIMH).
    const ContainerGeometry& geometry() const { return geometry_; }
    // How many of the disk's sectors the container lacks or holds bad.
    std::int64_t MissingSectors() const { return std::count(read_.begin(), read_.end(), false); }
    // The sectors the container records that the disk's geometry places nowhere (an extra sector on a
    // track, one of another size, a number listed twice), each at its track's cylinder and head: a
    // conversion would drop them.
    const std::vector<ContainerSector>& SectorsOutsideGeometry() const { return outside_; }
    void KeepSectorsOutside(std::vector<ContainerSector> outside) { outside_ = std::move(outside); }
    // The sectors the container holds but no data rate and recording mode reads, in track order.
    std::vector<std::int64_t> UnreadableSectors() const;
    // Why the disk cannot be changed; empty when it can.
    std::string ReadOnlyReason() const;
    // The disk's parameters as the container's header states them; none where it states none.
    const std::optional<StatedDpb>& statedDpb() const { return dpb_; }
    void StatesDpb(std::optional<StatedDpb> dpb) { dpb_ = std::move(dpb); }
    // The file carries no signature: its kind was told by its shape alone (KindByShape).
    void KnownByShape() { byShape_ = true; }
    bool byShape() const { return byShape_; }

    // The container file at `path` (opened as `host`) is followed through `files`: a change by another
    // program shows as the file replaced (AtPath). Writes stay refused unless WritesGoTo.
    void Follows(HostFiles& files, std::string path, std::unique_ptr<RecordFile> host);
    // Writes go to the container file at `path` (whose bytes are `container`, opened as `host`),
    // replaced through `files`. Only for a kind Morvane writes.
    void WritesGoTo(HostFiles& files, std::string path, std::unique_ptr<RecordFile> host, Bytes container);
    // The writer used for the copy (tests put one that goes wrong in its place).
    void WriteThrough(ContainerWriter writer) { writer_ = std::move(writer); }

    // From now on writes change only the disk in memory, until WriteHeld writes them all into the
    // container in one replacement, or DropHeld forgets them: an operation stopped midway leaves the
    // container file as it was.
    void HoldWrites();
    Status WriteHeld();
    void DropHeld();

private:
    // Writes the changed disk into a copy of the container, checks the copy, and puts it in place.
    Status Replace(const Bytes& disk, const std::set<std::int64_t>& records);
    // The cylinder and head of each track holding one of `records` (from 0).
    std::vector<std::pair<int, int>> TracksOf(const std::set<std::int64_t>& records) const;

    ContainerKind kind_;
    MemoryRecordFile disk_;
    ContainerGeometry geometry_;
    std::vector<bool> read_;
    std::vector<SectorData> marks_;
    std::vector<ContainerSector> outside_;
    std::int64_t trackBytes_;
    bool byShape_ = false;
    std::optional<StatedDpb> dpb_;

    HostFiles* files_ = nullptr;
    std::string path_;
    std::unique_ptr<RecordFile> host_;
    // The file's length and modification time as last read or written.
    std::int64_t followedLength_ = 0;
    std::optional<std::int64_t> followedModifiedAt_;
    bool writable_ = false;
    Bytes container_;  // the container file's bytes as opened or last written
    ContainerWriter writer_;
    bool holding_ = false;
    Bytes heldFrom_;                  // the disk before the held writes
    std::set<std::int64_t> held_;     // the records (from 0) the held writes changed
};

// Why a container of this kind opens read-only: "Morvane does not write Teledisk files; convert the
// disk first".
std::string ContainerReadOnlyReason(ContainerKind kind);

// Why no layout opens a container's disk: its kind and geometry, and what to do ("ImageDisk,
// 77x26x128: no disk format of this geometry is known; add one to a diskdefs file").
std::string NoFormatFitsText(const ContainerImageFile& file);

// What the caption adds after a container's name: that it is read-only and why, and how many of its
// sectors are missing or bad, so that a directory entry on one is not lost unseen.
std::string ContainerCaptionNote(const ContainerImageFile& file);

// The disk a checked container holds, in track order; why not when the file is no sound container of
// `kind` or libdsk cannot read a sector of it (a disk with missing sectors is not whole).
Result<Bytes> WholeDiskInContainer(ContainerKind kind, std::span<const std::uint8_t> file);

// The disk to open from the host file `file` at `path`: the file itself when it is no container; a
// container's disk as a ContainerImageFile once its check passed; or why it cannot be opened. With
// `files`, a kind Morvane writes takes writes (unless the host file is read-only); without, none does.
// `named`: the file is checked as that kind whatever its first bytes (a kind without a signature).
// Unnamed, a file with no signature that fits a kind's shape is checked as that kind; the container
// it gives is KnownByShape, and a file that fails the check is refused as a named one is.
Result<std::unique_ptr<RecordFile>> DiskInContainer(const std::string& path, std::unique_ptr<RecordFile> file,
                                                    HostFiles* files = nullptr,
                                                    std::optional<ContainerKind> named = std::nullopt);

}  // namespace morvane
