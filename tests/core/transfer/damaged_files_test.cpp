// Files on damaged sectors or past the end of the disk: the 8" fixture (ibm-3740, skew 6) with
// cylinder 4 recorded otherwise (its 26 sectors hold records 12-37 of B.TXT and nothing else), or
// with a block of B.TXT's past DSM. The listing marks the file and tells its records, the check
// names it, a copy (the command line's and the window's) takes what can be read and says what it
// could not, and the map shows its blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/containers/container_image.h"
#include "core/disk/disk_check.h"
#include "core/disk/listing_rows.h"
#include "core/text/check_text.h"
#include "core/text/damage_text.h"
#include "core/transfer/export.h"
#include "support/container_fixtures.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::ContainerFixtureFolder;
using testing::kDefaultType;
using testing::ReadFixture;

constexpr std::size_t kCylinder4 = 4;

// Each sector record's type byte of an ImageDisk file on track `track` (in file order) set by `change`.
void ChangeImdTrack(Bytes& imd, std::size_t track, const std::function<std::uint8_t(std::uint8_t)>& change) {
    std::size_t at = 0;
    while (imd[at] != 0x1A) ++at;
    for (std::size_t t = 0, next = at + 1; next < imd.size(); ++t) {
        at = next;
        const int head = imd[at + 2], count = imd[at + 3], sizeCode = imd[at + 4];
        at += 5 + static_cast<std::size_t>(count) * (1 + ((head & 0x80) ? 1 : 0) + ((head & 0x40) ? 1 : 0));
        for (int s = 0; s < count; ++s) {
            const std::uint8_t type = imd[at];
            if (t == track) imd[at] = change(type);
            const std::size_t stored = imd[at] == 0 ? 0 : imd[at] % 2 == 1 ? std::size_t{128} << sizeCode : 1;
            const std::size_t was = type == 0 ? 0 : type % 2 == 1 ? std::size_t{128} << sizeCode : 1;
            if (stored < was)
                imd.erase(imd.begin() + static_cast<std::ptrdiff_t>(at + 1 + stored),
                          imd.begin() + static_cast<std::ptrdiff_t>(at + 1 + was));
            at += 1 + stored;
        }
        next = at;
    }
}

// The status bytes of every sector of cylinder 4 of the Extended DSK file.
void SetEdskCylinder4(Bytes& edsk, std::uint8_t st1, std::uint8_t st2) {
    const std::size_t track = 256 + kCylinder4 * 3584;
    for (std::size_t s = 0; s < 26; ++s) {
        edsk[track + 0x18 + 8 * s + 4] = st1;
        edsk[track + 0x18 + 8 * s + 5] = st2;
    }
}

