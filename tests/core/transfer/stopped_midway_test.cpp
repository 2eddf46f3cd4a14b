// An import, a replace or a delete stopped after any number of writes, as a kill or a failing disk
// stops it: every other file stays as it was and no block is claimed twice. Stopped between write
// calls (a kill), on a directory the translation keeps in one run of the image, a replaced file is
// the old one or the new one however many entries either has, and a deleted file is whole or gone.
// A failing disk can stop inside the call: that holds then only for files of one entry.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/disk/decoded_directory.h"
#include "core/disk/addressing.h"
#include "core/transfer/delete.h"
#include "core/transfer/import.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::FailingImage;
using testing::kDefaultType;
using testing::Pattern;
using testing::StopsBetween;
using FileKey = std::pair<int, std::string>;

// Each listed file's bytes as an export reads them.
std::map<FileKey, Bytes> Contents(OpenDisk& disk) {
    std::map<FileKey, Bytes> contents;
    for (const ListedFile& file : DecodeOpenDisk(disk).files) {
        Bytes& out = contents[{file.user, file.name}];
        std::int64_t remaining = file.records;
        for (std::int32_t b : AllocationBlocks(disk.DSM, file.alloc.data(), file.alloc.size())) {
            if (b < 1 || b > disk.DSM || remaining < 1) continue;
            const Bytes block = ReadBlock(disk, b);
            const std::int64_t records = std::min<std::int64_t>(remaining, disk.blockRecords);
            out.insert(out.end(), block.begin(), block.begin() + records * kRecordBytes);
            remaining -= records;
        }
    }
    return contents;
}

std::set<std::int32_t> BlocksClaimedTwice(OpenDisk& disk) {
    std::set<std::int32_t> seen, twice;
    for (const ListedFile& file : DecodeOpenDisk(disk).files)
        for (std::int32_t b : AllocationBlocks(disk.DSM, file.alloc.data(), file.alloc.size()))
            if (b >= 1 && b <= disk.DSM && !seen.insert(b).second) twice.insert(b);
    return twice;
}

// A file as an export gives it: whole records, the last padded with 0x1A.
Bytes InRecords(Bytes data) {
    data.resize((data.size() + kRecordBytes - 1) / kRecordBytes * kRecordBytes, 0x1A);
    return data;
}

// An image of the default type: a file of three extents in the first directory record, files of one
// extent in the second, so a file that grows takes its new entry from the third.
struct Holding {
    Holding() {
        Bench b(kDefaultType);
        for (const auto& [name, data] : files) {
            b.folder.Write(name, data);
            EXPECT_TRUE(ImportHostFile(b.state, b.folder.Path(name), 0).done());
        }
        image = b.Image().bytes();
    }
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"MULTI.DAT", Pattern(40000, 3)}, {"FIRST.TXT", Pattern(1000, 1)}, {"OLD.TXT", Pattern(1500, 2)},
        {"LAST.COM", Pattern(300, 4)},    {"PAD1.TXT", Pattern(200, 10)},  {"PAD2.TXT", Pattern(200, 11)},
        {"PAD3.TXT", Pattern(200, 12)},   {"PAD4.TXT", Pattern(200, 13)}};
    Bytes image;
};

struct Stopped {
    std::string name;
    std::string hostName;  // imported, or the listed name deleted when empty data
    Bytes data;
    bool deletes = false;
    bool oldOrNew = false;         // the file under the name is always complete: old or new, or whole or gone
    bool evenInsideACall = false;  // ... also when the disk fails between the records of one call
};

// Each change stopped after every number of writes in turn, the disk failing between write calls or
// between the records of one call.
class StoppedMidway : public ::testing::TestWithParam<std::tuple<Stopped, StopsBetween>> {};

TEST_P(StoppedMidway, EveryOtherFileIntactNoBlockTwiceReplacedFileOldOrNew) {
    const Holding holding;
    const auto& [c, stops] = GetParam();
    const std::string target = c.hostName;
    const bool oldOrNew = c.oldOrNew && (stops == StopsBetween::Calls || c.evenInsideACall);
    bool finished = false;
    int writes = 0;
    for (; !finished && writes < 2000; ++writes) {
        SCOPED_TRACE("stopped after " + std::to_string(writes) +
                     (stops == StopsBetween::Calls ? " write calls" : " record writes"));
        Bench b(kDefaultType);
        b.state.disk.imageFile = std::make_unique<FailingImage>(holding.image, writes, stops);
        ListDirectory(b.state.disk, b.state.files);
        const std::map<FileKey, Bytes> before = Contents(b.state.disk);
        b.prompt.Answer("Yes");
        Outcome outcome;
        if (c.deletes) {
            outcome = DeleteImageFile(b.state, target, 0);
        } else {
            b.folder.Write(target, c.data);
            outcome = ImportHostFile(b.state, b.folder.Path(target), 0);
        }
        finished = outcome.done();
        ListDirectory(b.state.disk, b.state.files);
        std::map<FileKey, Bytes> after = Contents(b.state.disk);
        EXPECT_TRUE(BlocksClaimedTwice(b.state.disk).empty());

        const FileKey key{0, target};
        const bool existed = before.count(key) != 0;
        if (oldOrNew && c.deletes) {
            EXPECT_TRUE(after.count(key) == 0 || after[key] == before.at(key)) << target << " is half deleted";
        } else if (oldOrNew) {
            ASSERT_TRUE(after.count(key) != 0) << target << " is gone";
            EXPECT_TRUE(after[key] == InRecords(c.data) || (existed && after[key] == before.at(key)))
                << target << " is neither the old file nor the new one";
        }
        if (finished && !c.deletes) {
            EXPECT_EQ(after[key], InRecords(c.data));
        }
        after.erase(key);
        std::map<FileKey, Bytes> others = before;
        others.erase(key);
        EXPECT_EQ(after, others) << "another file changed";
    }
    EXPECT_TRUE(finished);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StoppedMidway,
    ::testing::Combine(
        ::testing::Values(Stopped{"NewFileOfThreeExtents", "NEW.DAT", Pattern(40000, 9)},
                          Stopped{"OneExtentReplaced", "OLD.TXT", Pattern(2100, 8), false, true, true},
                          Stopped{"ThreeExtentsReplacedByOne", "MULTI.DAT", Pattern(900, 7), false, true},
                          Stopped{"OneExtentReplacedByThree", "OLD.TXT", Pattern(40000, 6), false, true},
                          Stopped{"ThreeExtentsReplacedByThree", "MULTI.DAT", Pattern(45000, 5), false, true},
                          Stopped{"ThreeExtentsReplacedByFour", "MULTI.DAT", Pattern(60000, 4), false, true},
                          Stopped{"ThreeExtentsDeleted", "MULTI.DAT", {}, true, true}),
        ::testing::Values(StopsBetween::Calls, StopsBetween::Records)),
    [](const auto& info) {
        return std::get<0>(info.param).name +
               (std::get<1>(info.param) == StopsBetween::Calls ? "_BetweenCalls" : "_BetweenRecords");
    });

}  // namespace
}  // namespace morvane
