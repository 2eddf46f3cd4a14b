#include "core/disk/directory_plausibility.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "core/disk/directory_entry.h"

namespace morvane {

namespace {

constexpr std::size_t kEntryBytes = 32;
constexpr std::int64_t kEntriesPerRecord = kRecordBytes / kEntryBytes;
// CP/M 3's disk label (0x20) and time stamps (0x21) are in use but no file entries, and no sign of a
// misread directory either. Password entries (16..31) are not taken as such: 0x1A, the padding of
// every text file's last record, falls among them.
constexpr std::uint8_t kFirstNonFileEntry = 16;
constexpr std::uint8_t kLabel = 0x20;
constexpr std::uint8_t kTimeStamps = 0x21;
constexpr int kClearMargin = 10;       // points
constexpr int kImplausibleScore = 50;  // points

std::int64_t DirectoryRecords(const DiskParameters& p) {
    return (std::int64_t{p.DRM} + kEntriesPerRecord) / kEntriesPerRecord;
}

// The reading's order: more points, then more sound entries, then fewer unsound ones.

std::int64_t DirectoryTracks(const DiskParameters& p) { return (DirectoryRecords(p) + p.SPT - 1) / p.SPT; }

// What an entry's bytes say on their own, wherever a reading places the entry. A Sound entry is
// sound in a reading unless an entry met before it holds one of its blocks or the same extent.
enum class Verdict : std::uint8_t { Unused, Unsound, Sound };

// The values of a type that judging an entry needs.
struct EntryRules {
    explicit EntryRules(const DiskParameters& p)
        : dsm(p.DSM),
          widePointers(p.DSM > 255),
          slots(widePointers ? 8 : 16),
          blockRecords(std::int64_t{1} << p.BSH),
          // The extent mask the geometry gives (an entry spans slots x blockRecords records), not the
          // type's EXM: a wrong EXM in a catalogue line must not make sound entries look unsound.
          extentMask(std::max<std::int64_t>(1, slots * blockRecords / 128) - 1),
          dirBlocks(std::clamp<std::int64_t>(p.dirBlocks, 0, std::int64_t{p.DSM} + 1)) {}
    std::int32_t dsm;
    bool widePointers;
    std::int64_t slots, blockRecords, extentMask, dirBlocks;
};

// Judges the 32 bytes at e; the blocks of a Sound entry are left in blocks[0..count).
Verdict JudgeEntry(const std::uint8_t* e, const EntryRules& rules, std::array<std::int32_t, 16>& blocks,
                   std::size_t& count) {
    count = 0;
    const std::uint8_t user = e[0];
    if (user == kFreeEntry || user == kLabel || user == kTimeStamps) return Verdict::Unused;
    if (user >= kFirstNonFileEntry) return Verdict::Unsound;
    if (!IsSoundNameField(e + 1)) return Verdict::Unsound;
    const std::uint8_t ex = e[12], s2 = e[14], rc = e[15];
    if (ex > 31 || s2 > 63 || rc > 128) return Verdict::Unsound;
    for (std::int64_t k = 0; k < rules.slots; ++k) {
        const std::int32_t b = rules.widePointers ? e[16 + 2 * k] | (e[17 + 2 * k] << 8) : e[16 + k];
        if (b == 0) continue;
        // Inside the disk and outside the directory, and not twice in the entry.
        if (b < rules.dirBlocks || b > rules.dsm ||
            std::find(blocks.begin(), blocks.begin() + count, b) != blocks.begin() + count)
            return Verdict::Unsound;
        blocks[count++] = b;
    }
    // No more blocks than the entry's records fill (an empty file may hold one).
    const std::int64_t records = (ex & rules.extentMask) * 128 + rc;
    const std::int64_t needed = (records + rules.blockRecords - 1) / rules.blockRecords;
    return static_cast<std::int64_t>(count) <= std::max<std::int64_t>(needed, 1) ? Verdict::Sound : Verdict::Unsound;
}

// The user number and the name with its attribute bits cleared.
std::array<std::uint8_t, 12> FileOf(const std::uint8_t* e) {
    std::array<std::uint8_t, 12> file;
    file[0] = e[0];
    for (std::size_t k = 1; k < 12; ++k) file[k] = e[k] & 0x7F;
    return file;
}
int ExtentOf(const std::uint8_t* e) { return e[14] * 32 + e[12]; }  // S2 counts modules of 32 extents

// Every entry of the tracks that hold the directory, judged once for all skews.
struct HeldEntry {
    Verdict verdict = Verdict::Unused;
    std::uint8_t blockCount = 0;
    std::uint32_t firstBlock = 0;  // into HeldEntries::blocks
    std::uint32_t extent = 0;      // entries of the same user, name and extent share this number
    std::uint32_t file = 0;        // entries of the same user and name share this number
    // Sound, and sharing no block and no extent with another sound entry: the order entries are met in
    // cannot make it unsound, so a skew needs no marks for it.
    bool alone = false;
};
struct HeldEntries {
    std::vector<HeldEntry> entries;
    std::vector<std::uint8_t> recordInUse;  // 1: a record with an entry other than Unused
    std::vector<std::int32_t> blocks;
    std::size_t extents = 0, files = 0;  // how many numbers were given
};

HeldEntries JudgeHeldEntries(std::span<const std::uint8_t> held, const DiskParameters& p) {
    const EntryRules rules(p);
    HeldEntries judged;
    judged.entries.resize(held.size() / kEntryBytes);
    judged.recordInUse.assign(held.size() / kRecordBytes, 0);
    std::vector<std::uint32_t> sound;
    std::array<std::int32_t, 16> blocks{};
    for (std::size_t j = 0; j < judged.entries.size(); ++j) {
        std::size_t count = 0;
        HeldEntry& e = judged.entries[j];
        e.verdict = JudgeEntry(held.data() + j * kEntryBytes, rules, blocks, count);
        if (e.verdict != Verdict::Unused) judged.recordInUse[j / kEntriesPerRecord] = 1;
        if (e.verdict != Verdict::Sound) continue;
        e.firstBlock = static_cast<std::uint32_t>(judged.blocks.size());
        e.blockCount = static_cast<std::uint8_t>(count);
        judged.blocks.insert(judged.blocks.end(), blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(count));
        sound.push_back(static_cast<std::uint32_t>(j));
    }
    // Sound entries ordered by file and extent, so equal ones get one number.
    const auto at = [&](std::uint32_t j) { return held.data() + std::size_t{j} * kEntryBytes; };
    std::sort(sound.begin(), sound.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::make_pair(FileOf(at(a)), ExtentOf(at(a))) < std::make_pair(FileOf(at(b)), ExtentOf(at(b)));
    });
    for (std::size_t k = 0; k < sound.size(); ++k) {
        const bool sameFile = k > 0 && FileOf(at(sound[k])) == FileOf(at(sound[k - 1]));
        const bool sameExtent = sameFile && ExtentOf(at(sound[k])) == ExtentOf(at(sound[k - 1]));
        if (!sameFile) ++judged.files;
        if (!sameExtent) ++judged.extents;
        judged.entries[sound[k]].file = static_cast<std::uint32_t>(judged.files - 1);
        judged.entries[sound[k]].extent = static_cast<std::uint32_t>(judged.extents - 1);
    }
    std::vector<std::uint8_t> blockHolders(static_cast<std::size_t>(p.DSM) + 1, 0);
    std::vector<std::uint8_t> extentHolders(judged.extents, 0);
    const auto blocksOf = [&](const HeldEntry& e) {
        return std::span<const std::int32_t>(judged.blocks).subspan(e.firstBlock, e.blockCount);
    };
    const auto count = [](std::uint8_t& holders) { holders = holders == 0 ? 1 : 2; };
    for (const std::uint32_t j : sound) {
        const HeldEntry& e = judged.entries[j];
        for (const std::int32_t b : blocksOf(e)) count(blockHolders[static_cast<std::size_t>(b)]);
        count(extentHolders[e.extent]);
    }
    for (const std::uint32_t j : sound) {
        HeldEntry& e = judged.entries[j];
        const auto blocks = blocksOf(e);
        e.alone = extentHolders[e.extent] == 1 &&
                  std::all_of(blocks.begin(), blocks.end(), [&](std::int32_t b) { return blockHolders[static_cast<std::size_t>(b)] == 1; });
    }
    return judged;
}

SkewTable TableOfSkew(std::int32_t spt, std::int32_t skew) {
    SkewTable table{};
    BuildSkewTable(table, spt, skew);
    return table;
}

}  // namespace

