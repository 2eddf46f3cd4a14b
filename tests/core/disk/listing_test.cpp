/*
 * Tests the directory listing. The DirectoryListing fixture loads a blank image of a geometry into
 * the session state and writes raw entries. It reads rows through ListDirectory and ImageListRows
 * and totals through StatusLineText. The block map uses 'D' for directory blocks, '*' for held
 * blocks and '.' for free ones. The tests cover row columns, the grouping of extents by user and
 * name, free space counts with cross-linked and stray pointers, 16-bit pointers, an image too
 * short for its type, reading again after changes, and sector skew.
 */
#include "core/disk/listing.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/disk/listing_rows.h"
#include "core/platform/host_files.h"
#include "support/disk_image.h"
#include "support/fake_environment.h"
#include "support/scripted_prompt.h"
#include "support/session_rig.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::DiskGeometry;
using testing::entry;
using testing::kDefaultType;
using testing::kDshdType;

using Row = std::pair<std::string, int>;

// SessionRig supplies the state and the prompt these tests read; gtest supplies the test.
class DirectoryListing : public ::testing::Test, public morvane::testing::SessionRig<> {
protected:
    // The image path is set so that the "Not Big Enough" row can name the file.
    void Load(const DiskGeometry& g) {
        testing::LoadBlankImage(state.disk, g);
        state.disk.imagePath = "/images/TEST.DSK";
    }
    void Put(std::int32_t de, const DirEntry& e) { ASSERT_TRUE(WriteDirEntry(state.disk, de, e).ok()); }
    // imageList as (text, item data) pairs.
    std::vector<Row> Rows() {
        // Message rows such as "<No Files>" carry file index -1; file rows count from 1.
        std::vector<Row> rows;
        for (const ImageRow& r : ImageListRows(state.disk, ListDirectory(state.disk, state.files), state.thousandsSeparator))
            rows.emplace_back(r.text, r.fileIndex);
        return rows;
    }
};

TEST_F(DirectoryListing, EmptyDirectoryOfTheDefaultType) {
    Load(kDefaultType);
    Listing listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"<No Files>", -1}}));
    // The default type has 243 blocks of 1 KB, 2 of them directory, so an empty disk has 241 ×
    // 1,024 = 246,784 bytes free and a map of 243 characters.
    EXPECT_EQ(StatusLineText(listed, state.thousandsSeparator), "Total Files =0  Free Space = 246,784");
    EXPECT_EQ(listed.blockMap, "DD" + std::string(241, '.'));
    EXPECT_EQ(listed.files.size(), 0u);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(DirectoryListing, RowsInDirectoryOrderWithTotals) {
    Load(kDefaultType);
    DirEntry sys = entry("SUBMIT", "COM", 3, 0, 10, {8, 9});
    // The high bits of type bytes 9 and 10 show as R and S in the row's last column.
    sys[9] |= 0x80;   // read-only
    sys[10] |= 0x80;  // system
    Put(0, entry("STAT", "COM", 0, 0, 41, {2, 3, 4, 5, 6, 7}));
    // The deleted entry is neither listed nor mapped: blocks 20-22 stay '.' in the map.
    Put(1, entry("OLD", "TXT", 0xE5, 0, 80, {20, 21, 22}));  // deleted, still holding pointers
    Put(2, entry("EMPTY", "", 0, 0, 0, {}));
    // The label entry's block 30 is neither listed nor mapped either.
    Put(3, entry("LABEL", "", 0x20, 0, 0, {30}));  // not a file entry
    Put(5, sys);
    Listing listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(Rows(), (std::vector<Row>{
                          {"STAT.COM       41    (    5,248)  #0  ---", 1},
                          {"EMPTY.         0     (        0)  #0  ---", 2},
                          {"SUBMIT.COM     10    (    1,280)  #3  R-S", 3},
                      }));
    // STAT holds blocks 2-7 and SUBMIT blocks 8-9, so 8 of the 241 blocks are used: 233 × 1,024 =
    // 238,592.
    EXPECT_EQ(StatusLineText(listed, state.thousandsSeparator),
              "Total Files =3  Free Space = 238,592");  // 233 free blocks
    EXPECT_EQ(listed.blockMap.substr(0, 12), "DD********..");
    EXPECT_EQ(listed.blockMap.substr(20, 11), "...........");
    EXPECT_EQ(testing::ListedNames(state.disk), (std::vector<std::string>{"STAT.COM", "EMPTY.", "SUBMIT.COM"}));
    EXPECT_EQ(listed.files[2].attributes, 0x503);
}

