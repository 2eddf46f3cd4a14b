/*
 * Checks the disk designer's size arithmetic, from list positions and typed text through to the
 * label texts it shows and the numbers behind them. DeriveSizes yields every label at once for a
 * given thousands separator. DeriveSizeNumbers and SizeLabels split that work into numbers first
 * and texts second, and FileSizeOfText must read the true size label back to the file size that
 * FileSizeOfNumbers gives. TracksNeededAsShown is tested on its own because rounding up works on
 * the quotient's cut text, not on the double. The last test covers list contents, list positions
 * and the filter on keys typed into the block count.
 */
#include "core/designer/size_derivation.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// Inputs by their values as the lists show them; -1 for a list without a selection.
DesignInputs Inputs(int spt, int blockSize, const std::string& blocks, int reserved) {
    // Fields not set here keep the DesignInputs defaults, which the first table row shows as 243
    // blocks of 1024 on 26 sectors with 2 reserved tracks.
    DesignInputs in;
    // Only sectors per track can be left unselected through this helper; a value absent from its
    // list would also give kNoSelection through ListPosition, as the list test shows for 7.
    in.sectorsPerTrackPosition = spt < 0 ? kNoSelection : ListPosition(DesignList::SectorsPerTrack, spt);
    in.blockSizePosition = ListPosition(DesignList::BlockSize, blockSize);
    in.blocksText = blocks;
    in.reservedTracksPosition = ListPosition(DesignList::ReservedTracks, reserved);
    return in;
}

// Default row traced: 243 × 1024 = 248,832 bytes; 248,832 / 128 / 26 = 74.769… tracks, rounded up
// to 75; plus 2 reserved gives 77; 77 × 26 × 128 = 256,256 bytes in 2002 sectors. Grouped fields
// show a zero as a lone space, while plain fields show 0.
TEST(SizeDerivation, EveryLabelOfTheDefaultsAndTheEdgeRows) {
    // The last field is a flag: it stays false at 4,096 tracks of 16 sectors (65,536 sectors),
    // turns true one track later at 65,552, and is true in both overflow rows.
    const struct {
        const char* what;
        DesignInputs inputs;
        // With -5 blocks the quotient is -1.538…, rounded up toward zero to -1, so the total is 2
        // + (-1) = 1 track. 131071 × 16384 = 2,147,467,264 still fits 32 bits, but 65,551 × 256 ×
        // 128 does not, so only the true size reads Overflow while 16,781,056 sectors are still
        // shown.
        DerivedSizes shown;
    } cases[] = {
        {"design defaults",
         DesignInputs{},
         {"Bytes for Data Tracks = 243 X 1024 =", " 248,832", " 74.769230769", " 75", " 2", " 77",
          "True Disk Size =  77 X 26 X 128 =", " 256,256", " 2002", false}},
        {"256 x 16384 at SPT 8",
         Inputs(8, 16384, "256", 0),
         {"Bytes for Data Tracks = 256 X 16384 =", " 4,194,304", " 4096", " 4096", " 0", " 4,096",
          "True Disk Size =  4,096 X 8 X 128 =", " 4,194,304", " 32768", false}},
        {"257 x 16384 at SPT 16",
         Inputs(16, 16384, "257", 0),
         {"Bytes for Data Tracks = 257 X 16384 =", " 4,210,688", " 2056", " 2056", " 0", " 2,056",
          "True Disk Size =  2,056 X 16 X 128 =", " 4,210,688", " 32896", false}},
        {"exactly 65536 sectors",
         Inputs(16, 16384, "512", 0),
         {"Bytes for Data Tracks = 512 X 16384 =", " 8,388,608", " 4096", " 4096", " 0", " 4,096",
          "True Disk Size =  4,096 X 16 X 128 =", " 8,388,608", " 65536", false}},
        {"one track more",
         Inputs(16, 16384, "512", 1),
         {"Bytes for Data Tracks = 512 X 16384 =", " 8,388,608", " 4096", " 4096", " 1", " 4,097",
          "True Disk Size =  4,097 X 16 X 128 =", " 8,390,656", " 65552", true}},
        {"an exact fit of the last track",
         Inputs(26, 1024, "247", 2),
         {"Bytes for Data Tracks = 247 X 1024 =", " 252,928", " 76", " 76", " 2", " 78",
          "True Disk Size =  78 X 26 X 128 =", " 259,584", " 2028", false}},
        {"an empty block count",
         Inputs(26, 1024, "", 2),
         {"Bytes for Data Tracks =  X 1024 =", " ", " 0", " 0", " 2", " 2",
          "True Disk Size =  2 X 26 X 128 =", " 6,656", " 52", false}},
        {"a negative block count",
         Inputs(26, 1024, "-5", 2),
         {"Bytes for Data Tracks = -5 X 1024 =", " -5,120", " -1.538461538", " -1", " 2", " 1",
          "True Disk Size =  1 X 26 X 128 =", " 3,328", " 26", false}},
        {"no sectors per track",
         Inputs(-1, 1024, "243", 2),
         {"Bytes for Data Tracks = 243 X 1024 =", " 248,832", " Div/0", " 0", " 2", " 2",
          "True Disk Size =  2 X 0 X 128 =", " ", " 0", false}},
        {"a block count that is no number",
         Inputs(26, 1024, "lots", 0),
         {"Bytes for Data Tracks = lots X 1024 =", " ", " 0", " 0", " 0", " ", "True Disk Size =   X 26 X 128 =", " ",
          " 0", false}},
        {"bytes beyond 32 bits",
         Inputs(26, 1024, "1E7", 2),
         {"Bytes for Data Tracks = 1E7 X 1024 =", " Overflow", " Overflow", " Overflow", " 2", " Overflow",
          "True Disk Size =  Overflow X 26 X 128 =", " Overflow", " Overflow", true}},
        {"an image size beyond 32 bits",
         Inputs(256, 16384, "131071", 15),
         {"Bytes for Data Tracks = 131071 X 16384 =", " 2,147,467,264", " 65535.5", " 65536", " 15", " 65,551",
          "True Disk Size =  65,551 X 256 X 128 =", " Overflow", " 16781056", true}},
    };
    for (const auto& c : cases) EXPECT_EQ(DeriveSizes(c.inputs, ","), c.shown) << c.what;
}

