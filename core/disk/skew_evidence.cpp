#include "core/disk/skew_evidence.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "core/disk/directory_entry.h"
#include "core/disk/directory_plausibility.h"

namespace morvane {

namespace {

constexpr std::uint8_t kBlank = 0xE5;

}  // namespace

std::vector<std::int32_t> SkewsInDoubt(RecordFile& image, const DiskParameters& p, std::int32_t skewInUse,
                                       const UserAreas& users) {
    if (!CanScoreEverySkew(p) || p.SPT < 1) return {};
    const RecordMapping inUse = MappingAtSkew(p.SPT, p.OFF, skewInUse);
    const DirectoryScore reading = ScoreDirectory(image, p, inUse);
    if (!HasEntriesInUse(reading)) return {};
    const std::vector<DirectoryScore> everySkew = ScoreEverySkew(image, p);
    std::vector<std::int32_t> alike;
    std::vector<RecordMapping> alikeMappings;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(everySkew.size()); ++k) {
        if (!ReadsAlike(everySkew[static_cast<std::size_t>(k)], reading)) continue;
        RecordMapping m = MappingAtSkew(p.SPT, p.OFF, k);
        if (m == inUse || std::find(alikeMappings.begin(), alikeMappings.end(), m) != alikeMappings.end()) continue;
        alike.push_back(k);
        alikeMappings.push_back(std::move(m));
    }
    if (alike.empty()) return {};

    // The logical records that hold the directory or a file's blocks, and the tracks (from the first
    // data track) that have any; the directory read at the skew in use, whose entries in use the others
    // read alike.
    const std::int64_t blockRecords = std::int64_t{1} << p.BSH;
    const std::int64_t directoryRecords = (std::int64_t{p.DRM} + 1 + 3) / 4;
    const std::int64_t reservedRecords = std::max<std::int64_t>(std::int64_t{p.dirBlocks} * blockRecords, directoryRecords);
    const std::int64_t recordCount = std::max<std::int64_t>(reservedRecords, (std::int64_t{p.DSM} + 1) * blockRecords);
    std::vector<bool> used(static_cast<std::size_t>(recordCount), false);
    std::vector<bool> trackUsed(static_cast<std::size_t>((recordCount + p.SPT - 1) / p.SPT), false);
    const auto use = [&](std::int64_t sn) {
        used[static_cast<std::size_t>(sn)] = true;
        trackUsed[static_cast<std::size_t>(sn / p.SPT)] = true;
    };
    for (std::int64_t sn = 0; sn < reservedRecords; ++sn) use(sn);
    const Bytes directory = DirectoryBytes(image, p, inUse);
    for (std::size_t e = 0; e + 32 <= directory.size(); e += 32) {
        if (KindOfEntry(directory[e], users) != EntryKind::File) continue;
        ForEachAllocationBlock(p.DSM, directory.data() + e + 16, 16, [&](std::int32_t b) {
            if (b < p.dirBlocks || b > p.DSM) return;
            for (std::int64_t k = 0; k < blockRecords; ++k) use(std::int64_t{b} * blockRecords + k);
        });
    }