bool CanScoreEverySkew(const DiskParameters& p) { return CanScoreDirectory(p) && p.SPT <= 256; }

bool CanScoreDirectory(const DiskParameters& p) {
    return p.SPT >= 1 && p.SPT <= 65535 && p.BSH >= 0 && p.BSH <= 23 && p.OFF >= 0 && p.OFF <= 65535 && p.DSM >= 0 &&
           p.DSM <= 65535 && p.DRM >= 0 && p.DRM <= 65535;
}

DirectoryScore ScoreDirectoryBytes(std::span<const std::uint8_t> directory, const DiskParameters& p) {
    if (!CanScoreDirectory(p)) return {};
    const EntryRules rules(p);
    std::vector<bool> claimed(static_cast<std::size_t>(p.DSM) + 1, false);

    // The user number and name (attribute bits cleared) in `file` and the first four bytes of `rest`,
    // the extent below them: two integers compare as the twelve bytes and the extent would.
    struct Sound {
        std::uint64_t file;
        std::uint64_t rest;
        bool SameFile(const Sound& o) const { return file == o.file && rest >> 32 == o.rest >> 32; }
        bool operator<(const Sound& o) const { return file != o.file ? file < o.file : rest < o.rest; }
    };
    const auto soundOf = [](const std::uint8_t* e) {
        const std::array<std::uint8_t, 12> name = FileOf(e);
        std::uint64_t file = 0, rest = 0;
        for (std::size_t k = 0; k < 8; ++k) file = file << 8 | name[k];
        for (std::size_t k = 8; k < 12; ++k) rest = rest << 8 | name[k];
        return Sound{file, rest << 32 | static_cast<std::uint32_t>(ExtentOf(e))};
    };
    std::vector<Sound> sound;
    DirectoryScore result{true, 100, 0, 0, 0};
    std::array<std::int32_t, 16> blocks{};

    for (std::int64_t de = 0; de <= p.DRM; ++de) {
        std::array<std::uint8_t, kEntryBytes> e;
        e.fill(kFreeEntry);
        const std::size_t from = static_cast<std::size_t>(de) * kEntryBytes;
        if (from < directory.size())
            std::memcpy(e.data(), directory.data() + from, std::min(kEntryBytes, directory.size() - from));

        std::size_t count = 0;
        const Verdict verdict = JudgeEntry(e.data(), rules, blocks, count);
        if (verdict == Verdict::Unused) continue;
        // A block held by a sound entry before this one makes this one unsound.
        if (verdict == Verdict::Unsound ||
            std::any_of(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(count),
                        [&](std::int32_t b) { return claimed[static_cast<std::size_t>(b)]; })) {
            ++result.unsoundEntries;
            continue;
        }
        for (std::size_t k = 0; k < count; ++k) claimed[static_cast<std::size_t>(blocks[k])] = true;
        sound.push_back(soundOf(e.data()));
    }

    // An extent of a file stands in one entry only; a second one is unsound.
    std::sort(sound.begin(), sound.end());
    for (std::size_t k = 0; k < sound.size(); ++k) {
        const bool sameFile = k > 0 && sound[k].SameFile(sound[k - 1]);
        if (sameFile && sound[k].rest == sound[k - 1].rest) {
            ++result.unsoundEntries;
            continue;
        }
        ++result.soundEntries;
        if (!sameFile) ++result.files;
    }
    const int inUse = result.soundEntries + result.unsoundEntries;
    if (inUse > 0) result.score = 100 * result.soundEntries / inUse;
    return result;
}

