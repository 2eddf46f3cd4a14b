/*
 * Tests that ReadDiskDefinitions reads diskdefs text the way the peer tools do, and that
 * MergeDiskDefinitions combines several such readings. Each reading gives the usable formats plus
 * a list of problems, each tagged with a file and line, and most tests are tables of text built
 * from Ibm that are checked through the Names, ProblemLines and Named helpers. The geometry
 * functions (BlockCount, ImageBytes, BootAreaSectors, PhysicalSectorOrder, DataSectorOffset,
 * DirectoryBlockCount, DeriveDiskParameters) are checked on what was read. Tests of the installed
 * system file are skipped when it is absent. The shipped resources file is also matched against
 * the default catalogue.
 */
#include "core/formats/diskdefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "support/row_name.h"
#include "support/scripted_prompt.h"

namespace morvane {
namespace {

// Collects the format names in the order the reader kept them, so a test can compare both which
// definitions survived and their order.
std::vector<std::string> Names(const DiskDefinitions& d) {
    std::vector<std::string> names;
    for (const DiskFormat& f : d.formats) names.push_back(f.name);
    return names;
}

// Collects the line of each problem in report order; tests compare whole vectors, so an extra or
// missing problem fails them.
std::vector<int> ProblemLines(const DiskDefinitions& d) {
    std::vector<int> lines;
    for (const FormatProblem& p : d.problems) lines.push_back(p.line);
    return lines;
}

// Returns the first format with this name, or nullptr when there is none; the pointer points into
// d.formats and is valid only while d lives.
const DiskFormat* Named(const DiskDefinitions& d, const std::string& name) {
    for (const DiskFormat& f : d.formats)
        if (f.name == name) return &f;
    return nullptr;
}

// An 8" definition: its diskdef line is the first, `lines` start on its 8th.
std::string Ibm(const std::string& nameLine, const std::string& lines = "") {
    return "diskdef " + nameLine +
           "\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n  boottrk 2\n" + lines + "end\n";
}

// Skew 6 over 26 sectors: each entry is 6 past the one before modulo 26, and on reaching a sector
// already used (entry 13 would be 0 again) it moves on by one.
const std::vector<int> kSkew6 = {0, 6, 12, 18, 24, 4, 10, 16, 22, 2, 8, 14, 20,
                                 1, 7, 13, 19, 25, 5, 11, 17, 23, 3, 9, 15, 21};
const std::string kSkew6Table = "0,6,12,18,24,4,10,16,22,2,8,14,20,1,7,13,19,25,5,11,17,23,3,9,15,21";

// How the peer tools (Debian 12, cpmtools 2.23) read a diskdefs file, each checked with them on images
// made at full length (0xE5) and filled by cpmcp: fsck.cpm's block count, where cpmcp put a file of
// numbered records, which name -f finds, and which lines stop them.
struct Fact {
    // Test name, used as the parameter's name, so it must be unique and a valid identifier.
    std::string name;
    std::string text;
    // Runs the checks on the parsed result; an ASSERT inside it returns only from this callback.
    std::function<void(const DiskDefinitions&)> holds;
};

class ToolsReadDiskdefs : public ::testing::TestWithParam<Fact> {};

TEST_P(ToolsReadDiskdefs, AndSoDoesMorvane) {
    const Fact& fact = GetParam();
    // Each fact parses on its own under the file name "diskdefs", so its line numbers count from
    // its own text.
    fact.holds(ReadDiskDefinitions(fact.text, "diskdefs"));
}

const Fact kFacts[] = {
    {"unknownKeywordsAreIgnored", Ibm("u1", "  sides alt\n  datarate DD\n  FM NO\n  fm NO\n  OS 3\n  whatever 1 2 3\n"),
     [](const DiskDefinitions& d) {
         // The keywords sides, datarate, FM, fm, OS and whatever are not known to the reader; they
         // raise no problem and leave tracks as given.
         ASSERT_EQ(Names(d), std::vector<std::string>{"u1"});
         EXPECT_TRUE(d.problems.empty());
         EXPECT_TRUE(d.formats[0].os.Empty());  // upper-case OS is not os
         EXPECT_EQ(d.formats[0].tracks, 77);
     }},
    // The name is the whole rest of the line, so trailing text, a comment's blanks or a second blank
    // make a name -f cannot find.
    {"textAfterTheNameMakesTheDefinitionUnusable",
     Ibm("a1 # a comment") + Ibm("a2 extra") + Ibm(" a3") + Ibm("a4 ") + Ibm("a5\t") + Ibm("a6 ;c"),
     [](const DiskDefinitions& d) {
         EXPECT_TRUE(d.formats.empty());
         EXPECT_EQ(ProblemLines(d), (std::vector<int>{1, 9, 17, 25, 33, 41}));
         EXPECT_NE(d.problems[0].text.find("\"a1\""), std::string::npos) << d.problems[0].text;
     }},
    {"aCommentRightAfterTheNameEndsIt", Ibm("b1#c") + Ibm("b2;c") + "  diskdef\tb3\n" + Ibm("b4").substr(11),
     [](const DiskDefinitions& d) {
         // "  diskdef\tb3" allows leading blanks and a tab separator; substr(11) drops "diskdef
         // b4\n" so that b4's body and end complete b3.
         EXPECT_EQ(Names(d), (std::vector<std::string>{"b1", "b2", "b3"}));
         EXPECT_TRUE(d.problems.empty());
     }},
    {"theFirstDefinitionOfANameWins", Ibm("d1") + Ibm("d1", "  tracks 40\n"),
     [](const DiskDefinitions& d) {
         ASSERT_EQ(Names(d), std::vector<std::string>{"d1"});
         EXPECT_EQ(d.formats[0].tracks, 77);
         EXPECT_EQ(d.formats[0].source.line, 1);
         EXPECT_EQ(ProblemLines(d), std::vector<int>{9});
     }},
    {"aKeywordGivenTwiceKeepsItsLastValue", Ibm("k1", "  tracks 40\n  blocksize 2048\n  blocksize 1024\n"),
     [](const DiskDefinitions& d) {
         ASSERT_EQ(d.formats.size(), 1u);
         EXPECT_EQ(d.formats[0].tracks, 40);
         EXPECT_EQ(d.formats[0].blockBytes, 1024);
         // 40 tracks less 2 boot tracks is 38 × 26 × 128 = 126,464 bytes, which gives 123 whole
         // blocks of 1024; only the last blocksize line counts.
         EXPECT_EQ(BlockCount(d.formats[0]), 123);
     }},
    // Two os lines add up: isx's reversed byte count stays in either order; 2.2 adds nothing to 3.
    {"osValuesAreCombined",
     Ibm("o1", "  os 3\n  os isx\n") + Ibm("o2", "  os isx\n  os 3\n") + Ibm("o3", "  os 3\n  os 2.2\n") +
         Ibm("o4", "  os zsys\n"),
     [](const DiskDefinitions& d) {
         ASSERT_EQ(d.formats.size(), 4u);
         for (int i : {0, 1}) {
             EXPECT_TRUE(d.formats[i].os.Has(OsFlavour::Cpm3));
             EXPECT_TRUE(d.formats[i].os.Has(OsFlavour::Isx));
             EXPECT_TRUE(d.formats[i].os.ReversedByteCount());
         }
         EXPECT_TRUE(d.formats[2].os.Has(OsFlavour::Cpm3));
         EXPECT_TRUE(d.formats[2].os.Has(OsFlavour::Cpm22));
         EXPECT_FALSE(d.formats[2].os.ReversedByteCount());
         EXPECT_TRUE(d.formats[3].os.Has(OsFlavour::Zsys));
     }},
    // os takes the rest of the line after one blank, as the name does; a tab is a blank.
    {"osIsTheRestOfItsLine",
     Ibm("p1", "  os 2.2 # c\n") + Ibm("p2", "  os  3\n") + Ibm("p3", "  os 3 isx\n") + Ibm("p4", "  os ISX\n") +
         Ibm("p5", "  os\t3\n"),
     [](const DiskDefinitions& d) {
         EXPECT_EQ(Names(d), std::vector<std::string>{"p5"});
         EXPECT_EQ(ProblemLines(d), (std::vector<int>{8, 17, 26, 35}));
     }},
    {"skewtabBeatsSkewInAnyOrder",
     Ibm("s1", "  skew 3\n  skewtab " + kSkew6Table + "\n") + Ibm("s2", "  skewtab " + kSkew6Table + "\n  skew 1\n"),
     [](const DiskDefinitions& d) {
         ASSERT_EQ(d.formats.size(), 2u);
         // Both orders of skew and skewtab give the table's order, not a computed skew.
         for (const DiskFormat& f : d.formats) EXPECT_EQ(PhysicalSectorOrder(f), kSkew6) << f.name;
     }},
    // Sectors from 0: a table of 1 to 26 names a 27th sector of a 26-sector track. Blanks may stand
    // before a number, one comma may end the list; a blank after a number (a comment's) may not.
    {"skewtabListsPhysicalSectorsFromZero",
     Ibm("t1", "  skewtab 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26\n") +
         Ibm("t2", "  skewtab 0, 6,12,18,24,4,10,16,22,2,8,14,20,1,7,13,19,25,5,11,17,23,3,9,15,21,\n") +
         Ibm("t3", "  skewtab 0 ,6,12,18,24,4,10,16,22,2,8,14,20,1,7,13,19,25,5,11,17,23,3,9,15,21\n") +
         Ibm("t4", "  skewtab " + kSkew6Table + " # skew 6\n"),
     [](const DiskDefinitions& d) {
         // t1 is refused for naming sector 26, t3 for the blank after 0, and t4 for its trailing
         // comment. t2 is kept despite the blank after its first comma and its final comma.
         ASSERT_EQ(Names(d), std::vector<std::string>{"t2"});
         EXPECT_EQ(d.formats[0].skew.table, kSkew6);
         EXPECT_EQ(ProblemLines(d), (std::vector<int>{8, 26, 35}));
     }},
    {"offsetIsBytesOrTakesAUnit",
     Ibm("f1", "  offset 256\n") + Ibm("f2", "  offset 3S\n") + Ibm("f3", "  offset 3sec\n") +
         Ibm("f4", "  offset 1K\n") + Ibm("f5", "  offset 1kb\n") + Ibm("f6", "  offset 1M\n") +
         Ibm("f7", "  offset 2T\n") + Ibm("f8", "  offset 2trk\n") + Ibm("f9", "  offset 1Kx\n"),
     [](const DiskDefinitions& d) {
         EXPECT_TRUE(d.problems.empty());
         std::vector<std::int64_t> offsets;
         for (const DiskFormat& f : d.formats) offsets.push_back(f.offsetBytes);
         // The units multiply as follows: S by the sector size (3 × 128 = 384), K by 1024, M by
         // 1,048,576, and T by a track (2 × 26 × 128 = 6,656). A lower-case word after the letter
         // and text after K are still accepted.
         EXPECT_EQ(offsets, (std::vector<std::int64_t>{256, 384, 384, 1024, 1024, 1048576, 6656, 6656, 1024}));
         // ImageBytes counts the offset on top of the 256,256 bytes of tracks, while the block
         // count stays at 243, so the offset does not reduce the CP/M area.
         EXPECT_EQ(ImageBytes(d.formats[6]), 6656 + 256256);
         EXPECT_EQ(BlockCount(d.formats[6]), 243);
     }},
    {"offsetMustBeAWholeNumberOfSectors", Ibm("g1", "  offset 100\n"),
     [](const DiskDefinitions& d) {
         EXPECT_TRUE(d.formats.empty());
         // 100 is not a multiple of the 128-byte sector, so the definition is refused on its
         // offset line.
         EXPECT_EQ(ProblemLines(d), std::vector<int>{8});
     }},
    // Tracks and sectors are counted with the values given by then; bytes and K need nothing before.
    {"offsetInTracksOrSectorsFollowsTheGeometry",
     "diskdef h1\n  offset 2T\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n"
     "  boottrk 2\nend\n"
     "diskdef h2\n  offset 3S\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n"
     "  boottrk 2\nend\n"
     "diskdef h3\n  offset 1K\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n"
     "  boottrk 2\nend\n",
     [](const DiskDefinitions& d) {
         ASSERT_EQ(Names(d), std::vector<std::string>{"h3"});
         EXPECT_EQ(d.formats[0].offsetBytes, 1024);
         EXPECT_EQ(ProblemLines(d), (std::vector<int>{2, 11}));
     }},
    // offset is decimal: 0x100 reads 0 and a unit "x"; a blank before the unit is no unit.
    {"offsetUnitsAreKMTOrS", Ibm("i1", "  offset 2x\n") + Ibm("i2", "  offset 0x100\n") + Ibm("i3", "  offset 2 T\n"),
     [](const DiskDefinitions& d) {
         // Each block is 9 lines long, so the offset lines are 8, 17 and 26.
         EXPECT_TRUE(d.formats.empty());
         EXPECT_EQ(ProblemLines(d), (std::vector<int>{8, 17, 26}));
     }},
    // bootsec counts the boot area's physical sectors and replaces boottrk, 0 included; a negative
    // count states none.
    {"bootsecReplacesBoottrk",
     Ibm("j1", "  bootsec 10\n") + Ibm("j2", "  bootsec 0\n") + Ibm("j3", "  bootsec -1\n") +
         Ibm("j4", "  bootsec 10\n  bootsec -1\n"),
     [](const DiskDefinitions& d) {
         ASSERT_EQ(d.formats.size(), 4u);
         // 2,002 sectors less 10 boot sectors is 1,992 × 128 = 254,976 bytes, or 249 blocks.
         // bootsec 0 leaves 256,256 bytes and 250 blocks. A negative bootsec, even after a
         // positive one, falls back to 2 boot tracks: 52 sectors and 243 blocks.
         const std::int64_t bootSectors[] = {10, 0, 52, 52}, blocks[] = {249, 250, 243, 243};
         for (std::size_t i = 0; i < 4; ++i) {
             EXPECT_EQ(BootAreaSectors(d.formats[i]), bootSectors[i]) << d.formats[i].name;
             EXPECT_EQ(BlockCount(d.formats[i]), blocks[i]) << d.formats[i].name;
         }
     }},
    // The skew orders each track from its start, boot sectors included: with 10 boot sectors at skew 6
    // the directory begins at physical sector 8 and the first data after it at track 1's sector 0.
    {"bootsecTheSkewCountsFromTheTrackStart", Ibm("l1", "  bootsec 10\n  skew 6\n"),
     [](const DiskDefinitions& d) {
         ASSERT_EQ(d.formats.size(), 1u);
         const DiskFormat& f = d.formats[0];
         const std::vector<int> order = PhysicalSectorOrder(f);
         // Data sector 0 is the track's 11th sector (index 10), and kSkew6[10] is 8, so it starts
         // 8 × 128 bytes in.
         EXPECT_EQ(DataSectorOffset(f, order, 0), 8 * 128);
         std::vector<std::int64_t> sectors;
         // Data sectors 16 to 25 are track 1's indexes 0 to 9. They map through kSkew6 to 0, 6, 12
         // and so on, plus 26 for track 1's start.
         for (int s = 16; s < 26; ++s) sectors.push_back(DataSectorOffset(f, order, s) / 128);
         EXPECT_EQ(sectors, (std::vector<std::int64_t>{26, 32, 38, 44, 50, 30, 36, 42, 48, 28}));
     }},
    {"numbersReadAsStrtolReadsThem",
     Ibm("n1", "  tracks 0x10\n") + Ibm("n2", "  tracks 010\n") + Ibm("n3", "  tracks +40\n"),
     [](const DiskDefinitions& d) {
         std::vector<int> tracks;
         for (const DiskFormat& f : d.formats) tracks.push_back(f.tracks);
         // As strtol with base 0 reads them: a 0x prefix is hex (16), a leading 0 is octal (8),
         // and a plus sign is allowed.
         EXPECT_EQ(tracks, (std::vector<int>{16, 8, 40}));
     }},
    // "end x" is no end: the definition runs on, and with no end it is not used.
    {"endStandsAloneOnItsLine",
     "diskdef e1\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n  boottrk 2\n"
     "\tend # done\n" +
         Ibm("e2").substr(0, Ibm("e2").size() - 4) + "end x\n",
     [](const DiskDefinitions& d) {
         EXPECT_EQ(Names(d), std::vector<std::string>{"e1"});
         EXPECT_EQ(ProblemLines(d), std::vector<int>{9});
     }},
    // A diskdef line before the previous definition's end is read as one of its keywords: the inner
    // name is never defined, and the outer one would take the inner one's values.
    {"aDiskdefInsideADefinitionIsNoNewOne",
     "diskdef x1\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n  boottrk 2\n\n" +
         Ibm("x2", "  tracks 40\n"),
     [](const DiskDefinitions& d) {
         EXPECT_TRUE(d.formats.empty());
         EXPECT_EQ(ProblemLines(d), std::vector<int>{9});
     }},
    // A line of one word other than end stops the tools.
    {"aKeywordWithoutAValue", Ibm("w1", "  seclen\n") + Ibm("w2", "  END\n"),
     [](const DiskDefinitions& d) {
         EXPECT_TRUE(d.formats.empty());
         EXPECT_EQ(ProblemLines(d), (std::vector<int>{8, 17}));
     }},
};

// Names each instantiated test after the fact's name field.
INSTANTIATE_TEST_SUITE_P(Checked, ToolsReadDiskdefs, ::testing::ValuesIn(kFacts),
                         [](const auto& info) { return info.param.name; });

// Definitions Morvane does not use although the tools read something from them (a number's leading
// digits, the first of two values) or break on them later: the one problem is on `line`.
struct Refusal {
    // Every refused text names its definition "r", which the test looks for in the problem text.
    std::string name;
    std::string text;
    // The line the one problem must carry: the offending keyword's line, or the diskdef line (1)
    // when the fault is in the definition as a whole.
    int line;
};

class UnusableDefinition : public ::testing::TestWithParam<Refusal> {};

TEST_P(UnusableDefinition, IsReportedWithItsLine) {
    const Refusal& r = GetParam();
    const DiskDefinitions d = ReadDiskDefinitions(r.text, "my/diskdefs");
    // The streamed name is read only when the expectation fails, which is when formats is not
    // empty.
    EXPECT_TRUE(d.formats.empty()) << d.formats[0].name;
    ASSERT_EQ(d.problems.size(), 1u);
    EXPECT_EQ(d.problems[0].file, "my/diskdefs");
    EXPECT_EQ(d.problems[0].line, r.line) << d.problems[0].text;
    // The message must quote the definition's name.
    EXPECT_NE(d.problems[0].text.find("\"r\""), std::string::npos) << d.problems[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, UnusableDefinition,
    ::testing::Values(
        Refusal{"textAfterANumber", Ibm("r", "  maxdir 64x\n"), 8},
        Refusal{"twoValues", Ibm("r", "  tracks 40 50\n"), 8},
        Refusal{"octalWithAnEight", Ibm("r", "  tracks 080\n"), 8},
        Refusal{"numberBeyond32Bits", Ibm("r", "  tracks 99999999999\n"), 8},
        Refusal{"seclenNotAPowerOfTwo", Ibm("r", "  seclen 100\n"), 8},
        Refusal{"seclenZero", Ibm("r", "  seclen 0\n"), 8}, Refusal{"tracksZero", Ibm("r", "  tracks 0\n"), 8},
        Refusal{"blocksizeBelowCpm", Ibm("r", "  blocksize 512\n"), 8},
        Refusal{"blocksizeNotAPowerOfTwo", Ibm("r", "  blocksize 3072\n"), 8},
        Refusal{"maxdirZero", Ibm("r", "  maxdir 0\n"), 8}, Refusal{"negativeSkew", Ibm("r", "  skew -1\n"), 8},
        Refusal{"negativeBoottrk", Ibm("r", "  boottrk -1\n"), 8},
        Refusal{"negativeOffset", Ibm("r", "  offset -128\n"), 8},
        Refusal{"skewtabTooShort", Ibm("r", "  skewtab 0,1\n"), 8},
        Refusal{"skewtabTooLong", Ibm("r", "  skewtab " + kSkew6Table + ",26\n"), 8},
        Refusal{"skewtabRepeatsASector",
                Ibm("r", "  skewtab 0,0,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25\n"), 8},
        Refusal{"skewtabNotANumber", Ibm("r", "  skewtab 0,x\n"), 8},
        Refusal{"dirblksBelowTheEntries", Ibm("r", "  dirblks 1\n"), 8},
        Refusal{"dirblksBeyondAl", Ibm("r", "  dirblks 17\n"), 8},
        Refusal{"directoryBeyondAl", Ibm("r", "  maxdir 1024\n"), 8},
        Refusal{"bootAreaFillsTheDisk", Ibm("r", "  boottrk 80\n"), 1},
        Refusal{"oneKilobyteBlocksBeyond256",
                "diskdef r\n  seclen 512\n  tracks 77\n  sectrk 9\n  blocksize 1024\n  maxdir 64\n  boottrk 0\nend\n",
                5},
        Refusal{
            "moreBlocksThanDsm",
            "diskdef r\n  seclen 512\n  tracks 9000\n  sectrk 64\n  blocksize 4096\n  maxdir 64\n  boottrk 0\nend\n",
            1},
        Refusal{"sectorsBeyondSpt", Ibm("r", "  sectrk 65536\n"), 8},
        Refusal{"logicalExtentsBeyondAnEntry", Ibm("r", "  logicalextents 2\n"), 8},
        Refusal{"logicalExtentsNoMask", Ibm("r", "  blocksize 4096\n  logicalextents 3\n"), 9},
        Refusal{"missingKeywords", "diskdef r\n  seclen 128\n  tracks 77\n  maxdir 64\nend\n", 1},
        Refusal{"noEndBeforeTheFileEnds", Ibm("r").substr(0, Ibm("r").size() - 4), 1}),
    [](const auto& info) { return info.param.name; });

TEST(ReadDiskDefinitions, KeepsTheSourceTheDescriptionAndEveryValue) {
    // CRLF line ends, a final "end" without a newline, and comment lines all appear in this text.
    const std::string text =
        "# Formats for a test\n"
        "\n"
        "## 8\" SSSD, sectors at skew 6  \n"
        "# a second comment line\n"
        "diskdef full\r\n"
        "  seclen 256\r\n"
        "  tracks 80\n"
        "  sectrk 16\n"
        "  blocksize 2048\n"
        "  maxdir 128\n"
        "  dirblks 4\n"
        "  cks 0\n"
        "  logicalextents 1\n"
        "  skew 3\n"
        "  boottrk 3\n"
        "  bootsec 40\n"
        "  os p2dos\n"
        "  offset 2S\n"
        "  libdsk:format pcw720\n"
        "end\n"
        "# not this one's description\n"
        "\n"
        "diskdef plain\n"
        "  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n  boottrk 2\n"
        "end";
    const DiskDefinitions d = ReadDiskDefinitions(text, "/etc/x/diskdefs");
    EXPECT_TRUE(d.problems.empty());
    ASSERT_EQ(d.formats.size(), 2u);
    DiskFormat expected;
    expected.name = "full";
    // The description comes from the "##" line, without its marks and trailing blanks; the "#"
    // line below it is not part of it.
    expected.description = "8\" SSSD, sectors at skew 6";
    expected.source = {"/etc/x/diskdefs", 5};
    expected.sectorBytes = 256;
    expected.sectorsPerTrack = 16;
    expected.tracks = 80;
    expected.skew.step = 3;
    expected.bootTracks = 3;
    expected.bootSectors = 40;
    // "2S" with 256-byte sectors is 512 bytes.
    expected.offsetBytes = 512;
    expected.blockBytes = 2048;
    expected.directoryEntries = 128;
    expected.directoryBlocks = 4;
    expected.checkSize = 0;
    expected.logicalExtents = 1;
    expected.os.Add(OsFlavour::P2dos);
    expected.libdskFormat = "pcw720";
    // Compares every field at once, so any value the reader fails to keep, or sets unasked, fails
    // here.
    EXPECT_EQ(d.formats[0], expected);
    // The comment line before plain is cut off by a blank line and is single-#, and it gives plain
    // no description.
    EXPECT_EQ(d.formats[1].description, "");
    // The source line is that of the diskdef line, counted across the whole text.
    EXPECT_EQ(d.formats[1].source.line, 23);
    EXPECT_TRUE(d.formats[1].os.Empty());
    EXPECT_FALSE(d.formats[1].skew.IsTable());
}

TEST(ReadDiskDefinitions, ReportsWhatStandsOutsideEveryDefinition) {
    const DiskDefinitions d = ReadDiskDefinitions("seclen 128\n" + Ibm("a") + "end\nDISKDEF b\n", "f");
    EXPECT_EQ(Names(d), std::vector<std::string>{"a"});
    EXPECT_EQ(ProblemLines(d), (std::vector<int>{1, 10, 11}));
}

TEST(MergeDiskDefinitions, TheEarlierFileWinsANameClash) {
    const DiskDefinitions host = ReadDiskDefinitions(Ibm("ibm-3740", "  skew 2\n") + Ibm("mine"), "host/diskdefs");
    const DiskDefinitions shipped =
        ReadDiskDefinitions(Ibm("ibm-3740", "  skew 6\n") + Ibm("kpii") + "junk 1\n", "shipped");
    const DiskDefinitions system = ReadDiskDefinitions(Ibm("kpii", "  tracks 40\n") + Ibm("osborne4"), "system");
    // Files listed earlier take precedence. Formats keep the order in which names first appear,
    // and only per-file problems carry over, not clashes between files.
    const DiskDefinitions merged = MergeDiskDefinitions({&host, &shipped, &system});
    EXPECT_EQ(Names(merged), (std::vector<std::string>{"ibm-3740", "mine", "kpii", "osborne4"}));
    EXPECT_EQ(merged.formats[0].skew.step, 2);
    EXPECT_EQ(merged.formats[0].source.file, "host/diskdefs");
    EXPECT_EQ(merged.formats[2].source.file, "shipped");
    // kpii is taken from shipped with 77 tracks, so system's 40-track kpii is dropped.
    EXPECT_EQ(merged.formats[2].tracks, 77);
    ASSERT_EQ(merged.problems.size(), 1u);
    EXPECT_EQ(merged.problems[0].file, "shipped");
    // An empty list merges to no formats.
    EXPECT_TRUE(MergeDiskDefinitions({}).formats.empty());
}

std::string FileText(const std::filesystem::path& path) {
    // Binary mode keeps CR bytes, so the reader itself must handle CRLF.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr const char* kSystemDiskdefs = "/etc/cpmtools/diskdefs";

// The Debian file: 139 diskdef lines, one of them inside a definition with no end; 17 names followed
// by a comment, 4 offsets of 11,520 bytes over 1,024-byte sectors and one format of 1 KB blocks with
// 346 blocks are not used.
TEST(SystemDiskdefs, ParseWithTheirKnownProblems) {
    if (!std::filesystem::exists(kSystemDiskdefs)) GTEST_SKIP() << kSystemDiskdefs << " is not installed";
    const DiskDefinitions d = ReadDiskDefinitions(FileText(kSystemDiskdefs), kSystemDiskdefs);
    EXPECT_EQ(d.formats.size(), 116u);
    // The problem count and the refused names below are those the header comment lists for the
    // installed file.
    EXPECT_EQ(d.problems.size(), 23u);
    for (const FormatProblem& p : d.problems) EXPECT_EQ(p.file, kSystemDiskdefs);

    // Named returns nullptr for an absent name, and these lines dereference it; the test assumes
    // these names are present.
    EXPECT_EQ(Named(d, "pcw")->libdskFormat, "pcw180");
    EXPECT_TRUE(Named(d, "4mb-hd")->os.Has(OsFlavour::P2dos));
    EXPECT_EQ(Named(d, "apple-do")->description, "Apple II CP/M skew o Apple II DOS 3.3 skew");
    for (const char* unused : {"trsg", "trsj", "trse", "com8", "td143ssdd8"})
        EXPECT_EQ(Named(d, unused), nullptr) << unused;
}

struct Expected {
    std::string name;
    // The field order sets the order of the brace-initialised rows below.
    int sectorBytes, sectorsPerTrack, tracks, blockBytes, directoryEntries, bootTracks;
    // imageBytes includes offsetBytes, and blocks counts only whole blocks after the boot area.
    std::int64_t imageBytes, blocks, offsetBytes;
    int directoryBlocks;
    // An empty order skips the sector-order check.
    std::vector<int> order;
};

class SystemDiskdefFormat : public ::testing::TestWithParam<Expected> {};

TEST_P(SystemDiskdefFormat, ReadsAsTheToolsReadIt) {
    if (!std::filesystem::exists(kSystemDiskdefs)) GTEST_SKIP() << kSystemDiskdefs << " is not installed";
    const DiskDefinitions d = ReadDiskDefinitions(FileText(kSystemDiskdefs), kSystemDiskdefs);
    const Expected& e = GetParam();
    const DiskFormat* f = Named(d, e.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->sectorBytes, e.sectorBytes);
    EXPECT_EQ(f->sectorsPerTrack, e.sectorsPerTrack);
    EXPECT_EQ(f->tracks, e.tracks);
    EXPECT_EQ(f->blockBytes, e.blockBytes);
    EXPECT_EQ(f->directoryEntries, e.directoryEntries);
    EXPECT_EQ(f->bootTracks, e.bootTracks);
    EXPECT_EQ(ImageBytes(*f), e.imageBytes);
    EXPECT_EQ(BlockCount(*f), e.blocks);
    EXPECT_EQ(f->offsetBytes, e.offsetBytes);
    EXPECT_EQ(DirectoryBlockCount(*f), e.directoryBlocks);
    // Rows with an empty order skip the check.
    if (!e.order.empty()) {
        EXPECT_EQ(PhysicalSectorOrder(*f), e.order);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SystemDiskdefs, SystemDiskdefFormat,
    ::testing::Values(Expected{"ibm-3740", 128, 26, 77, 1024, 64, 2, 256256, 243, 0, 2, kSkew6},
                      Expected{"osborne4", 1024, 5, 80, 2048, 128, 2, 409600, 195, 0, 2, {0, 2, 4, 1, 3}},
                      Expected{"p112",
                               512,
                               18,
                               160,
                               2048,
                               256,
                               2,
                               1474560,
                               711,
                               0,
                               4,
                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
                      Expected{"8megAltairSIMH", 128, 32, 2048, 4096, 1024, 6, 8388608, 2042, 0, 8, {}},
                      Expected{"apple-do",
                               256,
                               16,
                               35,
                               1024,
                               64,
                               3,
                               143360,
                               128,
                               0,
                               2,
                               {0, 6, 12, 3, 9, 15, 14, 5, 11, 2, 8, 7, 13, 4, 10, 1}},
                      Expected{"gide-cfb", 512, 16, 1000, 4096, 1024, 0, 16384000, 2000, 8192000, 8, {}},
                      Expected{"zcnb", 1024, 1, 256, 1024, 64, 1, 524288, 255, 262144, 2, {0}}),
    testing::NameOfRow{});

// The source tree's resources folder: the test data folder is its tests/data.
// The repository's resources folder, wherever the tests are started from.
std::filesystem::path Resources() { return MORVANE_RESOURCES_FOLDER; }

// The shipped formats: every type of the default catalogue is one of them, with the same image length
// and Disk Parameter Block; a name the system file also defines is the same format there.
TEST(ShippedDiskdefs, HoldEveryCatalogueTypeAndAgreeWithTheSystemFile) {
    ASSERT_TRUE(std::filesystem::exists(Resources() / "diskdefs")) << Resources();
    const DiskDefinitions shipped = ReadDiskDefinitions(FileText(Resources() / "diskdefs"), "diskdefs");
    // The streamed problem is read only on failure, which is when problems is not empty.
    EXPECT_TRUE(shipped.problems.empty()) << shipped.problems[0].line << ": " << shipped.problems[0].text;
    for (const DiskFormat& f : shipped.formats) EXPECT_FALSE(f.description.empty()) << f.name;

    std::vector<std::string> fileLines;
    std::istringstream lines(FileText(Resources() / kCatalogName));
    for (std::string line; std::getline(lines, line);) {
        // Strips a trailing CR so that CRLF catalogue files decode like LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        fileLines.push_back(line);
    }
    Catalogue catalogue;
    catalogue.types = DecodeCatalogueLines(fileLines);
    // The loop below uses indexes 1 to Count(), so Type is indexed from 1.
    ASSERT_EQ(catalogue.Count(), 8);
    for (int i = 1; i <= catalogue.Count(); ++i) {
        SCOPED_TRACE(catalogue.Type(i).description);
        // Built in the field order of DiskParameterBlock, with the directory block count turned
        // into a bitmap by DirBitmap, so it can compare equal with DeriveDiskParameters.
        const DiskParameterBlock type{catalogue.Type(i).SPT,
                                      catalogue.Type(i).BSH,
                                      catalogue.Type(i).BLM,
                                      catalogue.Type(i).EXM,
                                      catalogue.Type(i).DSM,
                                      catalogue.Type(i).DRM,
                                      DirBitmap(catalogue.Type(i).dirBlocks),
                                      catalogue.Type(i).CKS,
                                      catalogue.Type(i).OFF};
        int found = 0;
        for (const DiskFormat& f : shipped.formats)
            if (ImageBytes(f) == catalogue.Type(i).imageSize && DeriveDiskParameters(f) == type) ++found;
        // Exactly one shipped format must match both the image length and the parameter block;
        // zero or two matches both fail.
        EXPECT_EQ(found, 1);
    }

    // Without the system file the comparison is left out, but the test still passes instead of
    // being skipped.
    if (!std::filesystem::exists(kSystemDiskdefs)) return;
    const DiskDefinitions system = ReadDiskDefinitions(FileText(kSystemDiskdefs), kSystemDiskdefs);
    for (const DiskFormat& mine : shipped.formats) {
        const DiskFormat* theirs = Named(system, mine.name);
        // Only names defined in both files are compared.
        if (!theirs) continue;
        SCOPED_TRACE(mine.name);
        EXPECT_EQ(ImageBytes(mine), ImageBytes(*theirs));
        EXPECT_EQ(PhysicalSectorOrder(mine), PhysicalSectorOrder(*theirs));
        EXPECT_EQ(mine.sectorBytes, theirs->sectorBytes);
        EXPECT_EQ(BootAreaSectors(mine), BootAreaSectors(*theirs));
        EXPECT_EQ(BlockCount(mine), BlockCount(*theirs));
        EXPECT_EQ(mine.blockBytes, theirs->blockBytes);
        EXPECT_EQ(DirectoryBlockCount(mine), DirectoryBlockCount(*theirs));
        EXPECT_EQ(mine.directoryEntries, theirs->directoryEntries);
        EXPECT_EQ(mine.os, theirs->os);
    }
}

}  // namespace
}  // namespace morvane