TEST_F(DirectoryListing, LongNamesAndNumbersPushColumnsAndGroupWithTheLocaleSeparator) {
    Load(kDshdType);
    state.thousandsSeparator = ".";
    DirEntry big = entry("BIGFILE", "DAT", 0, 31, 128, {2, 3}, true);
    // Extent 2 × 32 + 31 = 95 is full, so the file has 96 × 128 = 12,288 records, or 1,572,864
    // bytes.
    big[14] = 2;  // module 2: extent 95, 12,288 records
    Put(0, big);
    Listing listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"BIGFILE.DAT    12288 (1.572.864)  #0  ---", 1}}));
    EXPECT_EQ(StatusLineText(listed, state.thousandsSeparator), "Total Files =1  Free Space = 1.443.840");
}

TEST_F(DirectoryListing, MultiByteSeparatorTakesOneColumnOfTheBytesField) {
    Load(kDefaultType);
    // The bytes column keeps its width in characters, not bytes: four spaces and five characters,
    // as with a one-byte separator.
    state.thousandsSeparator = "\u202F";  // narrow no-break space: three bytes, one column
    Put(0, entry("STAT", "COM", 0, 0, 41, {2, 3, 4, 5, 6, 7}));
    Listing listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"STAT.COM       41    (    5\u202F248)  #0  ---", 1}}));
}

// A file is its user number and its name: the same name in three user areas is three files, each
// with its own size, attributes and extents.
TEST(ListingUserAreas, SameNameInThreeUserAreasIsThreeFiles) {
    // Rows come in user area order, and within an area in the order the files stand.
    testing::SameNameInThreeUserAreas b;
    EXPECT_EQ(b.RowTexts(), (std::vector<std::string>{
                                "XREF.COM       16    (    2,048)  #0  ---",
                                "STAT.COM       8     (    1,024)  #0  ---",
                                "XREF.COM       40    (    5,120)  #1  ---",
                                "C.SUB          1     (      128)  #1  ---",
                                "XREF.COM       24    (    3,072)  #3  ---",
                                "C.SUB          2     (      256)  #3  ---",
                            }));
    std::vector<std::tuple<int, std::string, int>> rows;
    for (const ImageRow& row : ImageListRows(b.state.disk, ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator))
        rows.emplace_back(row.fileIndex, row.fileName, row.user);
    EXPECT_EQ(rows, (std::vector<std::tuple<int, std::string, int>>{{1, "XREF.COM", 0},
                                                                    {2, "STAT.COM", 0},
                                                                    {3, "XREF.COM", 1},
                                                                    {4, "C.SUB", 1},
                                                                    {5, "XREF.COM", 3},
                                                                    {6, "C.SUB", 3}}));
    // The third file's allocation holds 16-bit pointers low byte first: blocks 9 and 10, then
    // zeros.
    EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).files[2].alloc, (Bytes{9, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The map and the free space are those of the blocks, however the files are grouped.
    EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).blockMap.substr(0, 16), "DDDDDDDD*******.");
    EXPECT_EQ(StatusLineText(ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator),
              "Total Files =6  Free Space = 4,100,096");  // 1,001 free blocks of 4 KB
}

// Extents stored in the order 2, 0, 1 are sorted, and each extent's 16 allocation bytes move with
// it; the records add up to 128 + 128 + 5 = 261.
TEST_F(DirectoryListing, ExtentStoredOutOfOrderIsSortedWithItsAllocation) {
    Load(kDefaultType);
    Put(0, entry("LONG", "DAT", 0, 2, 5, {40}));
    Put(1, entry("LONG", "DAT", 0, 0, 128, {20, 21}));
    Put(2, entry("LONG", "DAT", 0, 1, 128, {30, 31}));
    Listing listed = ListDirectory(state.disk, state.files);
    ASSERT_EQ(listed.files.size(), 1u);
    EXPECT_EQ(listed.files[0].extents, (std::vector<std::int32_t>{0, 1, 2}));
    const Bytes& alloc = listed.files[0].alloc;
    ASSERT_EQ(alloc.size(), 48u);
    EXPECT_EQ((std::vector<int>{alloc[0], alloc[1], alloc[16], alloc[17], alloc[32]}),
              (std::vector<int>{20, 21, 30, 31, 40}));
    EXPECT_EQ(listed.files[0].records, 261);
}