DirectoryScore ScoreDirectory(RecordFile& image, const DiskParameters& p, const RecordMapping& mapping) {
    if (!CanScoreDirectory(p) || mapping.recordsPerTrack < 1) return {};
    return ScoreDirectoryBytes(DirectoryBytes(image, p, mapping), p);
}

Bytes DirectoryBytes(RecordFile& image, const DiskParameters& p, const RecordMapping& mapping) {
    const std::int64_t records = DirectoryRecords(p);
    if (mapping.KeepsOrder()) {  // one run of the file
        Bytes directory(static_cast<std::size_t>(records * kRecordBytes));
        image.ReadRecordsInto(mapping.RecordOf(0), records, directory.data());
        return directory;
    }
    const std::int64_t perTrack = mapping.recordsPerTrack;
    // The tracks that hold the directory in one read; a table entry pointing past them (none does for
    // a skew below SPT) reads its record alone.
    const std::int64_t firstTrack = mapping.bootRecords / perTrack;
    const std::int64_t firstHeld = mapping.headerRecords + firstTrack * perTrack + 1;
    const std::int64_t tracks = (mapping.bootRecords + records + perTrack - 1) / perTrack - firstTrack;
    const Bytes held = image.ReadRecords(firstHeld, tracks * perTrack);
    const std::int64_t heldRecords = static_cast<std::int64_t>(held.size()) / kRecordBytes;
    Bytes directory(static_cast<std::size_t>(records * kRecordBytes));
    for (std::int64_t sn = 0; sn < records; ++sn) {
        const std::size_t s = static_cast<std::size_t>((mapping.bootRecords + sn) % perTrack) + 1;
        const std::int64_t physical = s < mapping.trackRecord.size() ? mapping.trackRecord[s] : 0;
        // A table entry of 0 (none) reads as a record below 1: 0xE5.
        const std::int64_t n = physical < 1 ? 0 : mapping.RecordOf(sn);
        std::uint8_t* to = directory.data() + sn * kRecordBytes;
        if (n >= firstHeld && n - firstHeld < heldRecords) {
            std::memcpy(to, held.data() + (n - firstHeld) * kRecordBytes, kRecordBytes);
        } else {
            const Record record = image.ReadRecord(n);
            std::memcpy(to, record.data(), kRecordBytes);
        }
    }
    return directory;
}

