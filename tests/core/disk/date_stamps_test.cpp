/*
 * Checks how date stamps become text and calendar times, and how a CP/M 3 directory's stamp
 * entries are written, read into a listing and changed. The parameterised cases give StampText one
 * stamp each. The fixture loads a blank image and writes raw 32-byte entries through Put. Those
 * entries are then read back through ListDirectory, Directory::Read and the stamp accessors. A
 * stamp entry sits fourth in a record of four entries and holds one ten-byte slot for each of the
 * three entries before it.
 */
#include "core/disk/date_stamps.h"

#include <gtest/gtest.h>

#include <string>

#include "core/disk/directory.h"
#include "core/disk/listing.h"
#include "core/platform/host_files.h"
#include "core/text/stamp_text.h"
#include "support/disk_image.h"
#include "support/fake_environment.h"
#include "support/scripted_prompt.h"
#include "support/session_rig.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::entry;
using testing::kDefaultType;

// One row: a day number with hour and minute bytes, and the text StampText must give for it. Day 1
// is 01-Jan-1978, so day 0 reads as the day before.
struct StampCase {
    const char* name;
    DateStamp stamp;
    const char* text;
};

class StampTexts : public ::testing::TestWithParam<StampCase> {};

TEST_P(StampTexts, ReadAsOtherToolsShowThem) { EXPECT_EQ(StampText(GetParam().stamp), GetParam().text); }

