/*
 * Finds where each track record lies in an ImageDisk or CPC DSK file, so a writer's copy can be
 * checked against the original and mode bytes put back. ImageDiskTrackRecords walks each track's
 * fixed bytes, tables and sector records after the comment. CpcDskTrackRecords steps through track
 * blocks by the sizes the disk header gives. FindTrackRecord pairs tracks by cylinder and head,
 * which PutBackImageDiskModes and KeepsTrackRecords both rely on after parsing two files.
 */
#include "core/containers/track_records.h"

#include <algorithm>

namespace morvane {

std::vector<TrackRecord> ImageDiskTrackRecords(std::span<const std::uint8_t> file) {
    std::vector<TrackRecord> tracks;
    // Records start after the first 0x1A byte; a file without one yields no records.
    const auto end = std::find(file.begin(), file.end(), std::uint8_t{0x1A});
    if (end == file.end()) return tracks;
    std::size_t at = static_cast<std::size_t>(end - file.begin()) + 1;
    const auto u8 = [&](std::size_t k) { return static_cast<std::size_t>(file[k]); };
    // Each record needs its 5 fixed bytes: mode, cylinder, head byte, sector count and size code.
    while (at + 5 <= file.size()) {
        const std::size_t count = u8(at + 3), sizeCode = u8(at + 4), headByte = u8(at + 2);
        // Sector numbers, then the cylinder and head maps where the head byte's flags say, then a
        // table of sizes where the size code is 0xFF.
        std::size_t next = at + 5 + count + ((headByte & 0x80) ? count : 0) + ((headByte & 0x40) ? count : 0);
        const std::size_t sizes = next;
        if (sizeCode == 0xFF) next += 2 * count;
        if (next > file.size()) break;
        const std::size_t header = next - at;
        bool whole = true;
        for (std::size_t s = 0; s < count && whole; ++s) {
            // A sector record needs at least its type byte; with none left the track is cut off.
            if (next >= file.size()) {
                whole = false;
                break;
            }
            // Example: size code 2 gives 128 << 2 = 512 bytes, and codes 7 to 0xFE are held at 128
            // << 6 = 8192. Code 0xFF reads each sector's size low byte first from the size table.
            const std::size_t bytes = sizeCode == 0xFF ? u8(sizes + 2 * s) | u8(sizes + 2 * s + 1) << 8
                                                       : std::size_t{128} << std::min<std::size_t>(sizeCode, 6);
            // 0: no data; odd: the sector's bytes; even: one byte repeated over the sector.
            const std::size_t type = u8(next);
            // Type 0 takes 1 byte, an odd type 1 + bytes, and an even nonzero type 2: the type and
            // the repeated byte.
            next += 1 + (type == 0 ? 0 : type % 2 == 1 ? bytes : 1);
            whole = next <= file.size();
        }
        if (!whole) break;
        // The head is the head byte's low four bits; the map flags in its high bits are not kept.
        tracks.push_back({static_cast<int>(u8(at + 1)), static_cast<int>(headByte & 0x0F), at, next - at, header});
        at = next;
    }
    return tracks;
}

const TrackRecord* FindTrackRecord(const std::vector<TrackRecord>& tracks, int cylinder, int head) {
    const auto found = std::find_if(tracks.begin(), tracks.end(),
                                    [&](const TrackRecord& t) { return t.cylinder == cylinder && t.head == head; });
    // The first match wins; the pointer is into tracks and is valid only while that vector is
    // unchanged.
    return found == tracks.end() ? nullptr : &*found;
}

void PutBackImageDiskModes(std::span<const std::uint8_t> original, std::span<std::uint8_t> written) {
    const std::vector<TrackRecord> was = ImageDiskTrackRecords(original);
    // Only each track's first byte is copied, and only for tracks the original also has; tracks
    // new in written keep their mode.
    for (const TrackRecord& track : ImageDiskTrackRecords(written))
        if (const TrackRecord* before = FindTrackRecord(was, track.cylinder, track.head))
            written[track.offset] = original[before->offset];
}

std::vector<TrackRecord> CpcDskTrackRecords(ContainerKind kind, std::span<const std::uint8_t> file) {
    std::vector<TrackRecord> tracks;
    if (file.size() < 0x100) return tracks;
    // The count is the header's tracks (0x30) times sides (0x31); track blocks begin at 0x100.
    const std::size_t count = std::size_t{file[0x30]} * file[0x31];
    std::size_t at = 0x100;
    for (std::size_t k = 0; k < count; ++k) {
        // A DSK file's tracks are all of the size its header gives; an Extended one lists each (in
        // 256-byte units, 0 for a track not recorded).
        const std::size_t length = kind == ContainerKind::ExtendedCpcDsk
                                       ? (0x34 + k < 0x100 ? std::size_t{file[0x34 + k]} << 8 : 0)
                                       : std::size_t{file[0x32]} | std::size_t{file[0x33]} << 8;
        // An unrecorded track takes no bytes, so at stays put for the next one.
        if (length == 0) continue;
        if (length < 0x100 || at + length > file.size()) break;
        // Cylinder and head come from bytes 0x10 and 0x11 of the Track-Info block, and the whole
        // 0x100-byte block counts as header.
        tracks.push_back({file[at + 0x10], file[at + 0x11], at, length, 0x100});
        at += length;
    }
    return tracks;
}

bool KeepsTrackRecords(ContainerKind kind, std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
                       const std::vector<std::pair<int, int>>& touched) {
    const auto records = [kind](std::span<const std::uint8_t> file) {
        return kind == ContainerKind::ImageDisk ? ImageDiskTrackRecords(file) : CpcDskTrackRecords(kind, file);
    };
    if (kind != ContainerKind::ImageDisk && kind != ContainerKind::CpcDsk && kind != ContainerKind::ExtendedCpcDsk)
        return true;
    const std::vector<TrackRecord> is = records(after);
    for (const TrackRecord& was : records(before)) {
        const TrackRecord* now = FindTrackRecord(is, was.cylinder, was.head);
        // A track of before missing from after fails the check; tracks only after has are not
        // looked at.
        if (!now) return false;
        const bool changed =
            std::find(touched.begin(), touched.end(), std::pair(was.cylinder, was.head)) != touched.end();
        // A touched track compares only its header, so its sector bytes may differ; any other
        // compares its whole length.
        const std::size_t compared = changed ? was.headerLength : was.length;
        // Lengths must match first, so the compared bytes from now->offset lie within a record
        // parsed from after.
        if ((changed ? now->headerLength : now->length) != compared ||
            !std::equal(before.begin() + static_cast<std::ptrdiff_t>(was.offset),
                        before.begin() + static_cast<std::ptrdiff_t>(was.offset + compared),
                        after.begin() + static_cast<std::ptrdiff_t>(now->offset)))
            return false;
    }
    return true;
}

}  // namespace morvane
