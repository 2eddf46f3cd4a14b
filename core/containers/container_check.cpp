#include "core/containers/container_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/containers/raw_like_check.h"

namespace morvane {

namespace {

// Bounds that no floppy disk reaches; anything past them is a damaged or hostile file.
constexpr int kMostCylinders = 255;
constexpr int kMostTracks = 2 * (kMostCylinders + 1);
constexpr int kMostSectorsPerTrack = 255;
constexpr int kLargestSizeCode = 6;  // 8192-byte sectors

// Little-endian fields of a file held whole; every read is bounds-checked by the caller through Has.
class FileBytes {
public:
    explicit FileBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
    bool Has(std::int64_t at, std::int64_t count) const { return at >= 0 && count >= 0 && at <= size() - count; }
    int U8(std::int64_t at) const { return bytes_[static_cast<std::size_t>(at)]; }
    int U16(std::int64_t at) const { return U8(at) | U8(at + 1) << 8; }
    std::int64_t U32(std::int64_t at) const { return std::int64_t{U16(at)} | std::int64_t{U16(at + 2)} << 16; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    bool Starts(std::int64_t at, std::string_view text) const {
        return Has(at, static_cast<std::int64_t>(text.size())) &&
               std::memcmp(bytes_.data() + at, text.data(), text.size()) == 0;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

Result<ContainerLayout> Broken(ContainerKind kind, const std::string& why) {
    return Result<ContainerLayout>::Fail("not a sound " + ContainerKindName(kind) + " file: " + why);
}

std::string At(std::int64_t offset) { return " at byte " + std::to_string(offset); }

// The cylinder and head count of the tracks listed.
void CountCylindersAndHeads(ContainerLayout& layout) {
    for (const ContainerTrack& t : layout.tracks) {
        layout.cylinders = std::max(layout.cylinders, t.cylinder + 1);
        layout.heads = std::max(layout.heads, t.head + 1);
    }
}

// A sector's data from its FDC status bytes (CPC DSK, LDBS). ST1: 0x01 missing address mark, 0x04 no
// data, 0x20 data error; ST2: 0x01 missing data mark, 0x20 data error, 0x40 deleted data.
SectorData DskSectorData(int st1, int st2, bool stored) {
    if (!stored || (st1 & 0x05) != 0 || (st2 & 0x01) != 0) return SectorData::Missing;
    if ((st1 & 0x20) != 0 || (st2 & 0x20) != 0) return SectorData::DataError;
    return (st2 & 0x40) != 0 ? SectorData::Deleted : SectorData::Sound;
}

// Both CPC DSK kinds: a 256-byte disk header, then each track's 256-byte header and its sectors.
Result<ContainerLayout> CheckCpcDsk(ContainerKind kind, const FileBytes& f) {
    ContainerLayout layout;
    layout.kind = kind;
    if (!f.Has(0, 256)) return Broken(kind, "the disk header is cut off");
    const int cylinders = f.U8(0x30), heads = f.U8(0x31);
    if (cylinders < 1 || heads < 1 || heads > 2)
        return Broken(kind, "the header gives no tracks or more than two sides");
    const bool extended = kind == ContainerKind::ExtendedCpcDsk;
    const int trackCount = cylinders * heads;
    // The extended header holds one size byte per track from 0x34 up to its end.
    if (extended && 0x34 + trackCount > 256) return Broken(kind, "more tracks than the header can size");
    const std::int64_t plainTrackBytes = f.U16(0x32);
    std::int64_t at = 256;
    for (int t = 0; t < trackCount; ++t) {
        const std::int64_t trackBytes = extended ? std::int64_t{f.U8(0x34 + t)} * 256 : plainTrackBytes;
        ContainerTrack track;
        track.cylinder = t / heads;
        track.head = t % heads;
        if (trackBytes == 0) {  // an unformatted track: no sectors
            layout.tracks.push_back(std::move(track));
            continue;
        }
        if (trackBytes < 256 || !f.Has(at, trackBytes))
            return Broken(kind, "track " + std::to_string(t) + " runs past the end of the file");
        if (!f.Starts(at, "Track-Info")) return Broken(kind, "no track header" + At(at));
        const int count = f.U8(at + 0x15);
        // The sector list fills the header from 0x18, 8 bytes a sector.
        if (0x18 + 8 * count > 256) return Broken(kind, "too many sectors in the track header" + At(at));
        std::int64_t dataBytes = 0;
        for (int s = 0; s < count; ++s) {
            const std::int64_t info = at + 0x18 + 8 * s;
            ContainerSector sector;
            sector.cylinder = f.U8(info);
            sector.head = f.U8(info + 1);
            sector.id = f.U8(info + 2);
            const int sizeCode = f.U8(info + 3);
            const int st1 = f.U8(info + 4), st2 = f.U8(info + 5);
            if (sizeCode > kLargestSizeCode) return Broken(kind, "a sector size code over 6" + At(info));
            sector.bytes = 128 << sizeCode;
            // A plain file stores every sector at the track's size; an extended one its own length.
            const std::int64_t stored = extended ? f.U16(info + 6) : std::int64_t{128} << std::min(f.U8(at + 0x14), 6);
            dataBytes += stored;
            sector.data = DskSectorData(st1, st2, stored >= sector.bytes);
            track.sectors.push_back(sector);
        }
        if (256 + dataBytes > trackBytes) return Broken(kind, "the sectors overrun their track" + At(at));
        layout.tracks.push_back(std::move(track));
        at += trackBytes;
    }
    CountCylindersAndHeads(layout);
    layout.cylinders = std::max(layout.cylinders, cylinders);
    return layout;
}

// ImageDisk: "IMD " and a comment ended by 0x1A, then each track: mode, cylinder, head (with flags
// for cylinder and head maps), sector count, size code, the sector numbers, the maps, the sectors.
Result<ContainerLayout> CheckImageDisk(const FileBytes& f) {
    const ContainerKind kind = ContainerKind::ImageDisk;
    ContainerLayout layout;
    layout.kind = kind;
    std::int64_t at = 4;
    while (at < f.size() && f.U8(at) != 0x1A) ++at;
    if (at >= f.size()) return Broken(kind, "the comment has no end mark");
    ++at;
    while (at < f.size()) {
        if (layout.tracks.size() >= static_cast<std::size_t>(kMostTracks)) return Broken(kind, "too many tracks");
        if (!f.Has(at, 5)) return Broken(kind, "a track header is cut off" + At(at));
        const int mode = f.U8(at), cylinder = f.U8(at + 1), headByte = f.U8(at + 2), count = f.U8(at + 3),
                  sizeCode = f.U8(at + 4);
        const int head = headByte & 0x0F;
        if (mode > 5 || head > 1 || (headByte & 0x30) != 0)
            return Broken(kind, "a track header holds an unknown mode or head" + At(at));
        if (sizeCode > kLargestSizeCode && sizeCode != 0xFF) return Broken(kind, "a sector size code over 6" + At(at));
        const bool cylinderMap = (headByte & 0x80) != 0, headMap = (headByte & 0x40) != 0;
        const std::int64_t numbers = at + 5;
        const std::int64_t cylinders = numbers + count;
        const std::int64_t heads = cylinders + (cylinderMap ? count : 0);
        const std::int64_t sizes = heads + (headMap ? count : 0);
        at = sizes + (sizeCode == 0xFF ? 2 * count : 0);
        if (!f.Has(numbers, at - numbers)) return Broken(kind, "a track's sector tables are cut off" + At(numbers));
        ContainerTrack track;
        track.cylinder = cylinder;
        track.head = head;
        for (int s = 0; s < count; ++s) {
            ContainerSector sector;
            sector.id = f.U8(numbers + s);
            sector.cylinder = cylinderMap ? f.U8(cylinders + s) : cylinder;
            sector.head = headMap ? f.U8(heads + s) : head;
            if (sizeCode == 0xFF) {
                sector.bytes = f.U16(sizes + 2 * s);
                if (sector.bytes < 128 || sector.bytes > (128 << kLargestSizeCode) ||
                    (sector.bytes & (sector.bytes - 1)) != 0)
                    return Broken(kind, "a sector size that is not 128 to 8192 bytes" + At(sizes + 2 * s));
            } else {
                sector.bytes = 128 << sizeCode;
            }
            if (!f.Has(at, 1)) return Broken(kind, "a sector record is cut off" + At(at));
            const int type = f.U8(at);
            if (type > 8) return Broken(kind, "an unknown sector record type" + At(at));
            // 0: no data; odd: the sector's bytes; even: one byte repeated over the sector.
            const std::int64_t stored = type == 0 ? 0 : type % 2 == 1 ? sector.bytes : 1;
            if (!f.Has(at + 1, stored)) return Broken(kind, "a sector's data runs past the end of the file" + At(at));
            // 0: no data; 1 and 2 sound data; 3 and 4 deleted data; 5 to 8 read with a data error.
            sector.data = type == 0   ? SectorData::Missing
                          : type <= 2 ? SectorData::Sound
                          : type <= 4 ? SectorData::Deleted
                                      : SectorData::DataError;
            track.sectors.push_back(sector);
            at += 1 + stored;
        }
        layout.tracks.push_back(std::move(track));
    }
    CountCylindersAndHeads(layout);
    return layout;
}

// Teledisk's CRC-16 (polynomial 0xA097, from 0, high bit first).
int TelediskCrc(const FileBytes& f, std::int64_t at, std::int64_t count) {
    unsigned crc = 0;
    for (std::int64_t k = 0; k < count; ++k) {
        crc ^= static_cast<unsigned>(f.U8(at + k)) << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0xA097 : crc << 1;
        crc &= 0xFFFF;
    }
    return static_cast<int>(crc);
}

// The bytes a Teledisk sector's data block decodes to; -1 when a block runs outside `end`.
std::int64_t TelediskDecodedBytes(const FileBytes& f, std::int64_t at, std::int64_t end, int method) {
    if (method == 0) return end - at;
    std::int64_t decoded = 0;
    if (method == 1) {  // (count, two bytes) pairs: the two bytes count times
        for (; at < end; at += 4) {
            if (at + 4 > end) return -1;
            decoded += 2 * std::int64_t{f.U16(at)};
        }
        return decoded;
    }
    // Method 2: a 0 then n literal bytes, or k then n repeats of a pattern of 2^k bytes.
    while (at < end) {
        if (at + 2 > end) return -1;
        const int k = f.U8(at), n = f.U8(at + 1);
        if (k == 0) {
            at += 2 + n;
            decoded += n;
        } else {
            if (k > 8) return -1;
            at += 2 + (std::int64_t{1} << k);
            decoded += (std::int64_t{1} << k) * n;
        }
        if (at > end) return -1;
    }
    return decoded;
}

// Teledisk (uncompressed): a 12-byte header with its CRC, an optional comment, then each track: sector
// count, cylinder, head, CRC; each sector: its ID, flags, CRC, and a data block. A count of 255 ends.
Result<ContainerLayout> CheckTeledisk(const FileBytes& f) {
    const ContainerKind kind = ContainerKind::Teledisk;
    ContainerLayout layout;
    layout.kind = kind;
    if (!f.Has(0, 12)) return Broken(kind, "the header is cut off");
    if (TelediskCrc(f, 0, 10) != f.U16(10)) return Broken(kind, "the header's CRC does not match");
    if (f.Starts(0, "td"))
        return Result<ContainerLayout>::Fail("Teledisk files with advanced compression are not read");
    std::int64_t at = 12;
    if (f.U8(7) & 0x80) {  // a comment: CRC, length, date and time, text
        if (!f.Has(at, 10)) return Broken(kind, "the comment header is cut off");
        const std::int64_t length = f.U16(at + 2);
        at += 10 + length;
        if (!f.Has(at, 0)) return Broken(kind, "the comment runs past the end of the file");
    }
    while (true) {
        if (!f.Has(at, 1)) return Broken(kind, "the end of the tracks is missing");
        const int count = f.U8(at);
        if (count == 0xFF) break;
        if (layout.tracks.size() >= static_cast<std::size_t>(kMostTracks)) return Broken(kind, "too many tracks");
        if (!f.Has(at, 4)) return Broken(kind, "a track header is cut off" + At(at));
        ContainerTrack track;
        track.cylinder = f.U8(at + 1);
        track.head = f.U8(at + 2) & 0x7F;
        if (track.head > 1) return Broken(kind, "a track on a third side" + At(at));
        at += 4;
        for (int s = 0; s < count; ++s) {
            if (!f.Has(at, 6)) return Broken(kind, "a sector header is cut off" + At(at));
            ContainerSector sector;
            sector.cylinder = f.U8(at);
            sector.head = f.U8(at + 1);
            sector.id = f.U8(at + 2);
            const int sizeCode = f.U8(at + 3), flags = f.U8(at + 4);
            const std::int64_t header = at;
            at += 6;
            // No data block for a sector without data (flags 0x30) or of no real size.
            const bool hasData = (flags & 0x30) == 0 && (sizeCode & 0xF8) == 0;
            sector.bytes = 128 << std::min(sizeCode & 0x07, kLargestSizeCode);
            if (hasData) {
                if (sizeCode > kLargestSizeCode) return Broken(kind, "a sector size code over 6" + At(header));
                if (!f.Has(at, 3)) return Broken(kind, "a data block is cut off" + At(at));
                const std::int64_t length = f.U16(at);
                const int method = f.U8(at + 2);
                if (length < 1 || !f.Has(at + 2, length))
                    return Broken(kind, "a data block runs past the end" + At(at));
                if (method > 2) return Broken(kind, "an unknown data encoding" + At(at));
                if (TelediskDecodedBytes(f, at + 3, at + 2 + length, method) != sector.bytes)
                    return Broken(kind, "a data block does not decode to its sector's size" + At(at));
                at += 2 + length;
            }
            // 0x02: a CRC error; 0x04: deleted data.
            sector.data = !hasData              ? SectorData::Missing
                          : (flags & 0x02) != 0 ? SectorData::DataError
                          : (flags & 0x04) != 0 ? SectorData::Deleted
                                                : SectorData::Sound;
            track.sectors.push_back(sector);
        }
        layout.tracks.push_back(std::move(track));
    }
    CountCylindersAndHeads(layout);
    return layout;
}

// CopyQM: a 133-byte header whose bytes sum to 0, a comment, then runs: a negative length and one
// byte repeated, or a positive length and that many bytes.
Result<ContainerLayout> CheckCopyQm(const FileBytes& f) {
    const ContainerKind kind = ContainerKind::CopyQm;
    constexpr std::int64_t kHeader = 133;
    if (!f.Has(0, kHeader)) return Broken(kind, "the header is cut off");
    int sum = 0;
    for (std::int64_t k = 0; k < kHeader; ++k) sum += f.U8(k);
    if (sum % 256 != 0) return Broken(kind, "the header's check sum does not match");
    ContainerLayout layout;
    layout.kind = kind;
    layout.sectorBytes = f.U16(0x03);
    layout.sectorsPerTrack = f.U16(0x10);
    layout.heads = f.U16(0x12);
    layout.cylinders = f.U8(0x5A);
    layout.firstSector = f.U8(0x71) + 1;
    if (layout.sectorBytes < 128 || layout.sectorBytes > (128 << kLargestSizeCode) ||
        (layout.sectorBytes & (layout.sectorBytes - 1)) != 0)
        return Broken(kind, "a sector size that is not 128 to 8192 bytes");
    if (layout.sectorsPerTrack < 1 || layout.sectorsPerTrack > kMostSectorsPerTrack || layout.heads < 1 ||
        layout.heads > 2 || layout.cylinders < 1)
        return Broken(kind, "the header's geometry is out of range");
    layout.trackBytes = std::int64_t{layout.sectorsPerTrack} * layout.sectorBytes;
    layout.diskBytes = layout.trackBytes * layout.heads * layout.cylinders;
    std::int64_t at = kHeader + f.U16(0x6F);
    std::int64_t decoded = 0;
    while (at < f.size()) {
        if (!f.Has(at, 2)) return Broken(kind, "a run is cut off" + At(at));
        const int length = static_cast<std::int16_t>(f.U16(at));
        const std::int64_t stored = length < 0 ? 1 : length;
        if (!f.Has(at + 2, stored)) return Broken(kind, "a run goes past the end of the file" + At(at));
        decoded += length < 0 ? -std::int64_t{length} : length;
        at += 2 + stored;
    }
    if (at != f.size()) return Broken(kind, "the comment runs past the end of the file");
    if (layout.diskBytes > kLargestContainedDiskBytes) return Broken(kind, "a disk larger than any floppy disk");
    if (decoded > layout.diskBytes) return Broken(kind, "the runs hold more bytes than the disk");
    return layout;
}

// CFI: tracks one after another, each a length word and blocks: a word with bit 15 set and one byte
// repeated, or a word and that many bytes. Every track must decode to the same length.
Result<ContainerLayout> CheckCfi(const FileBytes& f) {
    const ContainerKind kind = ContainerKind::Cfi;
    ContainerLayout layout;
    layout.kind = kind;
    std::int64_t at = 0;
    int tracks = 0;
    while (at < f.size()) {
        if (++tracks > kMostTracks) return Broken(kind, "too many tracks");
        if (!f.Has(at, 2)) return Broken(kind, "a track's length is cut off" + At(at));
        const std::int64_t end = at + 2 + f.U16(at);
        if (!f.Has(at, end - at)) return Broken(kind, "a track runs past the end of the file" + At(at));
        std::int64_t decoded = 0;
        for (at += 2; at < end;) {
            if (at + 2 > end) return Broken(kind, "a block runs past its track" + At(at));
            const int word = f.U16(at);
            const bool repeat = (word & 0x8000) != 0;
            at += 2 + (repeat ? 1 : word);
            decoded += word & 0x7FFF;
            if (at > end) return Broken(kind, "a block runs past its track" + At(at));
        }
        if (decoded == 0) return Broken(kind, "an empty track" + At(end));
        if (decoded * tracks > kLargestContainedDiskBytes) return Broken(kind, "a disk larger than any floppy disk");
        if (layout.trackBytes != 0 && decoded != layout.trackBytes)
            return Broken(kind, "tracks of different lengths" + At(end));
        layout.trackBytes = decoded;
    }
    if (tracks == 0) return Broken(kind, "the file is empty");
    layout.diskBytes = layout.trackBytes * tracks;
    return layout;
}

// LDBS: a header naming the track directory; every block the directory reaches is a block header
// ("LDB" 1, type, lengths) inside the file, and each track header's sectors point at blocks too.
Result<ContainerLayout> CheckLdbs(const FileBytes& f) {
    const ContainerKind kind = ContainerKind::Ldbs;
    ContainerLayout layout;
    layout.kind = kind;
    if (!f.Has(0, 20)) return Broken(kind, "the header is cut off");
    // The contents' length of the block at `at`, checked to lie inside the file; -1 when it does not.
    auto blockContents = [&f](std::int64_t at) -> std::int64_t {
        if (!f.Has(at, 20) || !f.Starts(at, "LDB\x01")) return -1;
        const std::int64_t stored = f.U32(at + 8), contents = f.U32(at + 12);
        if (contents > stored || !f.Has(at + 20, stored)) return -1;
        return contents;
    };
    const std::int64_t directory = f.U32(0x10);
    const std::int64_t directoryBytes = blockContents(directory);
    if (directory == 0 || directoryBytes < 2 || !f.Starts(directory + 4, "DIR\x01"))
        return Broken(kind, "no track directory");
    const int entries = f.U16(directory + 20);
    if (2 + 8 * std::int64_t{entries} > directoryBytes) return Broken(kind, "the track directory overruns its block");
    for (int e = 0; e < entries; ++e) {
        const std::int64_t entry = directory + 22 + 8 * std::int64_t{e};
        if (f.U8(entry) != 'T') continue;  // the comment, creator, geometry and other blocks
        if (layout.tracks.size() >= static_cast<std::size_t>(kMostTracks)) return Broken(kind, "too many tracks");
        ContainerTrack track;
        track.cylinder = f.U16(entry + 1);
        track.head = f.U8(entry + 3);
        if (track.cylinder > kMostCylinders || track.head > 1) return Broken(kind, "a track out of range" + At(entry));
        const std::int64_t header = f.U32(entry + 4);
        const std::int64_t headerBytes = blockContents(header);
        if (headerBytes < 6) return Broken(kind, "a track header that is no block" + At(entry));
        const std::int64_t fixed = f.U16(header + 20), each = f.U16(header + 22);
        const int count = f.U16(header + 24);
        if (fixed < 12 || each < 16 || count > kMostSectorsPerTrack || fixed + each * count > headerBytes)
            return Broken(kind, "a track header overruns its block" + At(header));
        for (int s = 0; s < count; ++s) {
            const std::int64_t d = header + 20 + fixed + each * s;
            ContainerSector sector;
            sector.cylinder = f.U8(d);
            sector.head = f.U8(d + 1);
            sector.id = f.U8(d + 2);
            const int sizeCode = f.U8(d + 3), st1 = f.U8(d + 4), st2 = f.U8(d + 5), copies = f.U8(d + 6);
            if (sizeCode > kLargestSizeCode) return Broken(kind, "a sector size code over 6" + At(d));
            sector.bytes = 128 << sizeCode;
            const std::int64_t data = f.U32(d + 8);
            bool stored = true;
            if (copies == 0) {
                if (data != 0) return Broken(kind, "a blank sector that points at data" + At(d));
            } else {
                const std::int64_t contents = blockContents(data);
                if (contents < 0) return Broken(kind, "a sector that points at no block" + At(d));
                stored = contents >= sector.bytes;
            }
            sector.data = DskSectorData(st1, st2, stored);
            track.sectors.push_back(sector);
        }
        layout.tracks.push_back(std::move(track));
    }
    if (layout.tracks.empty()) return Broken(kind, "no tracks");
    std::sort(layout.tracks.begin(), layout.tracks.end(), [](const ContainerTrack& a, const ContainerTrack& b) {
        return std::pair(a.cylinder, a.head) < std::pair(b.cylinder, b.head);
    });
    CountCylindersAndHeads(layout);
    return layout;
}

// YAZE YDSK: a 128-byte header with the disk's parameters, then the disk as a plain image.
Result<ContainerLayout> CheckYdsk(const FileBytes& f) {
    const ContainerKind kind = ContainerKind::Ydsk;
    if (!f.Has(0, 128) || f.size() == 128) return Broken(kind, "no disk after the header");
    ContainerLayout layout;
    layout.kind = kind;
    layout.diskBytes = f.size() - 128;
    // The header's DPB at 0x20, as CP/M 3 lays one out; taken only when its values hang together.
    StatedDpb d{f.U16(0x20), f.U8(0x22), f.U8(0x23),  f.U8(0x24),  f.U16(0x25), f.U16(0x27),
                f.U8(0x29),  f.U8(0x2A), f.U16(0x2B), f.U16(0x2D), f.U8(0x2F),  f.U8(0x30)};
    if (d.SPT >= 1 && d.BSH >= 3 && d.BSH <= 7 && d.BLM == (1 << d.BSH) - 1 && d.DSM >= 1 && d.PSH <= 7 &&
        d.PHM == (1 << d.PSH) - 1 && d.SPT % (1 << d.PSH) == 0 && (d.AL0 & 0x80) != 0)
        layout.dpb = d;
    return layout;
}

// APRIDISK: a 128-byte header, then records: type, compression, header length, data length, and for
// a sector its head, number and cylinder. A compressed sector is a count and one byte.
Result<ContainerLayout> CheckApridisk(const FileBytes& f) {
    const ContainerKind kind = ContainerKind::Apridisk;
    ContainerLayout layout;
    layout.kind = kind;
    if (!f.Has(0, 128)) return Broken(kind, "the header is cut off");
    std::map<std::pair<int, int>, ContainerTrack> tracks;
    std::int64_t sectors = 0;
    for (std::int64_t at = 128; at < f.size();) {
        if (!f.Has(at, 16)) return Broken(kind, "a record header is cut off" + At(at));
        const std::int64_t type = f.U32(at);
        const int compression = f.U16(at + 4);
        const std::int64_t headerBytes = f.U16(at + 6), dataBytes = f.U32(at + 8);
        if (type < 0xE31D0000 || type > 0xE31D0003) return Broken(kind, "an unknown record type" + At(at));
        if (compression != 0x9E90 && compression != 0x3E5A) return Broken(kind, "an unknown compression" + At(at));
        if (headerBytes < 16 || !f.Has(at + headerBytes, dataBytes))
            return Broken(kind, "a record runs past the end" + At(at));
        if (type == 0xE31D0001) {
            if (++sectors > std::int64_t{kMostTracks} * kMostSectorsPerTrack) return Broken(kind, "too many sectors");
            ContainerSector sector;
            sector.head = f.U8(at + 12);
            sector.id = f.U8(at + 13);
            sector.cylinder = f.U16(at + 14);
            if (sector.head > 1 || sector.cylinder > kMostCylinders)
                return Broken(kind, "a sector out of range" + At(at));
            const bool compressed = compression == 0x3E5A;
            if (compressed && dataBytes != 3)
                return Broken(kind, "a compressed sector is not a count and a byte" + At(at));
            sector.bytes =
                compressed ? f.U16(at + headerBytes) : static_cast<int>(std::min<std::int64_t>(dataBytes, 1 << 16));
            if (sector.bytes < 128 || sector.bytes > (128 << kLargestSizeCode) ||
                (sector.bytes & (sector.bytes - 1)) != 0)
                return Broken(kind, "a sector size that is not 128 to 8192 bytes" + At(at));
            ContainerTrack& track = tracks[{sector.cylinder, sector.head}];
            track.cylinder = sector.cylinder;
            track.head = sector.head;
            track.sectors.push_back(sector);
        }
        at += headerBytes + dataBytes;
    }
    if (tracks.empty()) return Broken(kind, "no sectors");
    for (auto& [place, track] : tracks) layout.tracks.push_back(std::move(track));
    CountCylindersAndHeads(layout);
    return layout;
}

}  // namespace

std::optional<ContainerKind> ContainerSignature(std::span<const std::uint8_t> firstBytes, bool namedCfi) {
    const FileBytes f(firstBytes);
    if (f.Starts(0, "MV - CPC")) return ContainerKind::CpcDsk;
    if (f.Starts(0, "EXTENDED CPC DSK")) return ContainerKind::ExtendedCpcDsk;
    if (f.Starts(0, "IMD ")) return ContainerKind::ImageDisk;
    if (f.Starts(0, "TD") || f.Starts(0, "td")) return ContainerKind::Teledisk;
    if (f.Starts(0, "CQ\x14")) return ContainerKind::CopyQm;
    if (f.Starts(0, std::string_view("LBS\x01"
                                     "DSK\x02",
                                     8)))
        return ContainerKind::Ldbs;
    if (f.Starts(0, "<CPM_Disk>")) return ContainerKind::Ydsk;
    if (f.Starts(0, std::string_view("ACT Apricot disk image\x1a\x04", 24))) return ContainerKind::Apridisk;
    if (namedCfi && f.size() >= 2) return ContainerKind::Cfi;
    return std::nullopt;
}

namespace {

Result<ContainerLayout> CheckKind(ContainerKind kind, const FileBytes& f) {
    switch (kind) {
        case ContainerKind::CpcDsk:
        case ContainerKind::ExtendedCpcDsk:
            return CheckCpcDsk(kind, f);
        case ContainerKind::ImageDisk:
            return CheckImageDisk(f);
        case ContainerKind::Teledisk:
            return CheckTeledisk(f);
        case ContainerKind::CopyQm:
            return CheckCopyQm(f);
        case ContainerKind::Cfi:
            return CheckCfi(f);
        case ContainerKind::Ldbs:
            return CheckLdbs(f);
        case ContainerKind::Ydsk:
            return CheckYdsk(f);
        case ContainerKind::Apridisk:
            return CheckApridisk(f);
        case ContainerKind::Myz80:
            return CheckMyz80(f.size());
        case ContainerKind::Simh:
            return CheckSimh(f.size());
        case ContainerKind::Jv3:
            return CheckJv3(f.bytes());
    }
    return Broken(kind, "an unknown kind");
}

}  // namespace

Result<ContainerLayout> CheckContainer(ContainerKind kind, std::span<const std::uint8_t> bytes) {
    const FileBytes f(bytes);
    if (f.size() > kLargestContainerBytes) return Broken(kind, "larger than any floppy disk's container");
    auto layout = CheckKind(kind, f);
    if (layout && layout->tracks.empty() && layout->diskBytes == 0) return Broken(kind, "no tracks");
    return layout;
}

}  // namespace morvane