struct DamageCase {
    std::string name, fixture;
    std::function<void(Bytes&)> damage;
    std::vector<FaultyRecords> faults;  // B.TXT's
    // The first 15 blocks' map: the directory, A.BIN (2-4), B.TXT (5-13: records 12-37 in 6-9), C.COM.
    std::string map;
};

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsMarkedCheckedAndCopiedAsFarAsItReads) {
    const std::string fixtures = ContainerFixtureFolder();
    if (fixtures.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    const DamageCase& c = GetParam();
    Bench b{kDefaultType};
    Bytes bytes = ReadFixture(fixtures + c.fixture);
    c.damage(bytes);
    const std::string path = b.folder.Write(c.fixture, bytes);
    testing::LoadImage(b.state.disk, kDefaultType, Bytes(), 6);
    auto opened = DiskInContainer(path, std::move(*b.files.OpenRecords(path)), &b.files);
    ASSERT_TRUE(opened.ok()) << opened.error();
    b.state.disk.imageFile = std::move(*opened);
    b.state.disk.imageName = c.fixture;
    b.state.disk.imagePath = path;

    const Listing listing = ListDirectory(b.state.disk, b.files);
    ASSERT_EQ(listing.files.size(), 3u);
    const ListedFile& text = listing.files[1];
    ASSERT_EQ(text.name, "B.TXT");
    EXPECT_EQ(text.faults, c.faults);
    EXPECT_TRUE(listing.files[0].faults.empty());
    EXPECT_TRUE(listing.files[2].faults.empty());
    const bool damaged = HasDamage(c.faults);
    EXPECT_EQ(ListedFileColumns(text, ",").damage, damaged ? "!" : "");
    EXPECT_EQ(ListedFileColumns(listing.files[0], ",").damage, "");
    EXPECT_EQ(listing.blockMap.substr(0, 15), c.map);

    std::vector<std::string> damageLines;
    for (const Finding& f : CheckDisk(b.state.disk))
        if (f.fault == Fault::DamagedRecords) damageLines.push_back(FindingText(f));
    std::vector<std::string> expectedLines;
    for (const FaultyRecords& run : c.faults)
        if (IsDamage(run.fault))
            expectedLines.push_back("0:B.TXT: " + std::to_string(run.count) + " records " +
                                    RecordFaultText(run.fault, run.count));
    EXPECT_EQ(damageLines, expectedLines);

    // A copy takes every record that reads (a data error's bytes too), keeps the file's length, and
    // says what it could not read.
    testing::TempFolder out;
    const Outcome copied = ExportFile(b.state, text, out.Folder());
    const Bytes got = out.Read("B.TXT");
    const Bytes made = ReadFixture(fixtures + "B.TXT");
    ASSERT_EQ(got.size(), made.size());
    if (!damaged) {
        EXPECT_TRUE(copied.done()) << copied.error;
        EXPECT_EQ(got, made);
        return;
    }
    EXPECT_EQ(copied.kind, Outcome::Failed);
    EXPECT_EQ(copied.error, CopiedWithDamageText("B.TXT", c.faults));
    for (std::size_t k = 0; k < made.size(); ++k) {
        const std::int64_t record = static_cast<std::int64_t>(k) / kRecordBytes;
        const bool lost = std::any_of(c.faults.begin(), c.faults.end(), [record](const FaultyRecords& f) {
            return IsMissing(f.fault) && record >= f.first && record < f.first + f.count;
        });
        ASSERT_EQ(got[k], lost ? 0xE5 : made[k]) << "byte " << k;
    }
    // The window's copy says the same, naming the file, and the host list shows the copy.
    const Outcome dropped = ExportListedFile(b.state, text);
    EXPECT_EQ(dropped.error, copied.error);
    EXPECT_TRUE(std::any_of(b.state.view.hostList.begin(), b.state.view.hostList.end(),
                            [](const HostRow& row) { return row.fileName == "B.TXT"; }));
}

std::vector<FaultyRecords> Cylinder4Records(RecordFault fault) { return {{fault, 12, 26}}; }
const std::string kSoundMap = "DD*************", kDamagedMap = "DD****!!!!*****";

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DamagedFile,
    ::testing::Values(
        DamageCase{"imd_deleted_data", "ibm3740.imd",
                   [](Bytes& f) { ChangeImdTrack(f, kCylinder4, [](std::uint8_t t) { return std::uint8_t(t + 2); }); },
                   Cylinder4Records(RecordFault::DeletedData), kSoundMap},
        DamageCase{"imd_data_error", "ibm3740.imd",
                   [](Bytes& f) { ChangeImdTrack(f, kCylinder4, [](std::uint8_t t) { return std::uint8_t(t + 4); }); },
                   Cylinder4Records(RecordFault::DataError), kDamagedMap},
        DamageCase{"imd_no_data", "ibm3740.imd",
                   [](Bytes& f) { ChangeImdTrack(f, kCylinder4, [](std::uint8_t) { return std::uint8_t(0); }); },
                   Cylinder4Records(RecordFault::Missing), kDamagedMap},
        DamageCase{"edsk_deleted_data", "ibm3740.edsk", [](Bytes& f) { SetEdskCylinder4(f, 0, 0x40); },
                   Cylinder4Records(RecordFault::DeletedData), kSoundMap},
        DamageCase{"edsk_data_error", "ibm3740.edsk", [](Bytes& f) { SetEdskCylinder4(f, 0x20, 0x20); },
                   Cylinder4Records(RecordFault::DataError), kDamagedMap},
        DamageCase{"edsk_no_data", "ibm3740.edsk", [](Bytes& f) { SetEdskCylinder4(f, 0x04, 0); },
                   Cylinder4Records(RecordFault::Missing), kDamagedMap},
        DamageCase{"edsk_missing_address_mark", "ibm3740.edsk", [](Bytes& f) { SetEdskCylinder4(f, 0x01, 0); },
                   Cylinder4Records(RecordFault::Missing), kDamagedMap},
        // B.TXT's entry is the second (entry 1) of the directory at record 53: its second block, 6,
        // becomes 250, past DSM 242.
        DamageCase{"raw_block_past_the_disk",
                   "ibm3740.raw",
                   [](Bytes& f) {
                       const std::size_t entry = 52 * 128 + 32;
                       ASSERT_EQ(f[entry + 1], 'B');
                       ASSERT_EQ(f[entry + 17], 6);
                       f[entry + 17] = 250;
                   },
                   {{RecordFault::PastDiskEnd, 8, 8}},
                   "DD****.********"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace morvane
