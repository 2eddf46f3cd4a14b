#include "core/disk/disk_check.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "core/disk/addressing.h"
#include "core/disk/date_stamps.h"
#include "core/disk/decoded_directory.h"
#include "core/disk/file_damage.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

constexpr std::uint8_t kHighBit = 0x80;
constexpr int kExtentRecords = 128;
// Characters CP/M's command line reads as separators or wildcards: no file name holds them.
constexpr std::string_view kSeparatorChars = "*,.:;<=>?[]";

CheckedFile FileOf(const DirEntry& e) {
    std::string name, type;
    for (std::size_t k = 1; k <= 8; ++k) name += static_cast<char>(e[k] & ~kHighBit);
    for (std::size_t k = 9; k <= 11; ++k) type += static_cast<char>(e[k] & ~kHighBit);
    name.erase(name.find_last_not_of(' ') + 1);
    type.erase(type.find_last_not_of(' ') + 1);
    return {e[0], type.empty() ? name : name + "." + type};
}

constexpr int kLastUserAreaOfCpm22 = 15;

bool IsKnownEntry(std::uint8_t user, const CheckedLayout& layout) {
    switch (KindOfEntry(user, layout.users)) {
        case EntryKind::Label:
            return layout.labelEntries;
        case EntryKind::Stamps:
            return layout.stampEntries;
        case EntryKind::Unknown:
            return false;
        default:
            return true;
    }
}

// The position of the first character of name and type that no file name holds; -1 for none. A name
// starting with a blank is no name, except an all-blank one before a type, which the import writes.
int BadNamePosition(const DirEntry& e) {
    for (int k = 0; k < 11; ++k) {
        const auto c = static_cast<char>(e[static_cast<std::size_t>(1 + k)] & ~kHighBit);
        if (static_cast<unsigned char>(c) < 0x20 || (c >= 'a' && c <= 'z') ||
            kSeparatorChars.find(c) != std::string_view::npos)
            return k;
    }
    return IsSoundNameField(e.data() + 1) || (e[1] & ~kHighBit) != ' ' ? -1 : 0;
}

std::vector<std::int32_t> Pointers(const DirEntry& e, const CheckedLayout& layout) {
    return AllocationBlocks(layout.DSM, e.data() + 16, 16);
}

// The records an entry covers in its last logical extent and those before it within the entry.
std::int32_t RecordsInEntry(const DirEntry& e, const CheckedLayout& layout) {
    return (e[12] & layout.EXM) * kExtentRecords + e[15];
}

// A record count above 128, or one the entry's blocks do not hold exactly. An empty file with one
// block is sound: the import gives every file a block.
bool RecordCountAtFault(const DirEntry& e, const CheckedLayout& layout) {
    if (e[15] > kExtentRecords) return true;
    const std::vector<std::int32_t> pointers = Pointers(e, layout);
    const auto used = static_cast<std::int32_t>(
        std::count_if(pointers.begin(), pointers.end(), [](std::int32_t b) { return b != 0; }));
    const std::int32_t records = RecordsInEntry(e, layout);
    const std::int32_t needed = (records + layout.blockRecords - 1) / std::max(1, layout.blockRecords);
    return used != needed && !(records == 0 && used == 1);
}

void CheckEntry(const DirEntry& e, std::int32_t de, const CheckedLayout& layout, std::vector<Finding>& findings) {
    const CheckedFile file = FileOf(e);
    const auto add = [&](Fault fault, std::int64_t value) { findings.push_back({fault, {file}, value, de}); };
    if (!IsKnownEntry(e[0], layout)) return add(Fault::UserNumber, e[0]);
    const EntryKind kind = KindOfEntry(e[0], layout.users);
    // A password entry names the file it guards; the rest of its bytes are no extent.
    if (kind != EntryKind::File && kind != EntryKind::Password) return;
    if (const int bad = BadNamePosition(e); bad >= 0) add(Fault::NameCharacter, bad);
    if (kind == EntryKind::Password) return;
    if (e[0] > kLastUserAreaOfCpm22 && !layout.highUserFilesSound) add(Fault::HighUserArea, e[0]);
    if (e[12] > 31 || e[14] > 63) add(Fault::ExtentNumber, ExtentNumber(e));
    if (RecordCountAtFault(e, layout)) add(Fault::RecordCount, e[15]);
    if (e[13] > kExtentRecords) add(Fault::LastRecordBytes, e[13]);
    for (std::int32_t b : Pointers(e, layout)) {
        if (b == 0) continue;  // no block
        if (b > layout.DSM)
            add(Fault::BlockBeyondDisk, b);
        else if (b < layout.dirBlocks)
            add(Fault::BlockInDirectory, b);
    }
}

