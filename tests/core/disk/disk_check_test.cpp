/*
 * Tests the directory checker. Each CheckCase writes raw entries at the given directory positions
 * onto a blank image of its geometry, and may first attach a format whose os is CP/M 2.2, P2DOS or
 * CP/M 3. It then reads the directory, derives a CheckedLayout from disk and directory, and
 * compares the report lines with the expected ones. The Os::Cpm3 row reaches CP/M 3 reading by
 * setting flags on the derived layout, not through a format. A second suite checks CheckedLayoutOf
 * alone: when label entries count, which user areas are read, whether high-user files are sound,
 * and the block numbers that bound every pointer check.
 */
#include "core/disk/disk_check.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/disk/date_stamps.h"
#include "core/text/check_text.h"
#include "support/disk_image.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::DiskGeometry;
using testing::EntryOf;
using testing::kDefaultType;
using testing::kDshdType;
using testing::Range;

// The catalogue type's own reading (Cpm22, or Cpm3 as a CP/M 3 directory reads), or a format of that os.
enum class Os { Cpm22, Cpm3, Cpm22Format, P2dosFormat, Cpm3Format };

// One row of the check suite; its name also becomes the gtest name through the lambda at the end
// of the instantiation.
struct CheckCase {
    const char* name;
    // The first of each pair is the directory entry number handed to WriteDirEntry, so gaps (entry
    // 2 in the stamp row) stay unused entries of the blank image.
    std::vector<std::pair<std::int32_t, DirEntry>> entries;
    std::vector<std::string> report;  // CheckReportLines
    // The default reads the disk as its catalogue type: no format is attached and the derived
    // layout is left as it is.
    Os os = Os::Cpm22;
    const DiskGeometry* geometry = &kDefaultType;
};

// Takes the entry by value and returns the changed copy. The rows use it to mark an entry deleted
// (byte 0) or to set the last-record byte count (byte 13) after EntryOf has built the rest.
DirEntry WithByte(DirEntry e, std::size_t at, std::uint8_t value) {
    e[at] = value;
    return e;
}

// An all-zero entry whose only set byte is the user byte; used for label and stamp entries, whose
// name and pointers the check must not read.
DirEntry Marker(std::uint8_t user) {
    DirEntry e{};
    e[0] = user;
    return e;
}

class DiskCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DiskCheck, FindsWhatIsWrongAndNamesTheFiles) {
    const CheckCase& c = GetParam();
    OpenDisk disk;
    // The image is blank for every row, so only the written entries differ between cases.
    testing::LoadBlankImage(disk, *c.geometry);
    // Replaces any format with a new one holding just this os, so a row's format carries no other
    // settings.
    const auto formatOf = [&](OsFlavour os) {
        disk.format = DiskFormat{};
        disk.format->os.Add(os);
    };
    if (c.os == Os::Cpm22Format) formatOf(OsFlavour::Cpm22);
    if (c.os == Os::P2dosFormat) formatOf(OsFlavour::P2dos);
    if (c.os == Os::Cpm3Format) formatOf(OsFlavour::Cpm3);
    // ASSERT inside the loop ends the test at the first entry that cannot be written, before a
    // partial directory is checked.
    for (const auto& [de, e] : c.entries) ASSERT_TRUE(WriteDirEntry(disk, de, e).ok());
    const Directory directory = Directory::Read(disk);
    CheckedLayout layout = CheckedLayoutOf(disk, directory);
    // Set after CheckedLayoutOf so the derived values are overwritten; a plain catalogue type
    // would otherwise read user 16 and the 0x20 and 0x21 markers as faults.
    if (c.os == Os::Cpm3) layout.users.passwords = layout.labelEntries = layout.stampEntries = true;
    // The whole list is compared in order, so a clean directory must yield exactly the one kClean
    // line and nothing else.
    EXPECT_EQ(CheckReportLines(CheckDirectoryEntries(directory, layout)), c.report);
}

