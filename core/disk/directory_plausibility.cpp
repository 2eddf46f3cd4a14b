#include "core/disk/directory_plausibility.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

namespace morvane {

namespace {

constexpr std::size_t kEntryBytes = 32;
constexpr std::int64_t kEntriesPerRecord = kRecordBytes / kEntryBytes;
constexpr std::uint8_t kFree = 0xE5;
// CP/M 3's disk label (0x20) and time stamps (0x21) are in use but no file entries, and no sign of a
// misread directory either. Password entries (16..31) are not taken as such: 0x1A, the padding of
// every text file's last record, falls among them.
constexpr std::uint8_t kFirstNonFileEntry = 16;
constexpr std::uint8_t kLabel = 0x20;
constexpr std::uint8_t kTimeStamps = 0x21;
constexpr int kClearMargin = 10;       // points
constexpr int kImplausibleScore = 50;  // points

using SkewTable = std::array<std::int16_t, 257>;

std::int64_t DirectoryRecords(const DiskParameters& p) {
    return (std::int64_t{p.DRM} + kEntriesPerRecord) / kEntriesPerRecord;
}

// The reading's order: more points, then more sound entries, then fewer unsound ones.
auto Key(const DirectoryScore& s) { return std::make_tuple(s.score, s.soundEntries, -s.unsoundEntries); }

// The directory's records in logical order, gathered from the tracks that hold it (starting at
// track OFF) through a table; places the table leaves outside the tracks read as 0xE5.
void GatherDirectory(std::span<const std::uint8_t> tracks, const DiskParameters& p, std::span<const std::int16_t> table,
                     Bytes& directory) {
    const std::int64_t records = DirectoryRecords(p);
    directory.assign(static_cast<std::size_t>(records * kRecordBytes), kFree);
    for (std::int64_t sn = 0; sn < records; ++sn) {
        const std::size_t s = static_cast<std::size_t>(sn % p.SPT) + 1;
        const std::int64_t physical = s < table.size() ? table[s] : 0;
        const std::int64_t at = (sn / p.SPT * p.SPT + physical - 1) * kRecordBytes;
        if (physical < 1 || at + kRecordBytes > static_cast<std::int64_t>(tracks.size())) continue;
        std::memcpy(directory.data() + sn * kRecordBytes, tracks.data() + at, kRecordBytes);
    }
}

SkewTable TableOfSkew(std::int32_t spt, std::int32_t skew) {
    SkewTable table{};
    BuildSkewTable(table, spt, skew);
    return table;
}

}  // namespace

bool CanScoreDirectory(const DiskParameters& p) {
    return p.SPT >= 1 && p.SPT <= 256 && p.BSH >= 0 && p.BSH <= 23 && p.OFF >= 0 && p.OFF <= 65535 && p.DSM >= 0 &&
           p.DSM <= 65535 && p.DRM >= 0 && p.DRM <= 65535;
}

DirectoryScore ScoreDirectoryBytes(std::span<const std::uint8_t> directory, const DiskParameters& p) {
    if (!CanScoreDirectory(p)) return {};
    const bool widePointers = p.DSM > 255;
    const std::int64_t slots = widePointers ? 8 : 16;
    const std::int64_t blockRecords = std::int64_t{1} << p.BSH;
    // The extent mask the geometry gives (an entry spans slots x blockRecords records), not the
    // type's EXM: a wrong EXM in a catalogue line must not make sound entries look unsound.
    const std::int64_t extentMask = std::max<std::int64_t>(1, slots * blockRecords / 128) - 1;
    const std::int64_t dirBlocks = std::clamp<std::int64_t>(p.dirBlocks, 0, std::int64_t{p.DSM} + 1);
    std::vector<bool> claimed(static_cast<std::size_t>(p.DSM) + 1, false);

    struct Sound {
        std::uint8_t user;
        std::array<std::uint8_t, 11> name;  // attribute bits cleared
        int extent;
        bool operator<(const Sound& o) const {
            return std::tie(user, name, extent) < std::tie(o.user, o.name, o.extent);
        }
    };
    std::vector<Sound> sound;
    DirectoryScore result{true, 100, 0, 0, 0};
    std::array<std::int32_t, 16> blocks{};

    for (std::int64_t de = 0; de <= p.DRM; ++de) {
        std::array<std::uint8_t, kEntryBytes> e;
        e.fill(kFree);
        const std::size_t from = static_cast<std::size_t>(de) * kEntryBytes;
        if (from < directory.size())
            std::memcpy(e.data(), directory.data() + from, std::min(kEntryBytes, directory.size() - from));

        const std::uint8_t user = e[0];
        if (user == kFree || user == kLabel || user == kTimeStamps) continue;
        bool ok = user < kFirstNonFileEntry;
        // Name and type: printable once bit 7 (the attributes) is cleared; a name starts with a character.
        for (std::size_t k = 1; ok && k <= 11; ++k) {
            const std::uint8_t c = e[k] & 0x7F;
            ok = c >= 0x20 && c < 0x7F && !(k == 1 && c == ' ');
        }
        const std::uint8_t ex = e[12], s2 = e[14], rc = e[15];
        ok = ok && ex <= 31 && s2 <= 63 && rc <= 128;

        std::size_t count = 0;
        for (std::int64_t k = 0; ok && k < slots; ++k) {
            const std::int32_t b = widePointers ? e[16 + 2 * k] | (e[17 + 2 * k] << 8) : e[16 + k];
            if (b == 0) continue;
            // Inside the disk and outside the directory, and held by no sound entry before it.
            ok = b >= dirBlocks && b <= p.DSM && !claimed[static_cast<std::size_t>(b)] &&
                 std::find(blocks.begin(), blocks.begin() + count, b) == blocks.begin() + count;
            blocks[count++] = b;
        }
        if (ok) {
            // No more blocks than the entry's records fill (an empty file may hold one).
            const std::int64_t records = (ex & extentMask) * 128 + rc;
            const std::int64_t needed = (records + blockRecords - 1) / blockRecords;
            ok = static_cast<std::int64_t>(count) <= std::max<std::int64_t>(needed, 1);
        }
        if (!ok) {
            ++result.unsoundEntries;
            continue;
        }
        for (std::size_t k = 0; k < count; ++k) claimed[static_cast<std::size_t>(blocks[k])] = true;
        Sound entry{user, {}, s2 * 32 + ex};
        for (std::size_t k = 0; k < 11; ++k) entry.name[k] = e[1 + k] & 0x7F;
        sound.push_back(entry);
    }

    // An extent of a file stands in one entry only; a second one is unsound.
    std::stable_sort(sound.begin(), sound.end());
    for (std::size_t k = 0; k < sound.size(); ++k) {
        const bool sameFile = k > 0 && sound[k].user == sound[k - 1].user && sound[k].name == sound[k - 1].name;
        if (sameFile && sound[k].extent == sound[k - 1].extent) {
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

DirectoryScore ScoreDirectory(RecordFile& image, const DiskParameters& p, std::span<const std::int16_t> table) {
    if (!CanScoreDirectory(p)) return {};
    Bytes directory;
    const std::int64_t records = DirectoryRecords(p);
    directory.reserve(static_cast<std::size_t>(records * kRecordBytes));
    for (std::int64_t sn = 0; sn < records; ++sn) {
        const std::size_t s = static_cast<std::size_t>(sn % p.SPT) + 1;
        const std::int64_t physical = s < table.size() ? table[s] : 0;
        // A table entry of 0 (none) reads as a record below 1: 0xE5.
        const std::int64_t n = physical < 1 ? 0 : (p.OFF + sn / p.SPT) * p.SPT + physical;
        const Record record = image.ReadRecord(n);
        directory.insert(directory.end(), record.begin(), record.end());
    }
    return ScoreDirectoryBytes(directory, p);
}

std::vector<DirectoryScore> ScoreEverySkew(RecordFile& image, const DiskParameters& p) {
    if (!CanScoreDirectory(p)) return {};
    const std::int64_t tracks = (DirectoryRecords(p) + p.SPT - 1) / p.SPT;
    const Bytes held = image.ReadRecords(std::int64_t{p.OFF} * p.SPT + 1, tracks * p.SPT);
    std::vector<DirectoryScore> scores;
    scores.reserve(static_cast<std::size_t>(p.SPT));
    Bytes directory;
    for (std::int32_t skew = 0; skew < p.SPT; ++skew) {
        GatherDirectory(held, p, TableOfSkew(p.SPT, skew), directory);
        scores.push_back(ScoreDirectoryBytes(directory, p));
    }
    return scores;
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
        if (Key(everySkew[k]) > Key(everySkew[best])) best = k;
    if (!ReadsClearlyBetter(everySkew[best], current)) return std::nullopt;
    // Skews 0 and 1 (and others on small tracks) give the same table: the same reading, one answer.
    const SkewTable bestTable = TableOfSkew(spt, static_cast<std::int32_t>(best));
    for (std::size_t k = best + 1; k < everySkew.size(); ++k)
        if (Key(everySkew[k]) == Key(everySkew[best]) && TableOfSkew(spt, static_cast<std::int32_t>(k)) != bestTable)
            return std::nullopt;
    return static_cast<int>(best);
}

int BestSkew(std::span<const DirectoryScore> everySkew, std::int32_t spt) {
    if (everySkew.empty()) return 0;
    return BetterSkew(everySkew, everySkew[0], spt).value_or(0);
}

}  // namespace morvane
