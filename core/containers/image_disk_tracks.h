#pragma once
// Where each track record of an ImageDisk file lies, so that what a writer changed in it can be put
// back and compared track by track.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace morvane {

// One track record: the mode byte at `offset` (its first byte), then its header, sector tables and
// sector records, `length` bytes in all.
struct ImageDiskTrackRecord {
    int cylinder = 0, head = 0;
    std::size_t offset = 0, length = 0;
    std::size_t headerLength = 0;  // the mode byte to the last sector table, before the sector records
};

// Every track record of an ImageDisk file in file order; the records up to the first that does not
// lie whole inside the file (a file the container check passed has none such).
std::vector<ImageDiskTrackRecord> ImageDiskTrackRecords(std::span<const std::uint8_t> file);

// The record of the track at `cylinder` and `head`; null when the file has none.
const ImageDiskTrackRecord* FindImageDiskTrack(const std::vector<ImageDiskTrackRecord>& tracks, int cylinder,
                                               int head);

// Puts each track's mode byte of `original` back over the track at the same cylinder and head of
// `written` (a writer's copy of it), where the writer picked another.
void PutBackImageDiskModes(std::span<const std::uint8_t> original, std::span<std::uint8_t> written);

// Whether `after` holds every track record of `before` whose cylinder and head are not `touched`
// byte for byte, and the header (mode, sector IDs, maps and sizes) of every one that is.
bool KeepsImageDiskTracks(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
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
