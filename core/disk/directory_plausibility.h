#pragma once
// How much a directory read with a disk type and a skew looks like a CP/M directory. A sector stored
// at another skew, or a type that is not the image's, puts data sectors and misread fields where the
// directory should be; a plain reading of the entries tells those from a real directory.
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/disk/addressing.h"
#include "core/platform/record_file.h"

namespace morvane {

struct DirectoryScore {
    bool addressable = false;  // false: the type cannot address a directory (SPT, DRM, DSM, BSH out of range)
    int score = 0;             // 0..100: the share of entries in use that read as sound file entries
    int soundEntries = 0;      // file entries of user 0..15 that pass every check
    int unsoundEntries = 0;    // anything else in use: bad user byte, name, EX, RC, S2, block pointers
    int files = 0;             // distinct user number and name among the sound entries
    bool operator==(const DirectoryScore&) const = default;
};

// Whether the values leave a directory the scorer can read: SPT 1..65535, BSH 0..23, OFF, DSM and DRM
// 0..65535.
bool CanScoreDirectory(const DiskParameters& p);
// Whether every skew of the values can be scored too: CanScoreDirectory, and SPT up to 256 (the
// viewing skew's tables serve no more sectors).
bool CanScoreEverySkew(const DiskParameters& p);

// The DRM+1 entries in logical order, as 32-byte groups; bytes missing at the end read as 0xE5.
// A pure function of the bytes and the values: any bytes and any values give an answer.
DirectoryScore ScoreDirectoryBytes(std::span<const std::uint8_t> directory, const DiskParameters& p);

// The directory of an image read through a record mapping (as the open disk holds it). Records
// beyond the end of the image read as 0xE5.
DirectoryScore ScoreDirectory(RecordFile& image, const DiskParameters& p, const RecordMapping& mapping);
// The directory's records as ScoreDirectory reads them, in logical order (the values must pass
// CanScoreDirectory and the mapping have a record per track): layouts that read the same bytes with
// the same values score alike.
Bytes DirectoryBytes(RecordFile& image, const DiskParameters& p, const RecordMapping& mapping);

// The directory read at every skew 0..SPT-1 (element k: skew k); empty when the type cannot be scored.
// The tracks that hold the directory are read once.
std::vector<DirectoryScore> ScoreEverySkew(RecordFile& image, const DiskParameters& p);

// No reading of the directory at any skew has more sound entries than this: the entries of the
// tracks that hold the directory that are sound on their own.
int MostSoundEntries(RecordFile& image, const DiskParameters& p);

// How readings rank: by score, then by sound entries, then by fewer unsound entries. Readings that
// rank alike cannot be told apart by the directory.
std::strong_ordering CompareReadings(const DirectoryScore& a, const DirectoryScore& b);
inline bool ReadsBetter(const DirectoryScore& a, const DirectoryScore& b) { return CompareReadings(a, b) > 0; }
inline bool ReadsAlike(const DirectoryScore& a, const DirectoryScore& b) { return CompareReadings(a, b) == 0; }
// Some entry is in use: a file entry, sound or not.
inline bool HasEntriesInUse(const DirectoryScore& s) { return s.soundEntries + s.unsoundEntries > 0; }

// a reads clearly better than b: at least 10 points more with b showing two or more unsound entries,
// or no fewer points and more sound entries with no more unsound ones.
bool ReadsClearlyBetter(const DirectoryScore& a, const DirectoryScore& b);

// Clearly not a CP/M directory: a score below 50 with at least one record's worth (4) of unsound entries.
bool ReadsImplausibly(const DirectoryScore& s);

// The one skew that reads best and clearly better than `current`: none when no skew does, or when
// skews with different tables read equally best (skews with the same table count once; the lowest is
// given).
std::optional<int> BetterSkew(std::span<const DirectoryScore> everySkew, const DirectoryScore& current,
                              std::int32_t spt);

// The skew the directory reads best at: BetterSkew than skew 0, else 0.
int BestSkew(std::span<const DirectoryScore> everySkew, std::int32_t spt);

}  // namespace morvane