std::vector<DirectoryScore> ScoreEverySkew(RecordFile& image, const DiskParameters& p) {
    if (!CanScoreEverySkew(p)) return {};
    const Bytes held = image.ReadRecords(std::int64_t{p.OFF} * p.SPT + 1, DirectoryTracks(p) * p.SPT);
    // Each entry of the tracks is judged once; a skew only changes the order the entries are met in,
    // which decides which of two entries holding the same block or extent is the sound one.
    const HeldEntries entries = JudgeHeldEntries(held, p);
    const std::int64_t records = DirectoryRecords(p);
    const std::int64_t heldRecords = static_cast<std::int64_t>(held.size()) / kRecordBytes;
    // Marks of the skew being scored: a block claimed, an extent or a file seen (the skew's number + 1).
    std::vector<std::int32_t> claimedBy(static_cast<std::size_t>(p.DSM) + 1, 0);
    std::vector<std::int32_t> extentSeenBy(entries.extents, 0), fileSeenBy(entries.files, 0);
    std::vector<DirectoryScore> scores;
    scores.reserve(static_cast<std::size_t>(p.SPT));
    for (std::int32_t skew = 0; skew < p.SPT; ++skew) {
        const std::int32_t mark = skew + 1;
        const SkewTable table = TableOfSkew(p.SPT, skew);
        DirectoryScore result{true, 100, 0, 0, 0};
        for (std::int64_t sn = 0, track = 0; sn < records; track += p.SPT) {
            for (std::size_t s = 1; s <= static_cast<std::size_t>(p.SPT) && sn < records; ++s, ++sn) {
                const std::int64_t physical = table[s];
                const std::int64_t at = track + physical - 1;
                // Outside the tracks reads as 0xE5: free entries.
                if (physical < 1 || at >= heldRecords || !entries.recordInUse[static_cast<std::size_t>(at)]) continue;
                for (std::int64_t k = 0; k < kEntriesPerRecord && sn * kEntriesPerRecord + k <= p.DRM; ++k) {
                    const HeldEntry& e = entries.entries[static_cast<std::size_t>(at * kEntriesPerRecord + k)];
                    if (e.verdict == Verdict::Unused) continue;
                    if (e.alone) {
                        ++result.soundEntries;
                        if (std::exchange(fileSeenBy[e.file], mark) != mark) ++result.files;
                        continue;
                    }
                    const auto first = entries.blocks.begin() + e.firstBlock;
                    const auto last = first + e.blockCount;
                    if (e.verdict == Verdict::Unsound || std::any_of(first, last, [&](std::int32_t b) {
                            return claimedBy[static_cast<std::size_t>(b)] == mark;
                        })) {
                        ++result.unsoundEntries;
                        continue;
                    }
                    std::for_each(first, last, [&](std::int32_t b) { claimedBy[static_cast<std::size_t>(b)] = mark; });
                    // An extent of a file stands in one entry only; a second one is unsound.
                    if (std::exchange(extentSeenBy[e.extent], mark) == mark) {
                        ++result.unsoundEntries;
                        continue;
                    }
                    ++result.soundEntries;
                    if (std::exchange(fileSeenBy[e.file], mark) != mark) ++result.files;
                }
            }
        }
        const int inUse = result.soundEntries + result.unsoundEntries;
        if (inUse > 0) result.score = 100 * result.soundEntries / inUse;
        scores.push_back(result);
    }
    return scores;
}

