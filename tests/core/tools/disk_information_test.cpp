/*
 * Tests how DiskInformationText lays out a DiskInformation record as CR LF lines. With no image
 * open it gives only four header lines. With an image open it adds the block map in 64-character
 * lines, the file count and four lines of block and byte totals. Header and Open build records by
 * hand, and Lines splits the output so tests can compare it line by line. The last test checks
 * that GatherDiskInformation fills the record from a bench's state and its directory listing.
 */
#include "core/tools/disk_information.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/disk/listing.h"
#include "core/platform/host_path.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

// The lines of a text split at CR LF; a text ending with CR LF ends with an empty line.
std::vector<std::string> Lines(const std::string& text) {
    // Each CR LF found closes a line. Whatever follows the last one becomes the final line, so
    // "A\r\n" gives {"A", ""} and an empty text gives {""}.
    std::vector<std::string> lines;
    std::size_t from = 0;
    // from moves past both bytes of the CR LF, so the next search starts at the following line.
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

DiskInformation Header() {
    DiskInformation info;
    info.version = {1, 3, 7};
    info.catalogueFile = "/home/ada/disks/CPMDisks.txt";
    info.hostFolder = "/home/ada/disks/";
    info.userName = "ada";
    return info;
}

// The expected figures show that 8 records per block means 1,024 bytes per block: 2 directory
// blocks give 2,048 bytes.
DiskInformation Open(std::string map, std::int64_t files = 0, std::int64_t blockRecords = 8) {
    DiskInformation info = Header();
    info.imageOpen = true;
    info.blockMap = std::move(map);
    info.fileCount = files;
    info.blockRecords = blockRecords;
    return info;
}

std::string Dots(std::size_t n) { return std::string(n, '.'); }

TEST(DiskInformation, NoImageOpenGivesTheFourHeaderLines) {
    // The third version number appears as the build. The closed-image text ends with CR LF.
    EXPECT_EQ(DiskInformationText(Header(), ","),
              "Version: 1.3 (Build: 7)\r\n"
              "CPMDisks File: /home/ada/disks/CPMDisks.txt\r\n"
              "Selected Path: /home/ada/disks/\r\n"
              "User: ada\r\n");
    // An empty user name still keeps the label and its trailing space.
    DiskInformation nobody = Header();
    nobody.userName.clear();
    EXPECT_EQ(Lines(DiskInformationText(nobody, ","))[3], "User: ");
}

TEST(DiskInformation, DefaultTypeWithNoFilesLineByLine) {
    // 243 blocks split as 64 + 64 + 64 + 51 map lines. The open-image text has no final CR LF, so
    // Lines adds no empty last line.
    const std::string map = "DD" + Dots(241);
    EXPECT_EQ(Lines(DiskInformationText(Open(map), ",")), (std::vector<std::string>{
                                                              "Version: 1.3 (Build: 7)",
                                                              "CPMDisks File: /home/ada/disks/CPMDisks.txt",
                                                              "Selected Path: /home/ada/disks/",
                                                              "User: ada",
                                                              "",
                                                              "DD" + Dots(62),
                                                              Dots(64),
                                                              Dots(64),
                                                              Dots(51),
                                                              "",
                                                              "Total Files = 0",
                                                              "",
                                                              " Dir  Blocks =    2    Dir  Bytes =     2,048",
                                                              " File Blocks =    0    File Bytes =         0",
                                                              " Free Blocks =  241    Free Bytes =   246,784",
                                                              "Total Blocks =  243   Total Bytes =   248,832",
                                                          }));
}

TEST(DiskInformation, MapLinesHoldSixtyFourBlocks) {
    const struct {
        std::string map;
        std::vector<std::string> mapLines;
    } cases[] = {
        {Dots(64), {Dots(64)}},
        {Dots(65), {Dots(64), "."}},
        {"", {""}},  // an image counts as open with an empty map: one empty line
        {"DD*" + Dots(125) + "*", {"DD*" + Dots(61), Dots(64), "*"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = Lines(DiskInformationText(Open(c.map), ","));
        // Four header lines, one blank line, the map lines, then seven more: blank, Total Files,
        // blank and the four totals.
        ASSERT_EQ(lines.size(), 4 + 1 + c.mapLines.size() + 7) << c.map.size();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 5 + c.mapLines.size()), c.mapLines)
            << c.map.size();
    }
    // An empty map gives zero for every count and every byte figure.
    const std::vector<std::string> empty = Lines(DiskInformationText(Open(""), ","));
    EXPECT_EQ(std::vector<std::string>(empty.end() - 4, empty.end()),
              (std::vector<std::string>{
                  " Dir  Blocks =    0    Dir  Bytes =         0", " File Blocks =    0    File Bytes =         0",
                  " Free Blocks =    0    Free Bytes =         0", "Total Blocks =    0   Total Bytes =         0"}));
}

TEST(DiskInformation, FullDiskAndCountsBeyondSixteenBits) {
    // Every block used; "X" marks a block an import has just taken.
    const std::vector<std::string> full = Lines(DiskInformationText(Open("DD" + std::string(239, '*') + "XX", 7), ","));
    // Counting from the end, this skips the four totals and the blank line before them. The 'X'
    // blocks count as file blocks, 239 + 2 = 241.
    EXPECT_EQ(full[full.size() - 6], "Total Files = 7");
    EXPECT_EQ(std::vector<std::string>(full.end() - 4, full.end()),
              (std::vector<std::string>{
                  " Dir  Blocks =    2    Dir  Bytes =     2,048", " File Blocks =  241    File Bytes =   246,784",
                  " Free Blocks =    0    Free Bytes =         0", "Total Blocks =  243   Total Bytes =   248,832"}));

    // 65,536 blocks of 16 KB: counters and byte figures wider than 16 and 32 bits; nothing is cut.
    const std::vector<std::string> huge = Lines(DiskInformationText(Open("DDDD" + Dots(65532), 0, 128), "."));
    EXPECT_EQ(huge.size(), 4u + 1 + 1024 + 7);
    // Numbers wider than their columns push on rather than being cut, so the byte figure touches
    // the equals sign.
    EXPECT_EQ(huge.back(), "Total Blocks = 65536  Total Bytes =1.073.741.824");
    // 65,532 free blocks × 16,384 bytes = 1,073,676,288.
    EXPECT_EQ(huge[huge.size() - 2], " Free Blocks = 65532   Free Bytes =1.073.676.288");
}

TEST(DiskInformation, ASeparatorOfSeveralBytesTakesOneColumn) {
    const std::string narrowNoBreakSpace = "\xE2\x80\xAF";
    // The separator is three bytes long.
    const std::vector<std::string> lines = Lines(DiskInformationText(Open("DD" + Dots(241)), narrowNoBreakSpace));
    // The padding before 248 is the same as with ",", so the separator is counted as one column,
    // not three.
    EXPECT_EQ(lines.back(), "Total Blocks =  243   Total Bytes =   248" + narrowNoBreakSpace + "832");
}

TEST(DiskInformation, GatheredFromTheStateOfTheMoment) {
    testing::Bench b(testing::kDefaultType);
    b.env.variables[kUserVariable] = "grace";
    b.state.catalogue.path = b.folder.Path("CPMDisks.txt");
    // One file occupying blocks 2 to 7 of the bench's default-type image.
    b.Put(0, {testing::entry("STAT", "COM", 0, 0, 41, {2, 3, 4, 5, 6, 7})});

    const DiskInformation info = GatherDiskInformation(b.state, ListDirectory(b.state.disk, b.state.files));
    EXPECT_EQ(info.catalogueFile, b.folder.Path("CPMDisks.txt"));
    EXPECT_EQ(info.hostFolder, b.folder.Folder());
    EXPECT_EQ(info.userName, "grace");
    EXPECT_TRUE(info.imageOpen);
    // The two directory blocks, then six '*' blocks for 2 to 7, then 235 free blocks: 243 in all.
    EXPECT_EQ(info.blockMap, "DD******" + Dots(235));
    EXPECT_EQ(info.fileCount, 1);
    EXPECT_EQ(info.blockRecords, 8);
    // Only the major number is compared against BuildVersion.
    EXPECT_EQ(info.version.major, BuildVersion().major);

    // Dropping the image file is enough for the gathered record to count as closed.
    b.state.disk.imageFile.reset();
    EXPECT_FALSE(GatherDiskInformation(b.state, ListDirectory(b.state.disk, b.state.files)).imageOpen);
}

}  // namespace
}  // namespace morvane
