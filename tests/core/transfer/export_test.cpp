#include "core/transfer/export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/row_name.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;
using testing::Pattern;
using testing::Range;
using testing::RawNamed;
using testing::Shown;

// Every name under the folder, in its subfolders too, in order: nothing may be written elsewhere.
std::vector<std::string> FolderNames(const testing::TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder.Folder()))
        names.push_back(std::filesystem::relative(e.path(), folder.Folder()).string());
    std::sort(names.begin(), names.end());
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

struct LastRecord {
    std::string name;
    int lastRecordBytes;
    std::size_t length;
};

class ExportEnds : public ::testing::TestWithParam<LastRecord> {};

// Byte 13 of the entry of the file's last extent tells how many bytes of its last record are the
// file's (1-127; 0 for all), as CP/M 3 and other tools write it: the file comes out at that length.
TEST_P(ExportEnds, WhereTheLastRecordsByteCountSays) {
    const LastRecord& c = GetParam();
    Bench b(kDefaultType);
    const Bytes disk = Pattern(40 * 1024, 5);
    b.Fill(2, disk);
    // The count stands in the last extent's entry; the first entry's byte 13 means nothing.
    b.Put(0, {testing::WithLastRecordBytes(EntryOf("PROG", "COM", 0, 1, 75, Range(18, 27)), c.lastRecordBytes),
              testing::WithLastRecordBytes(EntryOf("PROG", "COM", 0, 0, 128, Range(2, 17)), 5)});
    ASSERT_TRUE(ExportImageFile(b.state, b.RowOf("PROG.COM")).done());
    EXPECT_EQ(b.folder.Read("PROG.COM"), Slice(disk, 0, c.length));
}

INSTANTIATE_TEST_SUITE_P(Export, ExportEnds,
                         ::testing::Values(LastRecord{"whole_last_record", 0, 203 * 128},
                                           LastRecord{"one_byte_of_the_last_record", 1, 202 * 128 + 1},
                                           LastRecord{"all_but_one_byte", 127, 202 * 128 + 127},
                                           LastRecord{"count_of_128_or_more_means_all", 200, 203 * 128}),
                         testing::NameOfRow{});

struct UserAreaRow {
    std::string name;
    int row;
    const Bytes testing::SameNameInThreeUserAreas::*contents;
};

class ExportOfUserArea : public ::testing::TestWithParam<UserAreaRow> {};