TEST(SizeDerivation, GroupsWithTheLocaleSeparatorAndReadsItBack) {
    // With "." as the separator, the grouped fields use it for thousands.
    const DerivedSizes d = DeriveSizes(DesignInputs{}, ".");
    EXPECT_EQ(d.dataBytes, " 248.832");
    EXPECT_EQ(d.tracksNeeded, " 74.769230769");  // decimal text keeps "." as the point
    EXPECT_EQ(d.trueSize, " 256.256");
}

// ImageSizeOf drops the separator and a leading space, reads a lone space as 0 and keeps a minus
// sign. It gives no value past 2,147,483,647 or for Overflow text.
TEST(SizeDerivation, ImageSizeOfTheFileSizeText) {
    EXPECT_EQ(ImageSizeOf(" 256,256", ","), 256256);
    EXPECT_EQ(ImageSizeOf("1,000", ","), 1000);
    EXPECT_EQ(ImageSizeOf(" ", ","), 0);
    EXPECT_EQ(ImageSizeOf("-3", ","), -3);
    EXPECT_EQ(ImageSizeOf("2,147,483,647", ","), 2147483647);
    EXPECT_EQ(ImageSizeOf("2,147,483,648", ","), std::nullopt);
    EXPECT_EQ(ImageSizeOf("99,999,999,999", ","), std::nullopt);
    EXPECT_EQ(ImageSizeOf(" Overflow", ","), std::nullopt);
}

// The one step that reads a label back: rounding up takes the quotient's text after its cut.
struct CutQuotient {
    const char* name;
    double quotient;
    // Pairs the quotient's cut text with the whole track count rounded up from that text, not from
    // the double.
    TracksNeeded shown;
};

class TracksNeededText : public ::testing::TestWithParam<CutQuotient> {};

TEST_P(TracksNeededText, RoundsUpWhatTheCutTextShows) {
    EXPECT_EQ(TracksNeededAsShown(GetParam().quotient), GetParam().shown);
}

// SmallestFraction is 1/128/256; its text 0.0000305175 still holds a nonzero digit within the 12
// characters, so it rounds up to 1 track.
INSTANTIATE_TEST_SUITE_P(
    Quotients, TracksNeededText,
    ::testing::Values(CutQuotient{"DesignDefaults", 248832.0 / 128 / 26, {"74.769230769", 75}},
                      CutQuotient{"WholeTracks", 4096, {"4096", 4096}},
                      CutQuotient{"Negative", -5120.0 / 128 / 26, {"-1.538461538", -1}},
                      // The fraction lies beyond the 12 characters: the cut text is a whole number.
                      CutQuotient{"FractionCutAway", 100.0000000001, {"100.00000000", 100}},
                      CutQuotient{"SmallestFraction", 1.0 / 128 / 256, {"0.0000305175", 1}}),
    [](const ::testing::TestParamInfo<CutQuotient>& info) { return std::string(info.param.name); });

// The numbers behind the labels, and the file size read from the true size label agreeing with them.
struct Derived {
    const char* name;
    DesignInputs inputs;
    // In order: data bytes, tracks needed (quotient text and count), rounded-up tracks, reserved
    // tracks, total tracks, sectors, image size and the flag. A nullopt marks a value that
    // overflowed or, for tracks needed, a division by zero sectors.
    SizeNumbers numbers;
};

