#pragma once
// Where each track record of a container file lies (ImageDisk, CPC DSK and Extended CPC DSK), so that
// what a writer changed in it can be put back and compared track by track.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/containers/container_kind.h"

namespace morvane {

// One track record at `offset`, `length` bytes in all: its header, then its sectors' bytes. An
// ImageDisk track's first byte is its mode.
struct TrackRecord {
    int cylinder = 0, head = 0;
    std::size_t offset = 0, length = 0;
    std::size_t headerLength = 0;  // the bytes before the sectors' (ImageDisk: mode to the last table)
};

// Every track record of an ImageDisk file in file order; the records up to the first that does not
// lie whole inside the file (a file the container check passed has none such).
std::vector<TrackRecord> ImageDiskTrackRecords(std::span<const std::uint8_t> file);

// The record of the track at `cylinder` and `head`; null when the file has none.
const TrackRecord* FindTrackRecord(const std::vector<TrackRecord>& tracks, int cylinder, int head);

// Puts each track's mode byte of `original` back over the track at the same cylinder and head of
// `written` (a writer's copy of it), where the writer picked another.
void PutBackImageDiskModes(std::span<const std::uint8_t> original, std::span<std::uint8_t> written);

// Every track record of a CPC DSK or Extended CPC DSK file in file order (its Track-Info block, 256
// bytes, is the header); the records up to the first that does not lie whole inside the file.
std::vector<TrackRecord> CpcDskTrackRecords(ContainerKind kind, std::span<const std::uint8_t> file);

// Whether `after` holds every track record of `before` (a container of `kind`) whose cylinder and head
// are not `touched` byte for byte, and the header (an ImageDisk track's mode, sector IDs, maps and
// sizes; a DSK track's Track-Info block, gaps, filler and status bytes) of every one that is. True for
// a kind whose tracks are not told apart here.
bool KeepsTrackRecords(ContainerKind kind, std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
                       const std::vector<std::pair<int, int>>& touched);

// ImageDisk's track modes: the data rate and FM or MFM a track was recorded at.
enum class ImageDiskMode : std::uint8_t {
    Fm500 = 0,
    Fm300 = 1,
    Fm250 = 2,
    Mfm500 = 3,
    Mfm300 = 4,
    Mfm250 = 5,
};

}  // namespace morvane