    // Which records of those tracks are not blank; a skew that places one of them where it gives no
    // file is not the one the disk was written at.
    bool dataHeld = false;
    std::vector<bool> ruledOut(alike.size(), false);  // by place in `alike`
    bool inUseRuledOut = false;
    const std::size_t places = static_cast<std::size_t>(p.SPT) + 1;  // 1..SPT
    Bytes track(static_cast<std::size_t>(p.SPT) * kRecordBytes);
    std::vector<bool> blank(places), usedHere(places), directoryPlace(places);
    std::vector<std::int32_t> freeSlots;
    std::array<std::uint8_t, kRecordBytes> blankRecord;
    blankRecord.fill(kBlank);
    for (std::int64_t t = 0; t < static_cast<std::int64_t>(trackUsed.size()); ++t) {
        if (!trackUsed[static_cast<std::size_t>(t)]) continue;
        std::fill(directoryPlace.begin(), directoryPlace.end(), false);
        freeSlots.clear();
        for (std::int32_t s = 1; s <= p.SPT; ++s) {
            const std::int64_t sn = t * p.SPT + s - 1;
            usedHere[static_cast<std::size_t>(s)] = sn < recordCount && used[static_cast<std::size_t>(sn)];
            if (!usedHere[static_cast<std::size_t>(s)]) freeSlots.push_back(s);
            const std::int32_t place = inUse.trackRecord[static_cast<std::size_t>(s)];
            if (sn < directoryRecords && place >= 1 && place <= p.SPT) directoryPlace[static_cast<std::size_t>(place)] = true;
        }
        // A track that files fill can rule no skew out; once data is known to be held it tells nothing more.
        if (freeSlots.empty() && dataHeld) continue;
        const std::int64_t first = inUse.headerRecords + (std::int64_t{p.OFF} + t) * p.SPT + 1;
        image.ReadRecordsInto(first, p.SPT, track.data());
        bool anyData = false;
        for (std::int32_t s = 1; s <= p.SPT; ++s) {
            const bool isBlank =
                std::memcmp(track.data() + static_cast<std::size_t>(s - 1) * kRecordBytes, blankRecord.data(), kRecordBytes) == 0;
            blank[static_cast<std::size_t>(s)] = isBlank;
            anyData = anyData || !isBlank;
        }
        const auto blankAt = [&](std::int32_t place) {
            return place < 1 || place > p.SPT || blank[static_cast<std::size_t>(place)];  // outside: no record of this track
        };
        // Only the places no file uses can rule a skew out; a track blank everywhere rules none out.
        const auto leavesDataFree = [&](const RecordMapping& m) {
            if (!anyData) return false;
            for (const std::int32_t s : freeSlots)
                if (!blankAt(m.trackRecord[static_cast<std::size_t>(s)])) return true;
            return false;
        };
        for (std::int32_t place = 1; place <= p.SPT && !dataHeld; ++place)
            if (!directoryPlace[static_cast<std::size_t>(place)] && !blankAt(place)) dataHeld = true;
        inUseRuledOut = inUseRuledOut || leavesDataFree(inUse);
        for (std::size_t k = 0; k < alike.size(); ++k)
            if (!ruledOut[k]) ruledOut[k] = leavesDataFree(alikeMappings[k]);
    }
    if (!dataHeld) return {};
    std::vector<std::int32_t> standing;
    for (std::size_t k = 0; k < alike.size(); ++k)
        if (!ruledOut[k]) standing.push_back(alike[k]);
    // Only a data area that rules the skew in use out and leaves another standing speaks against it;
    // where every skew leaves data in records it gives no file (deleted files' remains, another fill),
    // or where the skew in use stands too, nothing tells and the skew in use is kept.
    if (!inUseRuledOut) return {};
    return standing;
}

