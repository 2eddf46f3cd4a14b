#include "core/transfer/export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/transfer_bench.h"
#include "ui/window/drag.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;
using testing::Pattern;
using testing::Range;
using testing::Shown;

std::vector<std::string> FolderNames(const testing::TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.Folder())) names.push_back(e.path().filename());
    return names;
}

Bytes Slice(const Bytes& b, std::size_t from, std::size_t count) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Whole records up to the listed count, in extent order, skipping empty slots.
TEST(Export, WritesTheListedRecordsOfTheBlocksInOrder) {
    Bench b(kDefaultType);
    const Bytes disk = Pattern(40 * 1024, 5);
    b.Fill(2, disk);  // block k holds disk[(k-2) KB ...]
    b.Put(0, {
                 EntryOf("PROG", "COM", 0, 1, 75, {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}),  // 2 blocks spare
                 EntryOf("PROG", "COM", 0, 0, 128, Range(2, 17)),  // stored after its successor
                 EntryOf("ZERO", "", 0, 0, 0, {30, 31}),
                 EntryOf("GAPS", "DAT", 0, 0, 24, {32, 0, 34}),
             });
    for (const std::string name : {"PROG.COM", "ZERO.", "GAPS.DAT"})
        ASSERT_TRUE(ExportImageFile(b.state, b.RowOf(name)).done());

    EXPECT_EQ(b.folder.Read("PROG.COM"), Slice(disk, 0, 203 * 128));  // 25,984 bytes
    EXPECT_EQ(b.folder.Read("ZERO"), Bytes{});                        // an extension-less name loses its point
    Bytes gaps = Slice(disk, 30 * 1024, 1024);
    const Bytes block34 = Slice(disk, 32 * 1024, 1024);
    gaps.insert(gaps.end(), block34.begin(), block34.end());
    EXPECT_EQ(b.folder.Read("GAPS.DAT"), gaps);
    EXPECT_TRUE(b.prompt.shown.empty());

    std::vector<std::string> listed;
    for (const HostRow& row : b.state.view.hostList) listed.push_back(row.fileName);
    EXPECT_EQ(listed, (std::vector<std::string>{"GAPS.DAT", "PROG.COM", "ZERO"}));
}

// Byte 13 of the entry of the file's last extent tells how many bytes of its last record are the
// file's (1-127; 0 for all), as CP/M 3 and other tools write it: the file comes out at that length.
TEST(Export, EndsWhereTheLastRecordsByteCountSays) {
    const struct {
        const char* fixture;
        int lastRecordBytes;
        std::size_t length;
    } cases[] = {
        {"whole_last_record", 0, 203 * 128},
        {"one_byte_of_the_last_record", 1, 202 * 128 + 1},
        {"all_but_one_byte", 127, 202 * 128 + 127},
        {"count_of_128_or_more_means_all", 200, 203 * 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        Bench b(kDefaultType);
        const Bytes disk = Pattern(40 * 1024, 5);
        b.Fill(2, disk);
        // The count stands in the last extent's entry; the first entry's byte 13 means nothing.
        b.Put(0, {testing::WithLastRecordBytes(EntryOf("PROG", "COM", 0, 1, 75, Range(18, 27)), c.lastRecordBytes),
                  testing::WithLastRecordBytes(EntryOf("PROG", "COM", 0, 0, 128, Range(2, 17)), 5)});
        ASSERT_TRUE(ExportImageFile(b.state, b.RowOf("PROG.COM")).done());
        EXPECT_EQ(b.folder.Read("PROG.COM"), Slice(disk, 0, c.length));
    }
}

// Each row of a name found in several user areas writes that user area's file alone.
TEST(Export, WritesTheRowsUserAreaOnly) {
    testing::SameNameInThreeUserAreas b;
    const std::pair<int, const Bytes*> rows[] = {{0, &b.xref0}, {2, &b.xref1}, {4, &b.xref3}};
    for (const auto& [row, contents] : rows) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(ExportImageFile(b.state, row).done());
        EXPECT_EQ(b.folder.Read("XREF.COM"), *contents);
        std::filesystem::remove(b.folder.Path("XREF.COM"));
    }
    EXPECT_TRUE(b.prompt.shown.empty());
}

TEST(Export, RefusesTheOpenImagesOwnNameInAnyCase) {
    struct Case {
        std::string diskName;
        std::string name, type;
    };
    for (const Case& c :
         std::vector<Case>{{"DISK.IMG", "disk", "img"}, {"disk.img", "DISK", "IMG"}, {"DISK", "DISK", ""}}) {
        SCOPED_TRACE(c.diskName);
        Bench b(kDefaultType);
        b.state.disk.imageName = c.diskName;
        b.Put(0, {EntryOf(c.name, c.type, 0, 0, 8, {2})});
        EXPECT_EQ(ExportImageFile(b.state, 0).kind, Outcome::Refused);
        EXPECT_EQ(
            b.prompt.shown,
            (std::vector<Shown>{{"message", "Cannot copy file over Disk Image file '" + c.diskName + "'", "Error"}}));
        EXPECT_TRUE(FolderNames(b.folder).empty());
    }
}

