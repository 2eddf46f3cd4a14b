#pragma once
// One disk format, decoded once from its definition: the physical geometry of the image and the CP/M
// file system on it, and the values CP/M derives from them. A format's numbers are those of a
// definition the diskdefs reader accepted (ReadDiskDefinitions), so every helper here can trust them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/sides_layout.h"

namespace morvane {

// The os values of a definition.
enum class OsFlavour : std::uint8_t { Cpm22, Cpm3, Isx, P2dos, Zsys };

// The os values a definition names. Several os lines are combined, not replaced: each adds its
// flavour's behaviour (os 3 then isx keeps isx's reversed byte count whatever the order). No os line
// at all reads as 2.2.
class OsFlavours {
public:
    void Add(OsFlavour flavour) { bits_ |= Bit(flavour); }
    bool Has(OsFlavour flavour) const { return (bits_ & Bit(flavour)) != 0; }
    bool Empty() const { return bits_ == 0; }
    // Byte 13 of a file's last extent counts the unused bytes of the last record (isx), not the used ones.
    bool ReversedByteCount() const { return Has(OsFlavour::Isx); }
    bool operator==(const OsFlavours&) const = default;

private:
    static std::uint8_t Bit(OsFlavour flavour) { return static_cast<std::uint8_t>(1u << static_cast<int>(flavour)); }
    std::uint8_t bits_ = 0;
};

// The order of the physical sectors within a track: a step (skew) or a table (skewtab). Either orders
// whole physical sectors, numbered from 0; a 128-byte record is a part of one.
struct SectorSkew {
    int step = 0;            // 0 and 1 both keep the physical order
    std::vector<int> table;  // when not empty: the physical sector of each logical sector; beats the step
    bool IsTable() const { return !table.empty(); }
    bool operator==(const SectorSkew&) const = default;
};

// Where a format was defined.
struct FormatSource {
    std::string file;
    int line = 0;  // of its diskdef line, from 1
    bool operator==(const FormatSource&) const = default;
};

struct DiskFormat {
    std::string name;
    std::string description;  // the comment line just above the definition; may be empty
    FormatSource source;

    int sectorBytes = 128;               // seclen: bytes per physical sector
    int sectorsPerTrack = 0;             // sectrk
    int tracks = 0;                      // tracks, counting every side
    SectorSkew skew;                     // skew / skewtab
    int bootTracks = 0;                  // boottrk
    std::optional<int> bootSectors;      // bootsec: when stated, the boot area in sectors instead of boottrk
    std::int64_t offsetBytes = 0;        // offset: bytes before track 0, a whole number of sectors
    int blockBytes = 0;                  // blocksize
    int directoryEntries = 0;            // maxdir
    std::optional<int> directoryBlocks;  // dirblks: when stated, the blocks AL0/AL1 reserve
    std::optional<int> checkSize;        // cks: when stated, the DPB's CKS
    std::optional<int> logicalExtents;   // logicalextents: 16 KB logical extents per directory entry
    OsFlavours os;
    std::string libdskFormat;  // libdsk:format; empty when none is named
    // The order of the tracks the libdsk geometry named gives (FormatLibrary::Load), not read from the
    // definition: side after side when none is named or libdsk's disagrees with the definition.
    SidesLayout sidesLayout;

    bool operator==(const DiskFormat&) const = default;
};

// The Disk Parameter Block a format gives CP/M.
struct DiskParameterBlock {
    std::int32_t SPT = 0;  // 128-byte records per track; not limited to 255
    int BSH = 0, BLM = 0, EXM = 0;
    std::int32_t DSM = 0, DRM = 0;
    std::uint16_t AL = 0;  // AL0 the high byte, AL1 the low byte
    std::int32_t CKS = 0;
    std::optional<std::int32_t> OFF;  // reserved tracks; none when the boot area ends inside a track
    bool operator==(const DiskParameterBlock&) const = default;
};

// offset + tracks x sectors x sector bytes.
std::int64_t ImageBytes(const DiskFormat& format);
// 128-byte records per track.
std::int64_t RecordsPerTrack(const DiskFormat& format);
// Physical sectors before the directory: bootsec when stated, else boottrk whole tracks.
std::int64_t BootAreaSectors(const DiskFormat& format);
// DSM + 1: the whole blocks after the boot area (a part block at the end is not counted).
std::int64_t BlockCount(const DiskFormat& format);
// dirblks when stated, else as many blocks as maxdir entries fill.
int DirectoryBlockCount(const DiskFormat& format);
// More than 256 blocks: an entry holds 8 two-byte block numbers instead of 16 single bytes.
bool WideBlockPointers(const DiskFormat& format);
// BSH, BLM, EXM, DSM, DRM, AL0/AL1 and OFF as CP/M derives them from the definition. EXM follows the
// block size and pointer width, or logicalextents - 1 when stated. CKS is the stated check size, else
// a removable disk's (maxdir + 3) / 4.
DiskParameterBlock DeriveDiskParameters(const DiskFormat& format);

// The physical sector (from 0) of each logical sector of a track: the table, or the step spread
// over the track, moving on to the next free sector where the step meets one already taken.
std::vector<int> PhysicalSectorOrder(const DiskFormat& format);

// The image byte offset of a physical sector of the data area, counted from the directory's first
// (block 0 begins at data sector 0). The skew orders each track from its start, boot sectors
// included, so a boot area that ends inside a track shifts every later sector's place in the order;
// the track lies where the format's track order places it.
// `order` is PhysicalSectorOrder(format).
std::int64_t DataSectorOffset(const DiskFormat& format, const std::vector<int>& order, std::int64_t dataSector);

}  // namespace morvane