// A file as the findings name it: its user area and its name, with no point where it has no type.
CheckedFile CheckedFileOf(const ListedFile& file) {
    std::string name = file.name;
    if (!name.empty() && name.back() == '.') name.pop_back();
    return {file.user, std::move(name)};
}

// A file's extents: each entry covers the logical extents from its own, less its low EXM bits, to its own.
void CheckExtents(const ListedFile& listed, const CheckedLayout& layout, std::vector<Finding>& findings) {
    const CheckedFile file = CheckedFileOf(listed);
    std::map<std::int32_t, int> entriesAt;
    std::set<std::int32_t> covered;
    std::int32_t last = 0;
    for (const std::int32_t extent : listed.extents) {
        const std::int32_t first = extent & ~layout.EXM;
        ++entriesAt[first];
        for (std::int32_t x = first; x <= extent; ++x) covered.insert(x);
        last = std::max(last, extent);
    }
    for (const auto& [extent, count] : entriesAt)
        if (count > 1) findings.push_back({Fault::ExtentTwice, {file}, extent, -1});
    for (std::int32_t x = 0; x <= last; ++x)
        if (covered.count(x) == 0) {
            findings.push_back({Fault::ExtentMissing, {file}, x, -1});
            break;  // the first of them; a file with a hole may lack many
        }
}

}  // namespace

CheckedLayout CheckedLayoutOf(const OpenDisk& disk, const Directory& directory) {
    bool cpm3 = false, p2dos = false;
    UserAreas users = UserAreasOf(disk);
    if (disk.format) {
        cpm3 = disk.format->os.Has(OsFlavour::Cpm3);
        p2dos = disk.format->os.Has(OsFlavour::P2dos);
    } else {
        for (std::int32_t de = 0; de < directory.Count() && !cpm3; ++de) {
            const std::uint8_t user = directory.Entry(de)[0];
            cpm3 = (user == kLabelEntry && de == 0) || (user == kStampEntry && de % 4 == 3);
        }
        users.passwords = cpm3;
    }
    return {disk.DSM, disk.DRM, disk.dirBlocks, disk.blockRecords, disk.EXM, users, p2dos, cpm3, cpm3 || p2dos};
}

std::vector<Finding> CheckDirectoryEntries(const Directory& directory, const CheckedLayout& layout) {
    std::vector<Finding> findings;
    // Each entry's own bytes first, then the files as the one reading of the directory groups them.
    for (std::int32_t de = 0; de < directory.Count(); ++de) CheckEntry(directory.Entry(de), de, layout, findings);
    const DecodedDirectory decoded =
        DecodeDirectory(directory, {layout.DSM, layout.dirBlocks, layout.blockRecords, layout.users, false});
    // A block's holders in directory order, each file once for each pointer naming the block.
    std::map<std::int32_t, std::vector<std::pair<std::int32_t, CheckedFile>>> holders;
    for (const ListedFile& file : decoded.files) {
        const CheckedFile checked = CheckedFileOf(file);
        for (std::size_t k = 0; k < file.entries.size(); ++k) {
            const DirEntry e = directory.Entry(file.entries[k]);
            for (std::int32_t b : Pointers(e, layout))
                if (b >= layout.dirBlocks && b <= layout.DSM && b != 0) holders[b].push_back({file.entries[k], checked});
        }
    }
    for (auto& [block, held] : holders) {
        if (held.size() < 2) continue;
        std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<CheckedFile> files;
        for (const auto& h : held) files.push_back(h.second);
        findings.push_back({Fault::SharedBlock, files, block, -1});
    }
    for (const ListedFile& file : decoded.files) CheckExtents(file, layout, findings);
    return findings;
}

std::vector<Finding> CheckDisk(OpenDisk& disk) {
    const Directory directory = Directory::Read(disk);
    std::vector<Finding> findings = CheckDirectoryEntries(directory, CheckedLayoutOf(disk, directory));
    for (const ListedFile& file : DecodeDirectory(directory, RulesOf(disk)).files) {
        std::map<RecordFault, std::int64_t> counts;
        for (const FaultyRecords& run : RecordFaultsOf(disk, file))
            if (IsDamage(run.fault)) counts[run.fault] += run.count;
        for (const auto& [fault, count] : counts)
            findings.push_back({Fault::DamagedRecords, {CheckedFileOf(file)}, count, -1, fault});
    }
    return findings;
}

}  // namespace morvane