// The name comes from the image: it must not reach outside the host folder or hold control characters.
TEST(Export, RefusesNamesUnsafeOnTheHost) {
    struct Case {
        std::string name, type, listed;
    };
    const std::vector<Case> cases = {
        {"", "", "."},
        {".", "", ".."},
        {"..", "", "..."},
        {"A/B", "TXT", "A/B.TXT"},
        {"\x01"
         "BAD",
         "TXT",
         "\x01"
         "BAD.TXT"},
        {"A\x7F", "TXT", "A\x7F.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        Bench b(kDefaultType);
        b.Put(0, {EntryOf(c.name, c.type, 0, 0, 8, {2})});
        ASSERT_EQ(b.state.disk.listedFiles[0].name, c.listed);
        EXPECT_EQ(ExportImageFile(b.state, 0).kind, Outcome::Refused);
        EXPECT_EQ(b.prompt.shown,
                  (std::vector<Shown>{
                      {"message", "File name '" + c.listed + "' cannot be used on this computer", "Name Error"}}));
        EXPECT_TRUE(FolderNames(b.folder).empty());
    }
}

TEST(Export, AsksBeforeReplacingAHostFileHiddenOrNot) {
    struct Case {
        std::string name, type, host, answer;
    };
    const std::vector<Case> cases = {
        {"OLD", "TXT", "OLD.TXT", "No"},
        {"OLD", "TXT", "OLD.TXT", "Yes"},
        {".profile", "", "_.profile", "No"},  // a name the host would hide is written visibly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + " " + c.answer);
        Bench b(kDefaultType);
        b.Fill(2, Pattern(1024));
        b.Put(0, {EntryOf(c.name, c.type, 0, 0, 1, {2})});
        b.folder.Write(c.host, "keep");
        b.prompt.Answer(c.answer);
        const Outcome outcome = ExportImageFile(b.state, 0);
        EXPECT_EQ(b.prompt.shown,
                  (std::vector<Shown>{{"question", "File '" + c.host + "' Exists\r\nOverwrite ?", "File Exists"}}));
        EXPECT_EQ(b.prompt.defaultButtons, std::vector<std::string>{"No"});
        if (c.answer == "Yes") {
            EXPECT_TRUE(outcome.done());
            EXPECT_EQ(b.folder.Read(c.host), Pattern(128));
        } else {
            EXPECT_EQ(outcome.kind, Outcome::Refused);
            EXPECT_EQ(b.folder.Read(c.host), (Bytes{'k', 'e', 'e', 'p'}));
        }
        EXPECT_TRUE(b.prompt.Clean());
    }
}

// A blank name part (".PRN") would make a hidden host file that the host list never shows: the file is
// written visibly, and the user is told under which name.
TEST(Export, ANameTheHostWouldHideIsWrittenVisiblyAndShown) {
    Bench b(kDefaultType);
    b.Fill(2, Pattern(2048));
    b.Put(0, {EntryOf("", "PRN", 0, 0, 8, {2}), EntryOf(".", "PRN", 0, 0, 8, {3})});
    ASSERT_EQ(b.RowTexts()[0].substr(0, 6), ".PRN  ");
    ASSERT_TRUE(ExportImageFile(b.state, 0).done());
    ASSERT_TRUE(ExportImageFile(b.state, 1).done());
    EXPECT_EQ(b.folder.Read("_.PRN"), Slice(Pattern(2048), 0, 1024));
    EXPECT_EQ(b.folder.Read("_..PRN"), Slice(Pattern(2048), 1024, 1024));
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"message", "File '.PRN' written as '_.PRN'", "File Name"},
                                                  {"message", "File '..PRN' written as '_..PRN'", "File Name"}}));
    std::vector<std::string> listed;
    for (const HostRow& row : b.state.view.hostList) listed.push_back(row.fileName);
    EXPECT_EQ(listed, (std::vector<std::string>{"_..PRN", "_.PRN"}));
}

// A name the host refuses (here a folder is in the way): a message naming the file, and no
// partly written file left behind.
TEST(Export, HostWriteFailureLeavesNoPartialFile) {
    Bench b(kDefaultType);
    b.Put(0, {EntryOf("X", "TXT", 0, 0, 8, {2})});
    std::filesystem::create_directory(b.folder.Path("X.TXT"));
    const Outcome outcome = ExportImageFile(b.state, 0);
    EXPECT_EQ(outcome.kind, Outcome::Failed);
    EXPECT_EQ(outcome.error.rfind("Cannot write '" + b.folder.Folder() + "X.TXT': ", 0), 0u) << outcome.error;
    EXPECT_EQ(FolderNames(b.folder), std::vector<std::string>{"X.TXT"});
    EXPECT_TRUE(std::filesystem::is_directory(b.folder.Path("X.TXT")));
}

TEST(Export, ARowThatNamesNoFileDoesNothing) {
    Bench b(kDefaultType);
    ASSERT_EQ(b.RowTexts(), std::vector<std::string>{"<No Files>"});
    for (int row : {0, 1, -1}) EXPECT_EQ(ExportImageFile(b.state, row).kind, Outcome::Refused);
    EXPECT_TRUE(b.prompt.shown.empty());
    EXPECT_TRUE(FolderNames(b.folder).empty());
}

}  // namespace
}  // namespace morvane