// gtest takes each row's name field as the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Stamps, StampTexts,
    ::testing::Values(StampCase{"day_one", {1, 0x00, 0x00}, "01-Jan-1978 00:00"},
                      StampCase{"never_set_zero", {0, 0x00, 0x00}, "31-Dec-1977 00:00"},
                      StampCase{"bcd_hour_and_minute", {0x45D7, 0x14, 0x12}, "13-Dec-2026 14:12"},
                      StampCase{"leap_day", {0x1F9F, 0x23, 0x59}, "29-Feb-2000 23:59"},
                      // 0xE5 bytes of a slot never written: 145 hours and 145 minutes carry into the days.
                      StampCase{"never_set_e5", {0xE5E5, 0xE5, 0xE5}, "24-Feb-2139 03:25"}),
    [](const ::testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

TEST(DateStamps, ATimeRoundTripsThroughItsStamp) {
    // Each time must come back unchanged after going to a stamp, from the first day stamps can
    // hold to a leap day and a late year.
    for (const CalendarTime time : {CalendarTime{1978, 1, 1, 0, 0}, CalendarTime{2000, 2, 29, 23, 59},
                                    CalendarTime{2026, 12, 13, 14, 12}, CalendarTime{2099, 12, 31, 9, 5}}) {
        EXPECT_EQ(CalendarTimeOf(StampAt(time)), time);
    }
    // An all-zero stamp is what any time before 1978 gives.
    EXPECT_EQ(StampAt({1975, 6, 1, 12, 0}), DateStamp{});  // before stamps begin
}

// A CP/M 3 directory: the label first, a stamp entry fourth in each record.
class StampedDirectory : public ::testing::Test, public testing::SessionRig<> {
protected:
    void SetUp() override {
        testing::LoadBlankImage(state.disk, kDefaultType);
        state.disk.imagePath = "/images/STAMPED.DSK";
    }
    // On a refused write, ASSERT_TRUE ends only this helper and marks the test failed; the calling
    // test goes on.
    void Put(std::int32_t de, const DirEntry& e) { ASSERT_TRUE(WriteDirEntry(state.disk, de, e).ok()); }
    // A label is an ordinary entry with byte 0 changed to kLabelEntry; the mode byte goes in
    // through entry's extent-number argument.
    static DirEntry Label(const std::string& name, std::uint8_t mode) {
        DirEntry e = entry(name, "", 0, mode, 0, {});
        e[0] = kLabelEntry;
        return e;
    }
    // A stamp entry with each slot's first and update stamps.
    static DirEntry Stamps(const std::vector<FileStamps>& slots) {
        DirEntry e;
        e.fill(0);
        e[0] = kStampEntry;
        for (std::size_t k = 0; k < slots.size(); ++k) {
            // Slot k starts at byte 1 + 10k. It holds the first stamp, then the update stamp, four
            // bytes each with the day's low byte first. The slot's last two bytes stay zero, so
            // slot 0's are bytes 9 and 10.
            std::uint8_t* at = e.data() + 1 + k * 10;
            for (const DateStamp& s : {slots[k].first, slots[k].update}) {
                at[0] = static_cast<std::uint8_t>(s.day & 0xFF);
                at[1] = static_cast<std::uint8_t>(s.day >> 8);
                at[2] = s.hour;
                at[3] = s.minute;
                at += 4;
            }
        }
        return e;
    }
};

// Day 100 is 10-Apr-1978 and day 200 is 19-Jul-1978: 90 days lead to April and 181 to July. The
// hour and minute bytes read as written, so 0x08 and 0x30 show as 08:30.
const FileStamps kFirst{{100, 0x08, 0x30}, {200, 0x17, 0x45}};
const FileStamps kSecond{{300, 0x01, 0x02}, {400, 0x03, 0x04}};

TEST_F(StampedDirectory, ListingTakesTheLabelAndEachFilesFirstExtentsStamps) {
    Put(0, Label("MYDISK", 0x31));
    Put(1, entry("LATE", "TXT", 0, 1, 8, {3}));  // its first extent comes later in the directory
    Put(2, entry("LATE", "TXT", 0, 0, 128, testing::Range(4, 19)));
    // The slots follow entries 0 to 2. The label's slot stays empty, LATE's second extent gets
    // kSecond and its first extent gets kFirst, which the listing must pick.
    Put(3, Stamps({{}, kSecond, kFirst}));
    Put(4, entry("BARE", "COM", 0, 0, 8, {20}));  // its record keeps no stamps
    Listing listed = ListDirectory(state.disk, state.files);
    ASSERT_EQ(listed.files.size(), 2u);
    EXPECT_EQ(listed.label, (DiskLabel{"MYDISK", 0x31}));
    EXPECT_EQ(listed.files[0].stamps, kFirst);
    // BARE is in the record of entries 4 to 7, whose fourth entry is free, so nothing stamps it.
    EXPECT_EQ(listed.files[1].stamps, std::nullopt);
    // The label's mode 0x31 makes the first stamp read as a creation stamp.
    EXPECT_EQ(FileStampsTip(kFirst, FirstStampOf(listed.label)),
              "Created 10-Apr-1978 08:30\nUpdated 19-Jul-1978 17:45");
}

TEST_F(StampedDirectory, TheLabelSaysWhatTheFirstStampRecords) {
    // No label counts as Create. Mode bit 0x10 gives Create and 0x40 gives Access. 0x21 has
    // neither, and then the tip shows only the update stamp.
    EXPECT_EQ(FirstStampOf(std::nullopt), FirstStamp::Create);
    EXPECT_EQ(FirstStampOf(DiskLabel{"L", 0x11}), FirstStamp::Create);
    EXPECT_EQ(FirstStampOf(DiskLabel{"L", 0x41}), FirstStamp::Access);
    EXPECT_EQ(FirstStampOf(DiskLabel{"L", 0x21}), FirstStamp::None);
    EXPECT_EQ(FileStampsTip(kFirst, FirstStamp::Access), "Accessed 10-Apr-1978 08:30\nUpdated 19-Jul-1978 17:45");
    EXPECT_EQ(FileStampsTip(kFirst, FirstStamp::None), "Updated 19-Jul-1978 17:45");
}

TEST_F(StampedDirectory, SettingStampsTouchesOnlyItsSlotAndOnlyWhereTheRecordKeepsThem) {
    Put(3, Stamps({kFirst, kFirst, kFirst}));
    DirEntry stampEntry = ReadDirEntry(state.disk, 3);
    stampEntry[9] = 0x55;  // the first slot's password mode stays
    Put(3, stampEntry);
    Directory directory = Directory::Read(state.disk);
    // Entry 0's slot lies in the stamp entry at 3 of the same record; the other two slots keep
    // kFirst.
    EXPECT_TRUE(SetEntryStamps(directory, 0, kSecond));
    EXPECT_FALSE(SetEntryStamps(directory, 5, kSecond));  // entry 7 is free: no stamps there
    EXPECT_FALSE(SetEntryStamps(directory, 3, kSecond));  // the stamp entry itself
    EXPECT_EQ(EntryStamps(directory, 0), kSecond);
    EXPECT_EQ(EntryStamps(directory, 1), kFirst);
    EXPECT_EQ(directory.Entry(3)[9], 0x55);
    // No stamp entry serves entry 5, so there is nothing to read.
    EXPECT_EQ(EntryStamps(directory, 5), std::nullopt);
}

}  // namespace
}  // namespace morvane