// The single report line expected from a directory with nothing wrong.
const std::string kClean = "No problems found";

// The default type has 1 KB blocks of 8 records and DSM 242, with blocks 0 and 1 as directory.
// Block 243 therefore lies past the end, block 1 lies in the directory, 9 records need more than
// the one block given, and 8 records leave block 3 of {2, 3} unused. Extent 2048 is 64 × 32, which
// is past S2 63; the file then has no extent 0 either, so that row expects two lines.
INSTANTIATE_TEST_SUITE_P(
    Directories, DiskCheck,
    ::testing::Values(
        CheckCase{"clean_file_of_two_extents",
                  {{0, EntryOf("PIP", "COM", 0, 0, 128, Range(2, 17))}, {1, EntryOf("PIP", "COM", 0, 1, 9, {18, 19})}},
                  {kClean}},
        CheckCase{"empty_file_with_the_block_the_import_gives_it", {{0, EntryOf("EMPTY", "", 0, 0, 0, {2})}}, {kClean}},
        CheckCase{"blank_name_with_a_type", {{0, EntryOf("", "ABC", 0, 0, 8, {2})}}, {kClean}},
        CheckCase{"cross_linked_block",
                  {{0, EntryOf("A", "COM", 0, 0, 8, {2})},
                   {1, EntryOf("B", "COM", 0, 0, 8, {2})},
                   {2, EntryOf("C", "COM", 2, 0, 8, {2})}},
                  {"Block 2 is held by 0:A.COM, 0:B.COM and 2:C.COM"}},
        CheckCase{"block_held_twice_by_one_file",
                  {{0, EntryOf("A", "TXT", 0, 0, 16, {2, 2})}},
                  {"Block 2 is held by 0:A.TXT and 0:A.TXT"}},
        CheckCase{
            "deleted_entry_holds_no_block",
            {{0, WithByte(EntryOf("A", "TXT", 0, 0, 8, {2}), 0, kFreeEntry)}, {1, EntryOf("B", "TXT", 0, 0, 8, {2})}},
            {kClean}},
        CheckCase{"pointer_beyond_dsm",
                  {{0, EntryOf("A", "COM", 0, 0, 8, {243})}},
                  {"Entry 0, 0:A.COM: block 243 lies beyond the end of the disk"}},
        CheckCase{"wide_pointer_beyond_dsm",
                  {{0, EntryOf("A", "COM", 0, 0, 16, {711}, true)}},
                  {"Entry 0, 0:A.COM: block 711 lies beyond the end of the disk"},
                  Os::Cpm22,
                  &kDshdType},
        CheckCase{"pointer_into_directory",
                  {{0, EntryOf("A", "COM", 0, 0, 8, {1})}},
                  {"Entry 0, 0:A.COM: block 1 lies in the directory"}},
        CheckCase{"record_count_above_128",
                  {{0, EntryOf("A", "COM", 0, 0, 144, Range(2, 19))}},
                  {"Entry 0, 0:A.COM: record count 144 does not fit the entry's blocks"}},
        CheckCase{"record_count_beyond_its_blocks",
                  {{0, EntryOf("A", "COM", 0, 0, 9, {2})}},
                  {"Entry 0, 0:A.COM: record count 9 does not fit the entry's blocks"}},
        CheckCase{"block_beyond_the_record_count",
                  {{0, EntryOf("A", "COM", 0, 0, 8, {2, 3})}},
                  {"Entry 0, 0:A.COM: record count 8 does not fit the entry's blocks"}},
        CheckCase{"last_record_bytes_above_128",
                  {{0, WithByte(EntryOf("A", "COM", 0, 0, 8, {2}), 13, 144)}},
                  {"Entry 0, 0:A.COM: 144 bytes used of the last record, more than 128"}},
        CheckCase{"control_character_in_name",
                  {{0, EntryOf("A\x01", "COM", 0, 0, 8, {2})}},
                  {"Entry 0, 0:A^A.COM: the name holds a character no file name may hold, at position 2"}},
        CheckCase{"lower_case_type",
                  {{0, EntryOf("A", "com", 0, 0, 8, {2})}},
                  {"Entry 0, 0:A.com: the name holds a character no file name may hold, at position 9"}},
        CheckCase{"wildcard_in_name",
                  {{0, EntryOf("A?B", "COM", 0, 0, 8, {2})}},
                  {"Entry 0, 0:A?B.COM: the name holds a character no file name may hold, at position 2"}},
        CheckCase{"blank_name_and_type",
                  {{0, EntryOf("", "", 0, 0, 8, {2})}},
                  {"Entry 0, 0:: the name holds a character no file name may hold, at position 1"}},
        CheckCase{"extent_number_beyond_s2",
                  {{0, EntryOf("A", "TXT", 0, 64 * 32, 8, {2})}},
                  {"Entry 0, 0:A.TXT: extent number 2048 is out of range (EX above 31 or S2 above 63)",
                   "0:A.TXT: extent 0 is missing"}},
        CheckCase{"extent_stored_twice",
                  {{0, EntryOf("A", "TXT", 0, 0, 8, {2})}, {1, EntryOf("A", "TXT", 0, 0, 8, {3})}},
                  {"0:A.TXT: extent 0 stands twice"}},
        CheckCase{"extent_missing",
                  {{0, EntryOf("A", "TXT", 0, 0, 128, Range(2, 17))}, {1, EntryOf("A", "TXT", 0, 2, 8, {30})}},
                  {"0:A.TXT: extent 1 is missing"}},
        CheckCase{"same_name_in_two_user_areas_is_two_files",
                  {{0, EntryOf("A", "TXT", 0, 0, 8, {2})}, {1, EntryOf("A", "TXT", 1, 0, 8, {3})}},
                  {kClean}},
        CheckCase{"user_byte_of_no_entry_kind",
                  {{0, EntryOf("A", "COM", 0x40, 0, 8, {2})}},
                  {"Entry 0, 64:A.COM: user byte 0x40 is neither a file's user number nor a label or stamp entry"}},
        CheckCase{"high_user_on_cpm22",
                  {{0, EntryOf("A", "COM", 16, 0, 8, {2})}},
                  {"Entry 0, 16:A.COM: user byte 0x10 is neither a file's user number nor a label or stamp entry"}},
        CheckCase{"high_user_label_and_stamps_on_cpm3",
                  {{0, Marker(kLabelEntry)}, {1, EntryOf("A", "COM", 16, 0, 8, {2})}, {3, Marker(kStampEntry)}},
                  {kClean},
                  Os::Cpm3},
        // A file in user area 20 as cpmcp writes it: fsck.cpm calls its status bad on 2.2 and zsys only.
        CheckCase{"user_area_20_on_a_cpm22_format",
                  {{0, EntryOf("A", "COM", 20, 0, 8, {2})}},
                  {"Entry 0, 20:A.COM: user area 20 is beyond the 0-15 that CP/M 2.2 reads; other systems read it"},
                  Os::Cpm22Format},
        CheckCase{
            "user_area_20_on_a_p2dos_format", {{0, EntryOf("A", "COM", 20, 0, 8, {2})}}, {kClean}, Os::P2dosFormat},
        CheckCase{"user_area_20_files_share_a_block_on_p2dos",
                  {{0, EntryOf("A", "COM", 20, 0, 8, {2})}, {1, EntryOf("B", "COM", 0, 0, 8, {2})}},
                  {"Block 2 is held by 20:A.COM and 0:B.COM"},
                  Os::P2dosFormat},
        // A password entry's bytes 16-31 are the password, no extent: only its name is read.
        CheckCase{"password_entry_on_cpm3",
                  {{0, EntryOf("A", "COM", 0, 0, 8, {2})}, {1, EntryOf("A", "COM", 16, 0x81, 200, {2, 0xF3, 0x40})}},
                  {kClean},
                  Os::Cpm3Format},
        CheckCase{"password_entry_with_a_bad_name",
                  {{0, EntryOf("A\x01", "COM", 17, 0, 0, {})}},
                  {"Entry 0, 17:A^A.COM: the name holds a character no file name may hold, at position 2"},
                  Os::Cpm3Format},
        CheckCase{"beyond_stamps_on_cpm3",
                  {{0, EntryOf("A", "COM", 0x22, 0, 8, {2})}},
                  {"Entry 0, 34:A.COM: user byte 0x22 is neither a file's user number nor a label or stamp entry"},
                  Os::Cpm3}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// One row of the layout suite. The os string maps "3", "p2dos" and "isx" to their flavours and
// anything else to Cpm22; nullopt attaches no format, so the disk reads as its catalogue type.
struct LayoutRow {
    std::string name;
    std::optional<std::string> os;  // a format's os, or a catalogue type
    bool labelAtZero;
    bool cpm3;
    // Compared whole against layout.users; the rows give the highest user area (15 or 31) and a
    // flag that is set only on the rows expected to read as CP/M 3.
    UserAreas users;
    // Defaults to false; only the P2DOS row expects high-user files to count as sound.
    bool highUserFilesSound = false;
};

class DiskCheckLayout : public ::testing::TestWithParam<LayoutRow> {};

// Which entries besides files a disk keeps: its format's os says; a catalogue type's own directory does.
TEST_P(DiskCheckLayout, FormatOsOrTheDirectoryTellsCpm3) {
    const LayoutRow& row = GetParam();
    OpenDisk disk;
    testing::LoadBlankImage(disk, kDefaultType);
    if (row.os) {
        disk.format = DiskFormat{};
        // A flavour other than these four would need its own branch here, since any other string
        // falls through to Cpm22.
        disk.format->os.Add(*row.os == "3"       ? OsFlavour::Cpm3
                            : *row.os == "p2dos" ? OsFlavour::P2dos
                            : *row.os == "isx"   ? OsFlavour::Isx
                                                 : OsFlavour::Cpm22);
    }
    // A label at entry 0 is what makes a catalogue type read as CP/M 3; the 2.2 format row writes
    // one too, to show that the format's os outweighs it.
    if (row.labelAtZero) {
        ASSERT_TRUE(WriteDirEntry(disk, 0, Marker(kLabelEntry)).ok());
    }
    const CheckedLayout layout = CheckedLayoutOf(disk, Directory::Read(disk));
    EXPECT_EQ(layout.labelEntries, row.cpm3);
    EXPECT_EQ(layout.users, row.users);
    EXPECT_EQ(layout.highUserFilesSound, row.highUserFilesSound);
    // DSM and directory blocks come from the geometry alone, so they are the same in every row
    // whatever the os.
    EXPECT_EQ(layout.DSM, 242);
    EXPECT_EQ(layout.dirBlocks, 2);
}

// The rows pair a label or an os with the expected user areas: CP/M 3 and catalogue types read
// 0-15, 2.2 and P2DOS formats read 0-31, and ISX reads 0-15.
INSTANTIATE_TEST_SUITE_P(Layouts, DiskCheckLayout,
                         ::testing::Values(LayoutRow{"catalogue_type_plain", std::nullopt, false, false, {15, false}},
                                           LayoutRow{"catalogue_type_with_label", std::nullopt, true, true, {15, true}},
                                           LayoutRow{"format_of_os_3", "3", false, true, {15, true}},
                                           LayoutRow{"format_of_os_2_2_with_label", "2.2", true, false, {31, false}},
                                           LayoutRow{"format_of_os_p2dos", "p2dos", false, false, {31, false}, true},
                                           LayoutRow{"format_of_os_isx", "isx", false, false, {15, false}}),
                         testing::NameOfRow{});

}  // namespace
}  // namespace morvane