bool EmptyDirectoryOverData(RecordFile& image, const DiskParameters& p, const RecordMapping& mapping,
                            const UserAreas& users) {
    if (!CanScoreDirectory(p) || mapping.recordsPerTrack < 1) return false;
    const Bytes directory = DirectoryBytes(image, p, mapping);
    for (std::size_t e = 0; e + 32 <= directory.size(); e += 32) {
        const std::uint8_t user = directory[e];
        if (KindOfEntry(user, users) == EntryKind::File) return false;
        const bool blankName = std::all_of(directory.begin() + static_cast<std::ptrdiff_t>(e) + 1,
                                           directory.begin() + static_cast<std::ptrdiff_t>(e) + 12,
                                           [](std::uint8_t b) { return b == kBlank; });
        if (user == kBlank && !blankName) {
            std::uint8_t name[11];
            for (int k = 0; k < 11; ++k) name[k] = directory[e + 1 + static_cast<std::size_t>(k)] & 0x7F;
            if (IsSoundNameField(name)) return false;  // a deleted file's entry: this layout held files
        }
    }
    // The data area holds data unless all its bytes are one value. Which image records it is, is
    // marked first; then each track is read once and compared whole where the data area fills it.
    const std::int64_t blockRecords = std::int64_t{1} << p.BSH;
    const std::int64_t first = std::int64_t{p.dirBlocks} * blockRecords;
    const std::int64_t end = (std::int64_t{p.DSM} + 1) * blockRecords;
    const std::int32_t rpt = mapping.recordsPerTrack;
    const std::int64_t imageRecords = (image.Length() + kRecordBytes - 1) / kRecordBytes;
    if (imageRecords <= mapping.headerRecords) return false;
    const std::int64_t tracks = (imageRecords - mapping.headerRecords + rpt - 1) / rpt;
    std::vector<bool> inData(static_cast<std::size_t>(tracks * rpt), false);  // by place from the first track
    std::vector<std::int32_t> placesInData(static_cast<std::size_t>(tracks), 0);
    // RecordOf stepped along instead of divided for every record; where every record of a track has
    // its own place, a whole track of the data area is its whole track of the image.
    const bool ownPlaces = mapping.GivesEachRecordItsOwnPlace();
    const std::int64_t startAt = mapping.bootRecords + first;
    std::int64_t trackStart = startAt / rpt * rpt;
    std::int32_t s = static_cast<std::int32_t>(startAt % rpt);
    for (std::int64_t sn = first; sn < end; ++sn) {
        if (ownPlaces && s == 0 && end - sn >= rpt && trackStart + rpt + mapping.headerRecords <= imageRecords) {
            std::fill(inData.begin() + trackStart, inData.begin() + trackStart + rpt, true);
            placesInData[static_cast<std::size_t>(trackStart / rpt)] = rpt;
            trackStart += rpt;
            sn += rpt - 1;
            continue;
        }
        const std::int64_t place = trackStart + mapping.trackRecord[static_cast<std::size_t>(s) + 1] - 1;
        if (++s == rpt) {
            s = 0;
            trackStart += rpt;
        }
        if (place < 0 || place + mapping.headerRecords >= imageRecords) continue;  // beyond the image: nothing held
        if (!inData[static_cast<std::size_t>(place)]) {
            inData[static_cast<std::size_t>(place)] = true;
            ++placesInData[static_cast<std::size_t>(place / rpt)];
        }
    }
    // Read a run of tracks at a time (a hard disk's tracks are small, and a call per track costs more
    // than comparing its bytes) into one small buffer, never cleared: each read fills what is compared,
    // and a small buffer stays in the cache and costs few fresh pages.
    const std::size_t trackBytes = static_cast<std::size_t>(rpt) * kRecordBytes;
    const std::int64_t perRead = std::max<std::int64_t>(1, static_cast<std::int64_t>((std::size_t{64} << 10) / trackBytes));
    const auto run = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(perRead) * trackBytes);
    Bytes filled;
    for (std::int64_t from = 0; from < tracks;) {
        if (placesInData[static_cast<std::size_t>(from)] == 0) {
            ++from;
            continue;
        }
        const std::int64_t to = std::min(tracks, from + perRead);
        image.ReadRecordsInto(mapping.headerRecords + from * rpt + 1, (to - from) * rpt, run.get());
        for (std::int64_t t = from; t < to; ++t) {
            const std::int32_t held = placesInData[static_cast<std::size_t>(t)];
            if (held == 0) continue;
            const std::uint8_t* track = run.get() + static_cast<std::size_t>(t - from) * trackBytes;
            if (filled.empty()) {
                const auto firstHeld = std::find(inData.begin() + t * rpt, inData.end(), true) - inData.begin();
                filled.assign(trackBytes, track[static_cast<std::size_t>(firstHeld - t * rpt) * kRecordBytes]);
            }
            if (held == rpt) {
                if (std::memcmp(track, filled.data(), trackBytes) != 0) return true;
                continue;
            }
            for (std::int32_t k = 0; k < rpt; ++k)
                if (inData[static_cast<std::size_t>(t * rpt + k)] &&
                    std::memcmp(track + std::size_t(k) * kRecordBytes, filled.data(), kRecordBytes) != 0)
                    return true;
        }
        from = to;
    }
    return false;
}

}  // namespace morvane