int MostSoundEntries(RecordFile& image, const DiskParameters& p) {
    if (!CanScoreEverySkew(p)) return 0;
    const Bytes held = image.ReadRecords(std::int64_t{p.OFF} * p.SPT + 1, DirectoryTracks(p) * p.SPT);
    const HeldEntries entries = JudgeHeldEntries(held, p);
    return static_cast<int>(std::count_if(entries.entries.begin(), entries.entries.end(),
                                          [](const HeldEntry& e) { return e.verdict == Verdict::Sound; }));
}

std::strong_ordering CompareReadings(const DirectoryScore& a, const DirectoryScore& b) {
    return std::make_tuple(a.score, a.soundEntries, -a.unsoundEntries) <=>
           std::make_tuple(b.score, b.soundEntries, -b.unsoundEntries);
}

bool ReadsClearlyBetter(const DirectoryScore& a, const DirectoryScore& b) {
    if (!a.addressable) return false;
    if (!b.addressable) return true;
    if (a.score >= b.score + kClearMargin && b.unsoundEntries >= 2) return true;
    return a.score >= b.score && a.soundEntries > b.soundEntries && a.unsoundEntries <= b.unsoundEntries;
}

bool ReadsImplausibly(const DirectoryScore& s) {
    return s.addressable && s.score < kImplausibleScore && s.unsoundEntries >= kEntriesPerRecord;
}

std::optional<int> BetterSkew(std::span<const DirectoryScore> everySkew, const DirectoryScore& current,
                              std::int32_t spt) {
    if (everySkew.empty()) return std::nullopt;
    std::size_t best = 0;
    for (std::size_t k = 1; k < everySkew.size(); ++k)
        if (ReadsBetter(everySkew[k], everySkew[best])) best = k;
    if (!ReadsClearlyBetter(everySkew[best], current)) return std::nullopt;
    // Skews 0 and 1 (and others on small tracks) give the same table: the same reading, one answer.
    const SkewTable bestTable = TableOfSkew(spt, static_cast<std::int32_t>(best));
    for (std::size_t k = best + 1; k < everySkew.size(); ++k)
        if (ReadsAlike(everySkew[k], everySkew[best]) && TableOfSkew(spt, static_cast<std::int32_t>(k)) != bestTable)
            return std::nullopt;
    return static_cast<int>(best);
}

int BestSkew(std::span<const DirectoryScore> everySkew, std::int32_t spt) {
    if (everySkew.empty()) return 0;
    return BetterSkew(everySkew, everySkew[0], spt).value_or(0);
}

}  // namespace morvane
