#include "core/containers/raw_like_check.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace morvane {

namespace {

Result<ContainerLayout> Refused(ContainerKind kind, const std::string& why) {
    return Result<ContainerLayout>::Fail("not a sound " + ContainerKindName(kind) + " file: " + why);
}

constexpr std::int64_t kMyz80HeaderBytes = 256;
constexpr std::int64_t kMyz80TrackBytes = 128 * 1024;
constexpr int kMyz80Tracks = 64;

// AltairZ80's CP/M disk has 254 tracks, the MITS 8" disk 77.
constexpr int kSimhTracks = 254, kSimhMitsTracks = 77, kSimhSectors = 32;
constexpr std::int64_t kSimhSectorBytes = 137;  // 3 bytes before the 128 of data, 6 after
constexpr std::int64_t kSimhDataOffset = 3;
constexpr std::int64_t SimhTrackBytes() { return kSimhSectors * kSimhSectorBytes; }

constexpr std::int64_t kJv3Entries = 2901;
constexpr std::int64_t kJv3TableBytes = kJv3Entries * 3 + 1;  // and the write-protect byte
static_assert(kJv3TableBytes == static_cast<std::int64_t>(kRawLikeShapeBytes));
constexpr int kJv3Free = 0xFF;

// A fixed geometry told whole, every sector numbered from `first`.
ContainerLayout Fixed(ContainerKind kind, int cylinders, int heads, int sectors, int sectorBytes, int first) {
    ContainerLayout layout;
    layout.kind = kind;
    layout.cylinders = cylinders;
    layout.heads = heads;
    layout.sectorsPerTrack = sectors;
    layout.sectorBytes = sectorBytes;
    layout.firstSector = first;
    layout.diskBytes = std::int64_t{cylinders} * heads * sectors * sectorBytes;
    return layout;
}

}  // namespace

std::optional<ContainerKind> KindByShape(std::span<const std::uint8_t> start, std::int64_t fileBytes) {
    if (FitsSimhShape(fileBytes)) return ContainerKind::Simh;
    if (CheckMyz80(fileBytes)) return ContainerKind::Myz80;
    if (CheckJv3Table(start, fileBytes)) return ContainerKind::Jv3;
    return std::nullopt;
}

Result<ContainerLayout> CheckMyz80(std::int64_t fileBytes) {
    const ContainerKind kind = ContainerKind::Myz80;
    const std::int64_t tracks = (fileBytes - kMyz80HeaderBytes) / kMyz80TrackBytes;
    if (fileBytes < kMyz80HeaderBytes + kMyz80TrackBytes || (fileBytes - kMyz80HeaderBytes) % kMyz80TrackBytes != 0 ||
        tracks > kMyz80Tracks)
        return Refused(kind, "its length is not a 256-byte header and whole tracks of 128 KB, at most 64");
    // The drive is always 64 tracks: the tracks the file does not hold are read as missing.
    return Fixed(kind, kMyz80Tracks, 1, 128, 1024, 0);
}

int SimhTracks(std::int64_t fileBytes) {
    // A track is held when its last sector's data is: libdsk writes the last trailer 2 bytes short.
    const std::int64_t lastData = (kSimhSectors - 1) * kSimhSectorBytes + kSimhDataOffset + 128;
    if (fileBytes < lastData) return 0;
    return static_cast<int>((fileBytes - lastData) / SimhTrackBytes() + 1);
}

Result<ContainerLayout> CheckSimh(std::int64_t fileBytes) {
    const ContainerKind kind = ContainerKind::Simh;
    const int tracks = SimhTracks(fileBytes);
    // Bytes after the last whole track are no sector of the disk: they are left alone.
    if (tracks < 1 || tracks > kSimhTracks)
        return Refused(kind, "its length is not that of whole 137-byte sectors, 32 to a track, 1 to 254 tracks");
    return Fixed(kind, tracks, 1, kSimhSectors, 128, 0);
}

bool FitsSimhShape(std::int64_t fileBytes) {
    const int tracks = SimhTracks(fileBytes);
    if (tracks != kSimhMitsTracks && tracks != kSimhTracks) return false;
    // Whole sectors, the last trailer cut short, or a part of a sector after them; never a track more.
    return fileBytes - tracks * SimhTrackBytes() < kSimhSectorBytes;
}

Bytes SimhDisk(std::span<const std::uint8_t> file, int tracks) {
    Bytes disk;
    disk.reserve(static_cast<std::size_t>(tracks) * kSimhSectors * 128);
    for (std::int64_t s = 0; s < std::int64_t{tracks} * kSimhSectors; ++s) {
        const auto data = file.begin() + static_cast<std::ptrdiff_t>(s * kSimhSectorBytes + kSimhDataOffset);
        disk.insert(disk.end(), data, data + 128);
    }
    return disk;
}

Result<ContainerLayout> CheckJv3(std::span<const std::uint8_t> f) {
    return CheckJv3Table(f.first(std::min(f.size(), kRawLikeShapeBytes)), static_cast<std::int64_t>(f.size()));
}

Result<ContainerLayout> CheckJv3Table(std::span<const std::uint8_t> f, std::int64_t size) {
    const ContainerKind kind = ContainerKind::Jv3;
    if (size < kJv3TableBytes || static_cast<std::int64_t>(f.size()) < kJv3TableBytes)
        return Refused(kind, "the sector table is cut off");
    ContainerLayout layout;
    layout.kind = kind;
    std::map<std::pair<int, int>, ContainerTrack> tracks;
    std::int64_t data = kJv3TableBytes;
    for (std::int64_t e = 0; e < kJv3Entries; ++e) {
        const int track = f[static_cast<std::size_t>(3 * e)], sector = f[static_cast<std::size_t>(3 * e + 1)];
        const int flags = f[static_cast<std::size_t>(3 * e + 2)];
        if (track == kJv3Free) continue;  // a free entry holds no data
        // Size codes of a sector in use: 0 256, 1 128, 2 1,024, 3 512 bytes.
        static constexpr int kBytes[4] = {256, 128, 1024, 512};
        const int bytes = kBytes[flags & 0x03];
        const int head = (flags & 0x10) ? 1 : 0;
        if (data + bytes > size) return Refused(kind, "sector " + std::to_string(e) + " runs past the end of the file");
        data += bytes;
        ContainerTrack& t = tracks[{track, head}];
        t.cylinder = track;
        t.head = head;
        if (t.sectors.size() >= 255) return Refused(kind, "more than 255 sectors on one track");
        // 0x08: a CRC error; the sector's bytes are held, but doubtful.
        t.sectors.push_back({track, head, sector, bytes, (flags & 0x08) ? SectorData::DataError : SectorData::Sound});
    }
    if (tracks.empty()) return Refused(kind, "the sector table lists no sectors");
    // A second table after the sectors is not read: its sectors would be lost unseen.
    if (data != size) return Refused(kind, "more bytes follow the sectors the table lists");
    for (auto& [place, track] : tracks) layout.tracks.push_back(std::move(track));
    for (const ContainerTrack& t : layout.tracks) {
        layout.cylinders = std::max(layout.cylinders, t.cylinder + 1);
        layout.heads = std::max(layout.heads, t.head + 1);
    }
    return layout;
}

}  // namespace morvane