// The extent number is S2 × 32 + EX, so the entry with EX 8 and S2 1 is extent 40.
TEST_F(DirectoryListing, ExtentsBeyondHalfAMegabyteFollowTheirModule) {
    Load(kDshdType);
    // 640 KB file: extents 0..4 in module 0 would be EX 0..31; the last entry lies in module 1.
    DirEntry last = entry("HUGE", "BIN", 0, 8, 0x80, {300, 301}, true);
    last[14] = 1;  // extent 40
    Put(0, last);
    Put(1, entry("HUGE", "BIN", 0, 31, 0x80, {200, 201}, true));
    Put(2, entry("HUGE", "BIN", 0, 15, 0x80, {100, 101}, true));
    Listing listed = ListDirectory(state.disk, state.files);
    // The files' records come to (40 + 1) × 128, counting every extent up to the last as full.
    EXPECT_EQ(listed.files[0].extents, (std::vector<std::int32_t>{15, 31, 40}));
    EXPECT_EQ(listed.files[0].alloc[0], 100);
    // The allocation holds pointers of two bytes, so byte 32 of the third extent is the low byte
    // of block 300.
    EXPECT_EQ(listed.files[0].alloc[32], 300 & 0xFF);
    EXPECT_EQ(listed.files[0].records, 41 * 128);
}

// DSM 710 gives a map of 711 blocks, with 4 of them directory. The out-of-range pointer 711 is
// dropped, so 711 − 4 − 3 = 704 blocks of 2 KB are free.
TEST_F(DirectoryListing, SixteenBitPointersAboveDsm255) {
    Load(kDshdType);
    Put(0, entry("WIDE", "COM", 0, 0, 64, {261, 300, 710, 711}, true));  // 711 is beyond DSM
    Listing listed = ListDirectory(state.disk, state.files);
    const std::string& map = listed.blockMap;
    ASSERT_EQ(map.size(), 711u);
    EXPECT_EQ(map.substr(0, 5), "DDDD.");
    EXPECT_EQ(map[261], '*');
    EXPECT_EQ(map[300], '*');
    EXPECT_EQ(map[710], '*');
    EXPECT_EQ(std::count(map.begin(), map.end(), '*'), 3);
    EXPECT_EQ(StatusLineText(listed, state.thousandsSeparator),
              "Total Files =1  Free Space = 1,441,792");  // 704 blocks of 2 KB
}

// The cross-linked block 5 is subtracted twice and the pointer into the directory once; the
// directory block stays 'D' in the map.
TEST_F(DirectoryListing, InconsistentDirectoriesFollowTheCountingRule) {
    Load(kDefaultType);
    Put(0, entry("A", "COM", 0, 0, 8, {5}));
    Put(1, entry("B", "COM", 0, 0, 8, {5}));    // cross-linked block: counted twice
    Put(2, entry("C", "COM", 0, 0, 8, {1}));    // pointer into the directory
    Put(3, entry("D", "COM", 0, 0, 8, {250}));  // pointer beyond DSM: ignored
    Listing listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(listed.blockMap.substr(0, 6), "D*...*");
    EXPECT_EQ(StatusLineText(listed, state.thousandsSeparator),
              "Total Files =4  Free Space = 243,712");  // 243 - 2 - 3 blocks
}

// Every block of this geometry is a directory block, so the free space comes out as 0 and not a
// negative count.
TEST_F(DirectoryListing, DirectoryBlocksBeyondTheDiskLeaveNoNegativeCount) {
    Load({4 * 1024 + 0, 8, 3, 7, 0, 3, 15, 16, 0, 0});
    Listing listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(listed.blockMap, "DDDD");
    EXPECT_EQ(StatusLineText(listed, state.thousandsSeparator), "Total Files =0  Free Space = 0");
}

