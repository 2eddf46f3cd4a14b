/*
 * Tests single 32-byte directory entries. It covers writing one into the image at any skew and
 * reading its name, extent number, record count and attribute word. It also covers building an
 * entry's exact bytes from its fields and refusing illegal characters in file names. Disks are
 * blank images from LoadBlankImage, and entries come from the entry helper or from EncodeDirEntry,
 * with the decoders checked against both.
 */
#include "core/disk/directory_entry.h"

#include <gtest/gtest.h>

#include "core/disk/addressing.h"
#include "core/disk/listing_rows.h"
#include "support/disk_image.h"
#include "support/scripted_prompt.h"

namespace morvane {
namespace {

using testing::entry;
using testing::kDefaultType;
using testing::LoadBlankImage;

TEST(DirectoryEntry, PutReplacesOnlyItsOwnThirtyTwoBytes) {
    // Skew 0 and skew 6 put the directory's first sector at different image offsets; the byte
    // check below finds it through RecordOfSector either way.
    for (std::int16_t skew : {0, 6}) {
        OpenDisk disk;
        auto& file = LoadBlankImage(disk, kDefaultType, skew);
        const DirEntry a = entry("A", "COM", 0, 0, 1, {2}), b = entry("B", "COM", 1, 0, 2, {3}),
                       c = entry("C", "COM", 2, 0, 3, {4}), d = entry("D", "COM", 3, 0, 4, {5});
        // Four entries fill the first 128-byte record, so rewriting entry 2 must keep its
        // neighbours' bytes as they were.
        for (auto [de, e] : {std::pair{0, a}, {1, b}, {2, c}, {3, d}}) ASSERT_TRUE(WriteDirEntry(disk, de, e).ok());
        const DirEntry replaced = entry("NEW", "TXT", 5, 1, 9, {6, 7});
        ASSERT_TRUE(WriteDirEntry(disk, 2, replaced).ok());
        EXPECT_EQ(ReadDirEntry(disk, 0), a);
        EXPECT_EQ(ReadDirEntry(disk, 1), b);
        EXPECT_EQ(ReadDirEntry(disk, 2), replaced);
        EXPECT_EQ(ReadDirEntry(disk, 3), d);
        // Entries 0..3 share the first record of the data area, wherever the table puts it.
        const std::size_t at = static_cast<std::size_t>(RecordOfSector(disk, 0) - 1) * 128 + 64;
        EXPECT_EQ(file.bytes()[at + 1], 'N') << "skew " << skew;
        // The write must neither grow nor shrink the image.
        EXPECT_EQ(file.Length(), kDefaultType.size);
    }
}

TEST(DirectoryEntry, PutOnAReadOnlyImageFails) {
    OpenDisk disk;
    testing::LoadBlankImage(disk, kDefaultType);
    // An all-0xE5 image marked read-only: the refused write must leave entry 0's first byte at
    // 0xE5.
    disk.imageFile = std::make_unique<MemoryRecordFile>(Bytes(kDefaultType.size, 0xE5), true);
    EXPECT_FALSE(WriteDirEntry(disk, 0, entry("A", "COM", 0, 0, 1, {2})).ok());
    EXPECT_EQ(ReadDirEntry(disk, 0)[0], 0xE5);
}

TEST(DirectoryEntry, DisplayNames) {
    DirEntry readOnlyStat = entry("STAT", "COM", 0, 0, 0, {});
    readOnlyStat[9] = 0xC3;  // C with the read-only bit
    DirEntry highName = entry("AB", "TXT", 0, 0, 0, {});
    highName[1] = 'A' | 0x80;  // f1' and f2', as cpmchattr sets them: attributes, not the name
    highName[2] = 'B' | 0x80;
    const struct {
        DirEntry e;
        std::string name;
    } cases[] = {
        {readOnlyStat, "STAT.COM"},
        {entry("NOTES", "", 0, 0, 0, {}), "NOTES."},
        {entry("PIP", "COM", 15, 0, 0, {}), "PIP.COM"},
        {entry("FULLNAME", "TXT", 0, 0, 0, {}), "FULLNAME.TXT"},
        {entry("", "", 0, 0, 0, {}), "."},
        {highName, "AB.TXT"},
        {entry("PIP", "COM", 20, 0, 0, {}), "PIP.COM"},  // the user byte is KindOfEntry's to read
    };
    // Bit 7 of a name or type letter is dropped from the name. A missing type keeps the dot, and a
    // blank name and type show as a lone dot.
    for (const auto& c : cases) EXPECT_EQ(EntryName(c.e), c.name) << c.name;
}

TEST(DirectoryEntry, SizeCountsModulesOfThirtyTwoExtents) {
    const struct {
        int ex, s2, rc;
        std::int32_t extent, records;
    } cases[] = {
        // clang-format off
        {0, 0, 0, 0, 0},
        {2, 0, 0x80, 2, 384},
        {0, 0, 41, 0, 41},
        {33, 0, 5, 33, 4229},    // EX above 31 with S2 0 is taken as it stands
        {0, 1, 5, 32, 4101},     // first extent of the second module (512 KB)
        {31, 1, 128, 63, 8192},  // a full 1 MB file
        {3, 2, 7, 67, 8583},
        // clang-format on
    };
    // EntryRecords is the extent number times 128 plus RC. For example, EX 3 with S2 2 gives
    // extent 2 × 32 + 3 = 67, and 67 × 128 + 7 = 8583 records.
    for (const auto& c : cases) {
        DirEntry e = entry("BIG", "DAT", 0, c.ex, c.rc, {});
        e[14] = static_cast<std::uint8_t>(c.s2);
        e[13] = 0x55;  // S1 plays no part
        EXPECT_EQ(ExtentNumber(e), c.extent) << c.ex << "/" << c.s2;
        EXPECT_EQ(EntryRecords(e), c.records) << c.ex << "/" << c.s2;
    }
}

TEST(DirectoryEntry, AttributeWordAndItsText) {
    const struct {
        int user;
        bool ro, sys, arc;
        std::uint16_t word;
        const char* text;
    } cases[] = {
        {0, false, false, false, 0x000, "#0  ---"}, {3, true, true, false, 0x503, "#3  R-S"},
        {12, false, false, true, 0x20C, "#12 -A-"}, {15, true, true, true, 0x70F, "#15 RAS"},
        {0, true, false, false, 0x100, "#0  R--"},
    };
    // The word keeps the user number in its low byte. Bit 7 of the first, second and third type
    // letters gives read-only 0x100, system 0x400 and archive 0x200. User 3 with read-only and
    // system is therefore 0x503.
    for (const auto& c : cases) {
        DirEntry e = entry("STAT", "COM", c.user, 0, 0, {});
        if (c.ro) e[9] |= 0x80;
        if (c.sys) e[10] |= 0x80;
        if (c.arc) e[11] |= 0x80;
        EXPECT_EQ(EntryAttributes(e), c.word) << c.text;
        ListedFile file;
        file.name = EntryName(e);
        file.attributes = EntryAttributes(e);
        // The row ends with the user number padded to three characters, a blank, then the R, A and
        // S flags in that order.
        const std::string row = ListedFileRowText(file, ",");
        EXPECT_EQ(row.substr(row.size() - 7), c.text);  // the row's user and attribute columns
        EXPECT_EQ(EntryName(e), "STAT.COM");
    }
    EXPECT_EQ(EntryAttributes(entry("X", "", 0xE5, 0, 0, {})), 0xE5);  // UU travels in the low byte
}

// An entry encoded from its fields: its 32 literal bytes, and the decoders reading the fields back.
struct Encoded {
    const char* name;
    // In order: user, name, type, attribute word, EX, S1, S2, RC, allocation pointers, and whether
    // the pointers are two bytes wide.
    DirEntryFields fields;
    DirEntry bytes;
    std::string listedName;
    std::int32_t extent;
    std::uint16_t attributes;
    std::vector<std::int32_t> blocks;  // AllocationBlocks of the field, zero slots kept
};

class EncodedEntry : public ::testing::TestWithParam<Encoded> {};

TEST_P(EncodedEntry, HasItsBytesAndDecodesToItsFields) {
    const Encoded& c = GetParam();
    const DirEntry e = EncodeDirEntry(c.fields);
    EXPECT_EQ(e, c.bytes);
    EXPECT_EQ(EntryName(e), c.listedName);
    EXPECT_EQ(ExtentNumber(e), c.extent);
    EXPECT_EQ(EntryAttributes(e), c.attributes);
    // With 300, which is above 255, the 16 pointer bytes at offset 16 read back as eight two-byte
    // values. With 255 they read back as sixteen single bytes.
    EXPECT_EQ(AllocationBlocks(c.fields.wideBlocks ? 300 : 255, e.data() + 16, 16), c.blocks);
}

// Inclusive of both ends: Counting(1, 17) gives 17 values, one more than a narrow entry's 16
// pointer bytes hold.
std::vector<std::int32_t> Counting(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> out;
    for (std::int32_t b = first; b <= last; ++b) out.push_back(b);
    return out;
}

// C, O and M with bit 7 set: the type COM as written with read-only, system and archive all on.
constexpr std::uint8_t kR = 'C' | 0x80, kS = 'O' | 0x80, kA = 'M' | 0x80;

// In these rows, 300 is stored low byte first as 0x2C 0x01, and EX 3 with S2 2 makes extent 67.
// Names and types are padded with blanks or cut to eight and three letters.
INSTANTIATE_TEST_SUITE_P(
    Entries, EncodedEntry,
    ::testing::Values(
        Encoded{
            "AttributesInBitSevenOfTheTypeAndByteThirteen",
            {3, "STAT", "COM", kReadOnlyAttribute | kSystemAttribute | kArchiveAttribute, 2, 0x45, 0, 0x29, {2, 3, 4}},
            {3, 'S', 'T', 'A', 'T', ' ', ' ', ' ', ' ', kR, kS, kA, 2, 0x45, 0, 0x29,
             2, 3,   4,   0,   0,   0,   0,   0,   0,   0,  0,  0,  0, 0,    0, 0},
            "STAT.COM",
            2,
            0x703,
            {2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        Encoded{"WidePointersInALaterModule",
                {0, "BIG", "DAT", 0, 3, 0, 2, 0x80, {300, 0x1234}, true},
                {0,    'B', 'I',  'G',  ' ', ' ', ' ', ' ', ' ', 'D', 'A', 'T', 3, 0, 2, 0x80,
                 0x2C, 1,   0x34, 0x12, 0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0},
                "BIG.DAT",
                67,
                0,
                {300, 0x1234, 0, 0, 0, 0, 0, 0}},
        // Only the user's own byte of the attribute word goes to byte 0: the low byte is not read.
        Encoded{"LongNameCutAndPointersBeyondTheFieldLeftOut",
                {15, "LONGERNAME", "TEXT", 0x0F, 0, 0, 0, 0x80, Counting(1, 17)},
                {15, 'L', 'O', 'N', 'G', 'E', 'R', 'N', 'A', 'T', 'E', 'X', 0,  0,  0,  0x80,
                 1,  2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13, 14, 15, 16},
                "LONGERNA.TEX",
                0,
                15,
                Counting(1, 16)},
        Encoded{"BlankNameWithAType",
                {0, "", "ABC", 0, 0, 0, 0, 1, {5}},
                {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'A', 'B', 'C', 0, 0, 0, 1,
                 5, 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0},
                ".ABC",
                0,
                0,
                {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<Encoded>& info) { return std::string(info.param.name); });

// Each bad name raises exactly one message: lower case, a blank, a dot, a tab and a byte above
// 0x7F are all refused. An empty name and the punctuation in the good list pass with no message.
TEST(DirectoryEntry, IllegalNameCharTellsTheUserOnce) {
    for (const char* bad : {"stat", "MY FILE", "A.B", "TAB\t", "\xC4"}) {
        testing::ScriptedPrompt prompt;
        EXPECT_TRUE(HasIllegalNameChar(bad, prompt)) << bad;
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0], (testing::Shown{"message", "Illegal Character in File Name", "Name Error"}));
    }
    for (const char* good : {"", "!#(/", "STAT", "A-1+$%@)", "Z9"}) {
        testing::ScriptedPrompt prompt;
        EXPECT_FALSE(HasIllegalNameChar(good, prompt)) << good;
        EXPECT_TRUE(prompt.shown.empty());
    }
}

}  // namespace
}  // namespace morvane
