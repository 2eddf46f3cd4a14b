/*
 * Tests the pieces that turn a disk design into its type code: fixed-width hex digits, byte-pair
 * reversal into little-endian order, the extent mask chosen by block size and block count, and
 * refusals for inputs the code cannot hold. It also checks the whole code string built from the
 * inputs and a file size. That file size comes from FileSizeOfText in size_derivation, so a typed
 * or blank size text feeds the code's first group.
 */
#include "core/designer/type_code.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/designer/size_derivation.h"

namespace morvane {
namespace {

TEST(TypeCode, HexFieldsAndBytePairs) {
    const struct {
        std::int64_t value;
        int digits;
        const char* hex;
    } cases[] = {
        {256256, 8, "0003E900"}, {26, 4, "001A"}, {3, 2, "03"},    {0x12345, 4, "2345"},
        {-1, 8, "FFFFFFFF"},     {-1, 2, "FF"},   {-2, 4, "FFFE"}, {0, 2, "00"},
    };
    // HexDigits keeps only the lowest digits, so 0x12345 in four digits loses its top 1. Negative
    // values come out in two's complement at the given width, -2 in four digits being FFFE.
    for (const auto& c : cases) EXPECT_EQ(HexDigits(c.value, c.digits), c.hex) << c.value;
    EXPECT_EQ(ReverseBytePairs("0003E900"), "00E90300");
    EXPECT_EQ(ReverseBytePairs("0100"), "0001");
    EXPECT_EQ(ReverseBytePairs("0003E90"), "0E90300");  // a last lone digit is a group of its own
    // LittleEndianHex is HexDigits followed by pair reversal: 256 in four digits is 0100, reversed
    // to 0001.
    EXPECT_EQ(LittleEndianHex(256, 4), "0001");
}

TEST(TypeCode, ExtentMaskByBlockSizeAndBlockCount) {
    const struct {
        int blockSize;
        const char* atMost256;
        const char* moreThan256;
    } rows[] = {
        {1024, "00", "XX"}, {2048, "01", "00"}, {4096, "03", "01"}, {8192, "07", "03"}, {16384, "0F", "07"},
    };
    // Past 256 blocks, each size takes the mask the next smaller size has at 256 or fewer; 1024
    // has no smaller size and shows XX.
    for (const auto& r : rows) {
        // Block sizes are passed by list position, 4096 being position 2.
        const int k = ListPosition(DesignList::BlockSize, r.blockSize);
        EXPECT_EQ(ExtentMaskText(k, 256), r.atMost256) << r.blockSize;
        EXPECT_EQ(ExtentMaskText(k, 257), r.moreThan256) << r.blockSize;
    }
}

struct BeyondCase {
    const char* name;
    std::string blocks;
    int directoryBlocksPosition;
    std::string checkSize;
    // nullopt when the design fits; otherwise the message naming the value and its allowed range.
    std::optional<std::string> refusal;
};

class DesignBeyondTypeCodeTest : public ::testing::TestWithParam<BeyondCase> {};

TEST_P(DesignBeyondTypeCodeTest, NamesTheValueAndItsRange) {
    const BeyondCase& c = GetParam();
    DesignInputs in;
    in.blocksText = c.blocks;
    // Position p stands for p + 1 directory blocks, so position 3 is checked as 4 and kNoSelection
    // as 0.
    in.directoryBlocksPosition = c.directoryBlocksPosition;
    in.checkSizeText = c.checkSize;
    EXPECT_EQ(DesignBeyondTypeCode(in), c.refusal);
}

constexpr const char* kBlocksRange = "Blocks on Disk must be a whole number from 1 to 65,536, not ";
constexpr const char* kCheckSizeRange = "Check Size must be a whole number from 0 to 65,535, not ";

// 65,537 blocks would be saved as DSM 0, 99,999 as 34,462, 0 as 65,535; a fraction rounds DSM but
// not the size, and 256.4 blocks of 2 KB would get the extent mask of 8-bit block numbers.
INSTANTIATE_TEST_SUITE_P(
    Designs, DesignBeyondTypeCodeTest,
    ::testing::Values(BeyondCase{"Defaults", "243", 1, "16", std::nullopt},
                      BeyondCase{"OneBlockOneDirectoryBlock", "1", 0, "0", std::nullopt},
                      BeyondCase{"EveryBlockNumberAndTheWidestCheckSize", "65536", 15, "65535", std::nullopt},
                      BeyondCase{"BlocksPastSixteenBits", "65537", 1, "16", kBlocksRange + std::string("65537.")},
                      BeyondCase{"BlocksFarPastSixteenBits", "99999", 1, "16", kBlocksRange + std::string("99999.")},
                      BeyondCase{"NoBlocks", "0", 1, "16", kBlocksRange + std::string("0.")},
                      BeyondCase{"AnEmptyBlockCount", "", 1, "16", kBlocksRange + std::string("0.")},
                      BeyondCase{"NegativeBlocks", "-1", 1, "16", kBlocksRange + std::string("-1.")},
                      BeyondCase{"HalfABlock", "204.5", 1, "16", kBlocksRange + std::string("204.5.")},
                      BeyondCase{"AFractionOfABlock", "256.4", 1, "16", kBlocksRange + std::string("256.4.")},
                      BeyondCase{"MoreDirectoryBlocksThanBlocks", "3", 3, "16",
                                 "Blocks For Directory must be from 1 to 3 (the Blocks on Disk), not 4."},
                      BeyondCase{"NoDirectoryBlocks", "243", kNoSelection, "16",
                                 "Blocks For Directory must be from 1 to 243 (the Blocks on Disk), not 0."},
                      BeyondCase{"CheckSizePastSixteenBits", "243", 1, "65536",
                                 kCheckSizeRange + std::string("65536.")},
                      BeyondCase{"NegativeCheckSize", "243", 1, "-1", kCheckSizeRange + std::string("-1.")},
                      BeyondCase{"AFractionalCheckSize", "243", 1, "16.5", kCheckSizeRange + std::string("16.5.")}),
    [](const ::testing::TestParamInfo<BeyondCase>& info) { return std::string(info.param.name); });

// The code is ten groups. The default row traced: 256,256 is 0003E900, written 00E90300; 26
// sectors is 1A00; 1024-byte blocks give 03 07 00; 243 blocks give F200 (242). Directory blocks ×
// block size / 32 − 1 gives 2 × 1024 / 32 − 1 = 63, written 3F00, with one bit per directory block
// (C000). Check size 16 is 1000 and 2 reserved tracks are 0200.
TEST(TypeCode, GroupsOfTheInputsAndTheFileSize) {
    // Copies a default DesignInputs and applies one change, so each row differs from the defaults
    // only where its lambda says.
    auto with = [](auto change) {
        DesignInputs in;
        change(in);
        return in;
    };
    const struct {
        const char* what;
        DesignInputs inputs;
        const char* size;
        const char* code;
    } cases[] = {
        {"design defaults", DesignInputs{}, " 256,256", "00E90300 1A00 03 07 00 F200 3F00 C000 1000 0200"},
        {"257 blocks of 1024", with([](DesignInputs& in) { in.blocksText = "257"; }), " 256,256",
         "00E90300 1A00 03 07 XX 0001 3F00 C000 1000 0200"},
        {"257 blocks of 2048", with([](DesignInputs& in) {
             // 2048-byte blocks give 04 0F. With 257 blocks the extent mask is 00 and DSM is 256
             // (0001), and 2 × 2048 / 32 − 1 = 127 gives 7F00.
             in.blocksText = "257";
             in.blockSizePosition = 1;
         }),
         " 256,256", "00E90300 1A00 04 0F 00 0001 7F00 C000 1000 0200"},
        {"1 directory block", with([](DesignInputs& in) { in.directoryBlocksPosition = 0; }), " 256,256",
         "00E90300 1A00 03 07 00 F200 1F00 8000 1000 0200"},
        {"16 directory blocks", with([](DesignInputs& in) { in.directoryBlocksPosition = 15; }), " 256,256",
         "00E90300 1A00 03 07 00 F200 FF01 FFFF 1000 0200"},
        {"3.5\" DSHD", with([](DesignInputs& in) {
             // Position 72 − 8 selects 72 sectors (4800). 711 blocks give DSM 710 (C602), and four
             // 2048-byte directory blocks give 255 (FF00) with four bits set (F000).
             in.sectorsPerTrackPosition = 72 - 8;
             in.blockSizePosition = 1;
             in.blocksText = "711";
             in.directoryBlocksPosition = 3;
             in.checkSizeText = "64";
         }),
         " 1,474,560", "00801600 4800 04 0F 00 C602 FF00 F000 4000 0200"},
        {"a size typed by hand", DesignInputs{}, "1,000", "E8030000 1A00 03 07 00 F200 3F00 C000 1000 0200"},
        {"a check size that is no number", with([](DesignInputs& in) { in.checkSizeText = "n/a"; }), " 256,256",
         "00E90300 1A00 03 07 00 F200 3F00 C000 0000 0200"},
        {"halves round to even", with([](DesignInputs& in) {
             // Halves round to even after one is taken off: 243.5 blocks give 242.5, which becomes
             // 242 (F200), and check size 16.5 becomes 16 (1000).
             in.blocksText = "243.5";
             in.checkSizeText = "16.5";
         }),
         " 256,256", "00E90300 1A00 03 07 00 F200 3F00 C000 1000 0200"},
        {"lists without a selection", with([](DesignInputs& in) {
             // With nothing selected the size text is blank, so size and sectors are zero. Zero
             // directory blocks give 0 − 1 = −1, written FFFF, with no bits set, and the reserved
             // group is 0000.
             in.sectorsPerTrackPosition = kNoSelection;
             in.directoryBlocksPosition = kNoSelection;
             in.reservedTracksPosition = kNoSelection;
         }),
         " ", "00000000 0000 03 07 00 F200 FFFF 0000 1000 0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeTypeCode(c.inputs, FileSizeOfText(c.size, ",").value), c.code) << c.what;
}

}  // namespace
}  // namespace morvane