class SizeNumbersOf : public ::testing::TestWithParam<Derived> {};

TEST_P(SizeNumbersOf, AreWhatTheLabelsShow) {
    const Derived& c = GetParam();
    const SizeNumbers numbers = DeriveSizeNumbers(c.inputs);
    EXPECT_EQ(numbers, c.numbers);
    // The round trip also runs with the empty separator, so reading the label back must work
    // whether or not the text is grouped.
    for (const char* separator : {",", ".", ""})
        EXPECT_EQ(FileSizeOfText(SizeLabels(c.inputs, numbers, separator).trueSize, separator),
                  FileSizeOfNumbers(numbers))
            << "separator '" << separator << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Designs, SizeNumbersOf,
    ::testing::Values(
        Derived{"DesignDefaults",
                DesignInputs{},
                {248832, TracksNeeded{"74.769230769", 75}, 75, 2, 77, 2002, 256256, false}},
        Derived{"NoSectorsPerTrack", Inputs(-1, 1024, "243", 2), {248832, std::nullopt, 0, 2, 2, 0, 0, false}},
        Derived{"BytesBeyond32Bits",
                Inputs(26, 1024, "1E7", 2),
                {std::nullopt, std::nullopt, std::nullopt, 2, std::nullopt, std::nullopt, std::nullopt, true}},
        Derived{"ImageSizeBeyond32Bits",
                Inputs(256, 16384, "131071", 15),
                {2147467264, TracksNeeded{"65535.5", 65536}, 65536, 15, 65551, 16781056, std::nullopt, true}},
        Derived{"NegativeBlockCount",
                Inputs(26, 1024, "-5", 2),
                {-5120, TracksNeeded{"-1.538461538", -1}, -1, 2, 1, 26, 3328, false}}),
    [](const ::testing::TestParamInfo<Derived>& info) { return std::string(info.param.name); });

TEST(SizeDerivation, FileSizeOfATypedText) {
    // FileSize holds the number used for the type code first and the image size second; they part
    // when the text is out of range or not a number.
    EXPECT_EQ(FileSizeOfText(" 256,256", ","), (FileSize{256256, 256256}));
    EXPECT_EQ(FileSizeOfText(" Overflow", ","), (FileSize{0, std::nullopt}));
    // Beyond the range: the number held to it for the code and the look-up, no image size.
    EXPECT_EQ(FileSizeOfText("3,000,000,000", ","), (FileSize{2147483647, std::nullopt}));
    // With "." as the separator, 1.024 is read as one thousand and twenty-four, not as a decimal.
    EXPECT_EQ(FileSizeOfText("1.024", "."), (FileSize{1024, 1024}));
}

TEST(DesignInputs, ListsAndTheKeyFilter) {
    EXPECT_EQ(ListItems(DesignList::BlockSize), (std::vector<std::string>{"1024", "2048", "4096", "8192", "16384"}));
    const std::vector<std::string> spt = ListItems(DesignList::SectorsPerTrack);
    // 26 at position 18 matches a position of value minus 8, which the type code test also uses
    // for 72.
    ASSERT_EQ(spt.size(), 249u);
    EXPECT_EQ(spt.front(), "8");
    EXPECT_EQ(spt[18], "26");
    EXPECT_EQ(spt.back(), "256");
    EXPECT_EQ(ListItems(DesignList::DirectoryBlocks).back(), "16");
    EXPECT_EQ(ListItems(DesignList::ReservedTracks).front(), "0");
    EXPECT_EQ(ListItems(DesignList::ReservedTracks).back(), "15");
    EXPECT_EQ(ListText(DesignList::DirectoryBlocks, kNoSelection), "");
    // 7 lies below the list's first value, so it has no position.
    EXPECT_EQ(ListPosition(DesignList::SectorsPerTrack, 7), kNoSelection);
    EXPECT_EQ(ListPosition(DesignList::BlockSize, 4096), 2);

    const struct {
        const char* text;
        char32_t typed;
        bool accepted;
    } keys[] = {
        {"", U' ', false},      {"   ", U' ', false},   {"", U'5', true},   {"24", U' ', true},
        {"2430", U'1', true},   {"24301", U'1', false}, {"24301", 8, true}, {" 2430 ", U'x', true},
        {"abcde", U'f', false}, {"", U'x', true},
    };
    // The filter refuses a space while the text holds only spaces, and refuses a sixth character
    // once the text's spaces are trimmed (" 2430 " still takes a letter). Code 8, the backspace,
    // passes even at five characters, and letters are not refused.
    for (const auto& k : keys)
        EXPECT_EQ(AcceptsTypedCharacter(k.text, k.typed), k.accepted) << "[" << k.text << "] " << int(k.typed);
}

}  // namespace
}  // namespace morvane