// Each row of a name found in several user areas writes that user area's file alone.
TEST_P(ExportOfUserArea, WritesTheRowsUserAreaOnly) {
    testing::SameNameInThreeUserAreas b;
    ASSERT_TRUE(ExportImageFile(b.state, GetParam().row).done());
    EXPECT_EQ(b.folder.Read("XREF.COM"), b.*GetParam().contents);
    EXPECT_TRUE(b.prompt.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Export, ExportOfUserArea,
                         ::testing::Values(UserAreaRow{"User0", 0, &testing::SameNameInThreeUserAreas::xref0},
                                           UserAreaRow{"User1", 2, &testing::SameNameInThreeUserAreas::xref1},
                                           UserAreaRow{"User3", 4, &testing::SameNameInThreeUserAreas::xref3}),
                         testing::NameOfRow{});

struct OwnName {
    std::string name;
    std::string diskName;
    std::string fileName, type;
};

class ExportOfTheImagesName : public ::testing::TestWithParam<OwnName> {};

TEST_P(ExportOfTheImagesName, IsRefusedInAnyCase) {
    const OwnName& c = GetParam();
    Bench b(kDefaultType);
    b.state.disk.imageName = c.diskName;
    b.Put(0, {EntryOf(c.fileName, c.type, 0, 0, 8, {2})});
    EXPECT_EQ(ExportImageFile(b.state, 0).kind, Outcome::Refused);
    EXPECT_EQ(b.prompt.shown,
              (std::vector<Shown>{{"message", "Cannot copy file over Disk Image file '" + c.diskName + "'", "Error"}}));
    EXPECT_TRUE(FolderNames(b.folder).empty());
}

INSTANTIATE_TEST_SUITE_P(Export, ExportOfTheImagesName,
                         ::testing::Values(OwnName{"ImageInUpperCase", "DISK.IMG", "disk", "img"},
                                           OwnName{"ImageInLowerCase", "disk.img", "DISK", "IMG"},
                                           OwnName{"ImageWithoutType", "DISK", "DISK", ""}),
                         testing::NameOfRow{});

Shown Unusable(const std::string& listed) {
    return {"message", "File name '" + listed + "' cannot be used on this computer", "Name Error"};
}

struct HostName {
    std::string name;
    std::string eleven;  // the name bytes on the image
    std::string listed;  // the listed name
    std::vector<Shown> shown;
    std::string written;  // the host file written, or "" for none
};

class ExportedName : public ::testing::TestWithParam<HostName> {};

// The name comes from the image: it reaches the host only as a plain file name inside the host folder.
// A path separator, "..", a control character never leads elsewhere; a name the host hides is made
// visible.
TEST_P(ExportedName, NeverLeavesTheHostFolder) {
    const HostName& c = GetParam();
    Bench b(kDefaultType);
    b.Put(0, {RawNamed(c.eleven, 2)});
    ASSERT_EQ(testing::ListedNames(b.state.disk), std::vector<std::string>{c.listed});
    EXPECT_EQ(ExportImageFile(b.state, 0).kind, c.written.empty() ? Outcome::Refused : Outcome::Done);
    EXPECT_EQ(b.prompt.shown, c.shown);
    EXPECT_EQ(FolderNames(b.folder), c.written.empty() ? std::vector<std::string>{} : std::vector{c.written});
}

INSTANTIATE_TEST_SUITE_P(
    Export, ExportedName,
    ::testing::Values(HostName{"BlankName", "           ", ".", {Unusable(".")}, ""},
                      HostName{"OnePoint", ".          ", "..", {Unusable("..")}, ""},
                      HostName{"TwoPoints", "..         ", "...", {Unusable("...")}, ""},
                      HostName{"TwoPointsAndASlash", "..      /X ", ".../X", {Unusable(".../X")}, ""},
                      HostName{"Slash", "A/B     TXT", "A/B.TXT", {Unusable("A/B.TXT")}, ""},
                      HostName{"LeadingSlash", "/ETC       ", "/ETC.", {Unusable("/ETC.")}, ""},
                      HostName{"ControlCharacter",
                               "\x01"
                               "BAD    TXT",
                               "\x01"
                               "BAD.TXT",
                               {Unusable("\x01"
                                         "BAD.TXT")},
                               ""},
                      HostName{"DeleteCharacter", "A\x7F      TXT", "A\x7F.TXT", {Unusable("A\x7F.TXT")}, ""},
                      HostName{
                          "DeleteCharacterInTheName", "DEL\x7F    TXT", "DEL\x7F.TXT", {Unusable("DEL\x7F.TXT")}, ""},
                      HostName{"HiddenOnTheHost",
                               "        PRN",
                               ".PRN",
                               {{"message", "File '.PRN' written as '_.PRN'", "File Name"}},
                               "_.PRN"},
                      HostName{"Backslash", "A\\B     TXT", "A\\B.TXT", {}, "A\\B.TXT"}),
    testing::NameOfRow{});

struct Replacing {
    std::string name;
    std::string fileName, type, host, answer;
};

class ExportOverAHostFile : public ::testing::TestWithParam<Replacing> {};

TEST_P(ExportOverAHostFile, AsksBeforeReplacingItHiddenOrNot) {
    const Replacing& c = GetParam();
    Bench b(kDefaultType);
    b.Fill(2, Pattern(1024));
    b.Put(0, {EntryOf(c.fileName, c.type, 0, 0, 1, {2})});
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

INSTANTIATE_TEST_SUITE_P(Export, ExportOverAHostFile,
                         ::testing::Values(Replacing{"AnswerNo", "OLD", "TXT", "OLD.TXT", "No"},
                                           Replacing{"AnswerYes", "OLD", "TXT", "OLD.TXT", "Yes"},
                                           // a name the host would hide is written visibly
                                           Replacing{"HiddenNameAnswerNo", ".profile", "", "_.profile", "No"}),
                         testing::NameOfRow{});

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
