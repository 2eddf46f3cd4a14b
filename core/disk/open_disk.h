#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/containers/container_kind.h"
#include "core/disk/date_stamps.h"
#include "core/disk/record_fault.h"
#include "core/disk/record_mapping.h"
#include "core/formats/disk_format.h"
#include "core/platform/record_file.h"

namespace morvane {

// A file of the listing: the entries of one name in one user area. The same name in another user
// area is another file.
struct ListedFile {
    std::string name;                   // as EntryName gives it: name, ".", type
    int user = 0;                       // user number 0-31 (UserAreasOf the disk)
    std::vector<std::int32_t> extents;  // extent numbers (S2 x 32 + EX), ascending
    Bytes alloc;                        // 16 allocation bytes per extent, same order
    std::int32_t records = 0;           // the largest size over the file's entries
    std::uint16_t attributes = 0;       // EntryAttributes of the file's first entry in directory order
    // Byte 13 of the entry that gives `records`: the bytes used of the last record, 1-127; 0 for all.
    std::uint8_t lastRecordBytes = 0;
    // The stamps of the file's lowest extent's entry, where the directory keeps stamps for it.
    std::optional<FileStamps> stamps{};
    std::vector<std::int32_t> entries{};  // the file's directory entries, in directory order
    // Its records the image does not hold as sound data, in file order (ListDirectory finds them).
    std::vector<FaultyRecords> faults{};

    // The file's exact length in bytes: its records, less what the last record's byte count leaves out.
    std::int64_t ExactLength() const {
        const std::int64_t whole = std::int64_t{records} * kRecordBytes;
        return lastRecordBytes >= 1 && lastRecordBytes < kRecordBytes && records > 0
                   ? whole - (kRecordBytes - lastRecordBytes)
                   : whole;
    }
};

// Why the image is not open though it was meant to be: the file is not there, it is shorter than its
// type, or it could not be opened again after another program replaced it (the host's message).
struct ImageGone {
    enum Kind { Missing, TooShort, Unreadable } kind = Missing;
    std::string error{};
};

// What an image is read as, decided once at its opening and set whole (OpenAs): the Disk Parameter Block,
// where each record lies, the skew and whether the user chose it, where the layout came from (a
// catalogue type, a format with its source, a design) and the byte-count rule. The user areas follow
// from the format (UserAreasOf).
struct Layout {
    std::int32_t SPT = 0, BSH = 0, BLM = 0, EXM = 0, DSM = 0, DRM = 0;
    std::int32_t dirBlocks = 0, CKS = 0, OFF = 0;
    std::int32_t blockRecords = 0;  // 2^BSH
    std::int64_t typeSize = 0;      // the image size of the catalogue type opened as (bytes)
    RecordMapping mapping;          // where each logical record of the data area lies in the image
    // The skew the mapping reads at: that of opening, or a viewing skew since. For a format, a skew of its
    // physical sectors (the format's own step at opening).
    std::int32_t tableSkew = 0;
    bool skewFixed = false;  // the user chose the skew the image is read at since it was opened
    int catalogueType = 0;   // the catalogue entry opened as (from 1); 0 for a disk format or a design
    // A disk format opened as, instead of a catalogue type: its name and where it is defined; empty for
    // a catalogue type.
    std::string formatName, formatSource;
    std::optional<DiskFormat> format;  // the format opened as; none for a catalogue type
    std::string designCode;            // the type code of a design opened as (the layout Morvane created it at)
    // The format or type was named by the user: it is the disk's, whatever else reads it.
    bool formatNamed = false;
    // Byte 13 counts the unused bytes of a file's last record, not the used ones (a format of os isx).
    bool reversedByteCount = false;
};

// The open-disk state: one per program. Its layout keeps that of the last image opened; only imageFile
// tells whether an image is open.
struct OpenDisk : Layout {
    std::string imageName;                  // file name of the open image
    std::string imagePath;                  // its folder + imageName
    std::unique_ptr<RecordFile> imageFile;  // null: no image open
    bool IsOpen() const { return imageFile != nullptr; }
    // The container kind the open image was named as when opened (--container): one without a
    // signature, never probed for; none: a file is a container only by its signature.
    std::optional<ContainerKind> containerNamed;

    // The layout (LayoutText) of the format remembered for the file, opened as while the memory held:
    // while the disk is read so, it decides between layouts that read the directory alike, never
    // against one that reads it better. Empty otherwise.
    std::string rememberedLayout;
    // Why the format remembered for the file no longer holds (another disk in its place, its name
    // defined otherwise): then no write goes without a question. Empty otherwise.
    std::string memoryDoubt;
    // Set by the write check before a write into a blank directory whose layout nobody chose or
    // remembered: how many layouts of the image's length read it alike (the one in use among them).
    // KeepWrittenDisk after the write remembers the layout written at and, for more than one, says so. 0
    // otherwise.
    int blankLayouts = 0;
    std::int16_t viewingSkew = 0;   // the skew of opening, which every image is read at first
    // Why no image is open after the last attempt to open or list one, when that was not the user's doing.
    std::optional<ImageGone> gone;
};

// The open disk an opening starts from: nothing of the disk open before, only what is not that disk's
// (the skew of opening) and what the user chose for this opening (the image's path,
// the container kind named).
inline OpenDisk FreshOpenDisk(const OpenDisk& before) {
    OpenDisk fresh;
    fresh.viewingSkew = before.viewingSkew;
    fresh.imageName = before.imageName;
    fresh.imagePath = before.imagePath;
    fresh.containerNamed = before.containerNamed;
    return fresh;
}

// Makes `file` the open disk read as `layout`, set whole: of the disk open before only what FreshOpenDisk
// keeps stays.
inline void OpenAs(OpenDisk& disk, std::unique_ptr<RecordFile> file, Layout layout) {
    disk = FreshOpenDisk(disk);
    static_cast<Layout&>(disk) = std::move(layout);
    disk.imageFile = std::move(file);
}

}  // namespace morvane
