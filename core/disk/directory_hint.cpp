#include "core/disk/directory_hint.h"

#include <array>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/type_candidates.h"

namespace morvane {

DiskParameters OpenDiskParameters(const OpenDisk& disk) {
    return {disk.SPT, disk.BSH, disk.BLM, disk.EXM, disk.DSM, disk.DRM, disk.dirBlocks, disk.CKS, disk.OFF};
}

CurrentReading ReadCurrentDirectory(OpenDisk& disk) {
    CurrentReading current;
    if (!disk.IsOpen()) return current;
    const DiskParameters p = OpenDiskParameters(disk);
    current.reading = ScoreDirectory(*disk.imageFile, p, disk.mapping);
    current.skew = disk.tableSkew;
    // A disk format orders its own sectors: no viewing skew reads it better.
    if (!disk.formatName.empty()) return current;
    // A reading with no unsound entry and every entry that could be sound is never read clearly
    // better: the other skews need not be scored.
    if (current.reading.addressable && current.reading.unsoundEntries == 0 &&
        current.reading.soundEntries >= MostSoundEntries(*disk.imageFile, p))
        return current;
    const std::vector<DirectoryScore> everySkew = ScoreEverySkew(*disk.imageFile, p);
    current.betterSkew = BetterSkew(everySkew, current.reading, p.SPT);
    return current;
}

DirectoryHint FindDirectoryHint(OpenDisk& disk, const Catalogue& cat) {
    if (!disk.IsOpen() || !disk.formatName.empty()) return {};
    const DiskParameters p = OpenDiskParameters(disk);
    const std::vector<DirectoryScore> everySkew = ScoreEverySkew(*disk.imageFile, p);
    if (everySkew.empty()) return {};

    // Other types of the same image size, each at its best skew, against this type at its best.
    const DirectoryScore bestHere = everySkew[static_cast<std::size_t>(BestSkew(everySkew, p.SPT))];
    std::optional<TypeCandidate> offered;
    for (int i = 1; i <= cat.Count(); ++i) {
        if (cat.Type(i).imageSize != disk.typeSize) continue;
        const TypeCandidate other = ReadAsType(cat, *disk.imageFile, i);
        if (!other.reading.addressable || !ReadsClearlyBetter(other.reading, bestHere)) continue;
        // A line with this disk's own values reads as this one does, so it is never offered.
        if (!offered || RanksBefore(other, *offered)) offered = other;
    }
    if (offered) {
        return {DirectoryHint::Kind::Type, 0, offered->type,
                "Type '" + cat.Type(offered->type).description + "' reads this directory better", "Use this type"};
    }

    const DirectoryScore current = ScoreDirectory(*disk.imageFile, p, disk.mapping);
    if (const auto skew = BetterSkew(everySkew, current, p.SPT)) {
        const std::string k = std::to_string(*skew);
        return {DirectoryHint::Kind::Skew, *skew, 0, "Directory reads better at skew " + k, "Use skew " + k};
    }
    return {};
}

}  // namespace morvane
