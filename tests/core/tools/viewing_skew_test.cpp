#include "core/tools/viewing_skew.h"

#include <gtest/gtest.h>

#include <string>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/addressing.h"
#include "core/disk/format_layout.h"
#include "core/disk/listing_rows.h"
#include "core/opening/open_image.h"
#include "core/transfer/delete.h"
#include "support/filled_image.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"
#include "ui/window/waste_bin.h"

namespace morvane {
namespace {

using testing::entry;

// Three files of an image stored at skew 6. Directory sector 1 lies in physical sector 7, which the plain
// order also reads as a directory sector; sector 3 lies in physical sector 19, beyond the 16 the plain
// order reads.
struct StoredAtSkewSix : testing::Bench {
    StoredAtSkewSix() : Bench(testing::kDefaultType) {
        UseSkew(state.disk, 6);
        Put(0, {entry("FIRST", "TXT", 0, 0, 8, {2})});
        Put(4, {entry("SECOND", "TXT", 0, 0, 8, {3})});
        Put(12, {entry("THIRD", "COM", 1, 0, 8, {4})});
    }
};

TEST(ViewingSkew, EveryChangeRebuildsTheTableAndListsAgain) {
    StoredAtSkewSix b;
    ApplyViewingSkew(b.state, 0);
    const std::vector<std::string> plain = b.RowTexts();
    EXPECT_EQ(plain, (std::vector<std::string>{"FIRST.TXT      8     (    1,024)  #0  ---",
                                               "SECOND.TXT     8     (    1,024)  #0  ---"}));
    EXPECT_EQ(StatusLineText(ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator), "Total Files =2  Free Space = 244,736");

    ApplyViewingSkew(b.state, 6);
    EXPECT_EQ(b.RowTexts(), (std::vector<std::string>{"FIRST.TXT      8     (    1,024)  #0  ---",
                                                      "SECOND.TXT     8     (    1,024)  #0  ---",
                                                      "THIRD.COM      8     (    1,024)  #1  ---"}));
    EXPECT_EQ(StatusLineText(ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator), "Total Files =3  Free Space = 243,712");
    EXPECT_EQ(b.state.disk.mapping.trackRecord[2], 7);
    EXPECT_EQ(b.state.disk.viewingSkew, 0);  // the skew of opening, which the DPB window shows, stays

    // Back and forth: the same table, the same listing.
    ApplyViewingSkew(b.state, 0);
    EXPECT_EQ(b.RowTexts(), plain);
    EXPECT_EQ(b.state.disk.mapping.trackRecord[2], 2);
}

TEST(ViewingSkew, WithNoImageOpenTheListIsOnlyEmptied) {
    StoredAtSkewSix b;
    b.state.disk.imageFile.reset();
    ApplyViewingSkew(b.state, 6);
    EXPECT_TRUE(ImageListRows(b.state.disk, ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator).empty());
    EXPECT_TRUE(b.prompt.shown.empty());
}

struct Reopened {
    std::string name;
    std::int16_t openingSkew;
    std::int32_t viewedBefore;  // the viewing skew set on the image before it was closed
};

class ViewingSkewAfterOpening : public ::testing::TestWithParam<Reopened> {};

// Whatever skew the image was viewed at before, an image opened afresh shows in the box the skew its
// listing is read at, whatever the skew of opening is: the box, the listing and "Save Skewed" agree.
TEST_P(ViewingSkewAfterOpening, TheBoxShowsTheSkewTheListingIsReadAt) {
    const Reopened& c = GetParam();
    testing::Bench b(testing::kDefaultType);
    b.folder.Write("SKEWED.DSK", testing::StoredAtSkew(testing::FilledImage(testing::kDefaultType, 14), 26, 6));
    b.state.catalogue.types = {DecodeEntryLine("00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD")};
    b.state.disk.viewingSkew = c.openingSkew;
    const std::string path = b.folder.Path("SKEWED.DSK");
    OpenImage(b.state, path);
    ApplyViewingSkew(b.state, c.viewedBefore);
    EXPECT_EQ(ViewingSkewToShow(b.state.disk, c.viewedBefore), c.viewedBefore);
    CloseImage(b.state);
    EXPECT_EQ(ViewingSkewToShow(b.state.disk, c.viewedBefore), c.viewedBefore);  // nothing open: kept

    OpenImage(b.state, path);
    ASSERT_TRUE(b.state.disk.IsOpen());
    const std::vector<std::string> opened = b.RowTexts();
    const std::int32_t shown = ViewingSkewToShow(b.state.disk, c.viewedBefore);
    EXPECT_EQ(shown, c.openingSkew);
    // Read again at the skew shown, the image lists as it was opened.
    ApplyViewingSkew(b.state, shown);
    EXPECT_EQ(b.RowTexts(), opened);
    EXPECT_TRUE(b.prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(ViewingSkew, ViewingSkewAfterOpening,
                         ::testing::Values(Reopened{"ViewedAt6OpenedAt0", 0, 6}, Reopened{"ViewedAt0OpenedAt0", 0, 0},
                                           Reopened{"ViewedAt0OpenedAt6", 6, 0}, Reopened{"ViewedAt3OpenedAt6", 6, 3}),
                         testing::NameOfRow{});

// A disk format's viewing skew moves whole physical sectors, over 0 to its sectors per track - 1, and
// a format that orders its sectors by a table takes none.
TEST(ViewingSkew, OfADiskFormatMovesItsPhysicalSectors) {
    DiskFormat format;
    format.name = "five12";
    format.sectorBytes = 512;
    format.sectorsPerTrack = 10;
    format.tracks = 40;
    format.skew.step = 3;
    format.bootTracks = 1;
    format.blockBytes = 1024;
    format.directoryEntries = 64;
    const auto atStep = [&](int step) {
        DiskFormat f = format;
        f.skew.step = step;
        return LayoutOf(f).mapping;
    };

    testing::Bench b(testing::kDefaultType);
    b.folder.Write("FIVE.IMG", Bytes(static_cast<std::size_t>(ImageBytes(format)), 0xE5));
    const std::string path = b.folder.Path("FIVE.IMG");
    OpenImageFileAsFormat(b.state, OpenImageFile(b.state, path).file, format, true);
    ASSERT_TRUE(b.state.disk.IsOpen());
    EXPECT_EQ(ViewingSkewToShow(b.state.disk, 0), 3);  // the format's own step
    EXPECT_EQ(ViewingSkewRangeOf(b.state.disk).highest, 9);

    EXPECT_TRUE(ApplyViewingSkew(b.state, 0));
    EXPECT_EQ(b.state.disk.mapping, atStep(0));
    EXPECT_EQ(ViewingSkewToShow(b.state.disk, 3), 0);
    EXPECT_TRUE(ApplyViewingSkew(b.state, 9));
    EXPECT_EQ(b.state.disk.mapping, atStep(9));
    EXPECT_FALSE(ApplyViewingSkew(b.state, 10));
    EXPECT_EQ(ViewingSkewRefusal(b.state.disk, 10), "skew 10 is outside 0 to 9 for disk format 'five12'");
    EXPECT_EQ(b.state.disk.mapping, atStep(9));

    format.skew.table = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9};
    OpenImageFileAsFormat(b.state, OpenImageFile(b.state, path).file, format, true);
    const RecordMapping byTable = b.state.disk.mapping;
    EXPECT_FALSE(ViewingSkewRangeOf(b.state.disk).applies);
    EXPECT_FALSE(ApplyViewingSkew(b.state, 0));
    EXPECT_EQ(b.state.disk.mapping, byTable);

    // Closed, the scroll bar takes the catalogue types' range again.
    CloseImage(b.state);
    EXPECT_TRUE(ViewingSkewRangeOf(b.state.disk).applies);
    EXPECT_EQ(ViewingSkewRangeOf(b.state.disk).highest, 255);
}

}  // namespace
}  // namespace morvane
