/*
 * Tests the text shown for the ten disk parameter block rows. DpbValueTexts gives every row,
 * DpbValueText gives one row, and each row is decimal unless its DpbHexChoices box asks for hex.
 * DpbValue gives the raw number. HexChoicesFromFieldNames turns a comma-separated list of field
 * names into ticked boxes, or an error text.
 */
#include "core/tools/disk_parameter_block.h"

#include <gtest/gtest.h>

#include <string>

#include "support/disk_image.h"

namespace morvane {
namespace {

using Texts = std::array<std::string, kDpbRowCount>;

TEST(DiskParameterBlock, RowsOfTheDefaultTypeInDecimalAndHex) {
    OpenDisk disk;
    testing::LoadBlankImage(disk, testing::kDefaultType);
    EXPECT_EQ(DpbValueTexts(disk, {}), (Texts{"26", "3", "7", "0", "242", "63", "C000", "16", "2", "0"}));

    DpbHexChoices maxBlocks{};
    // Only the Max Blocks row (index 4) is ticked, so 242 shows as F2.
    maxBlocks[4] = true;
    EXPECT_EQ(DpbValueText(disk, 4, maxBlocks), "F2");

    DpbHexChoices all;
    all.fill(true);
    // Dir Bit Map shows C000 here and in the all-decimal case above, so it is hexadecimal whatever
    // its box holds.
    all[kDirBitMapRow] = false;  // its box is grayed: hexadecimal whatever it holds
    disk.viewingSkew = 12;          // the Skew and Resv Tracks rows stay decimal
    // Even with every box ticked, Resv Tracks stays "2" and the skew of 12 stays "12".
    EXPECT_EQ(DpbValueTexts(disk, all), (Texts{"1A", "3", "7", "0", "F2", "3F", "C000", "10", "2", "12"}));

    EXPECT_EQ(DpbRowNames(), (std::array<std::string_view, kDpbRowCount>{
                                 "Sectors Per Track", "Block Shift", "Block Mask", "Extent Mask", "Max Blocks", "# Dir",
                                 "Dir Bit Map", "Dir Check", "Resv Tracks", "Skew"}));
}

TEST(DiskParameterBlock, ValuesBeforeAnyImageAndOfAWideType) {
    // With no image loaded, every row reads 0.
    const OpenDisk none;
    EXPECT_EQ(DpbValueTexts(none, {}), (Texts{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));

    OpenDisk dshd;
    testing::LoadBlankImage(dshd, testing::kDshdType);
    DpbHexChoices hex;
    hex.fill(true);
    EXPECT_EQ(DpbValueTexts(dshd, hex), (Texts{"48", "4", "F", "0", "2C6", "FF", "F000", "40", "2", "0"}));
    EXPECT_EQ(DpbValue(dshd, 6), 0xF000);
    EXPECT_EQ(DpbValue(dshd, 9), 0);
    // A row index outside 0 to 9, such as -1, reads as 0 instead of failing.
    EXPECT_EQ(DpbValue(dshd, -1), 0);
}

TEST(DiskParameterBlock, HexRowsNamedByField) {
    // Collects the indices of the ticked boxes as a digit string, or returns the error text.
    const auto ticked = [](std::string_view list) {
        std::string rows;
        const auto hex = HexChoicesFromFieldNames(list);
        if (!hex) return "error: " + hex.error();
        for (int r = 0; r < kDpbHexBoxCount; ++r)
            if ((*hex)[static_cast<std::size_t>(r)]) rows += std::to_string(r);
        return rows;
    };
    // DSM is row 4 and AL is row 6.
    EXPECT_EQ(ticked("DSM,AL"), "46");
    // Names match in any case, and spaces around them are ignored.
    EXPECT_EQ(ticked("spt, bsh ,BLM,EXM,DSM,DRM,AL,CKS"), "01234567");
    EXPECT_EQ(ticked("OFF"), "error: the OFF row is always decimal");
    EXPECT_EQ(ticked("DSM,skew"), "error: the skew row is always decimal");
    EXPECT_EQ(ticked("DPB"), "error: 'DPB' is not a row: use SPT, BSH, BLM, EXM, DSM, DRM, AL or CKS");
    // A trailing comma leaves an empty name, which is refused like any unknown one.
    EXPECT_EQ(ticked("DSM,"), "error: '' is not a row: use SPT, BSH, BLM, EXM, DSM, DRM, AL or CKS");
}

}  // namespace
}  // namespace morvane