// 2,000 entries spread over user areas 0-15 are all listed, and the last row's file index is 2000.
TEST_F(DirectoryListing, MoreThanTenTwentyFourNamesAreAllListed) {
    Load({2 * 1024 * 1024, 32, 5, 31, 1, 511, 2047, 16, 0, 0});
    for (int de = 0; de < 2000; ++de) Put(de, entry("F" + std::to_string(de), "TXT", de % 16, 0, 0, {}));
    Listing listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(listed.files.size(), 2000u);
    ASSERT_EQ(ImageListRows(state.disk, listed, state.thousandsSeparator).size(), 2000u);
    EXPECT_EQ(ImageListRows(state.disk, listed, state.thousandsSeparator)[1999].fileIndex, 2000);
    EXPECT_EQ(listed.files[1999].name, "F1999.TXT");
}

// Each length in turn reloads the image; one byte short of the minimum closes the disk and leaves
// only the message row.
TEST_F(DirectoryListing, ImageShorterThanItsTypeIsClosed) {
    // Reserved tracks plus 243 blocks of 1 KB: 255,488 bytes (the catalogued size adds a spare track).
    const std::int64_t minimum = 2 * 26 * 128 + 243 * 1024;
    for (std::int64_t length : {minimum - 1, minimum, kDefaultType.size}) {
        testing::LoadImage(state.disk, kDefaultType, Bytes(static_cast<std::size_t>(length), 0xE5));
        state.disk.imagePath = "/images/TEST.DSK";
        Listing listed = ListDirectory(state.disk, state.files);
        if (length < minimum) {
            EXPECT_EQ(Rows(), (std::vector<Row>{{"File '/images/TEST.DSK' Not Big Enough", -1}}));
            EXPECT_FALSE(state.disk.IsOpen());
        } else {
            EXPECT_EQ(Rows(), (std::vector<Row>{{"<No Files>", -1}})) << length;
            EXPECT_TRUE(state.disk.IsOpen());
        }
    }
}

// Each call reads the image again: once A is deleted its block 2 frees up, giving "DD.*".
TEST_F(DirectoryListing, RebuiltFromTheImageEachTime) {
    Load(kDefaultType);
    Put(0, entry("A", "COM", 0, 0, 8, {2}));
    Put(1, entry("B", "COM", 0, 0, 8, {3}));
    Listing listed = ListDirectory(state.disk, state.files);
    ASSERT_EQ(listed.files.size(), 2u);
    Put(0, entry("A", "COM", 0xE5, 0, 8, {2}));
    listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"B.COM          8     (    1,024)  #0  ---", 1}}));
    EXPECT_EQ(listed.files.size(), 1u);
    EXPECT_EQ(listed.blockMap.substr(0, 4), "DD.*");

    // Without an image, the rows are empty and the status line reads "No File Open".
    state.disk.imageFile.reset();  // no image open: nothing is listed (the window keeps what it showed)
    listed = ListDirectory(state.disk, state.files);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(StatusLineText(listed, state.thousandsSeparator), "No File Open");
}

// Read through skew 6, the four entries come back in the order written. Read with skew 0, the
// entries written at D's and C's places come back swapped.
TEST_F(DirectoryListing, SkewedImageListsThroughItsTable) {
    // The same directory written through a skew-6 table reads back only through that table.
    testing::LoadBlankImage(state.disk, kDefaultType, 6);
    Put(0, entry("A", "COM", 0, 0, 8, {}));   // logical sector 0: physical 1
    Put(4, entry("B", "COM", 0, 0, 8, {}));   // sector 1: physical 7, read unskewed as entry 24
    Put(8, entry("C", "COM", 0, 0, 8, {}));   // sector 2: physical 13, unskewed entry 48
    Put(24, entry("D", "COM", 0, 0, 8, {}));  // sector 6: physical 11, unskewed entry 40
    Listing listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(testing::ListedNames(state.disk), (std::vector<std::string>{"A.COM", "B.COM", "C.COM", "D.COM"}));
    UseSkew(state.disk, 0);
    listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(testing::ListedNames(state.disk), (std::vector<std::string>{"A.COM", "B.COM", "D.COM", "C.COM"}));
}

}  // namespace
}  // namespace morvane
