#include "ui/window/files_in_turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/listing_rows.h"
#include "core/tools/viewing_skew.h"
#include "core/transfer/delete.h"
#include "core/transfer/export.h"
#include "core/transfer/several_files.h"
#include "support/filled_image.h"
#include "support/recorded_progress.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"
#include "ui/window/waste_bin.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;
using testing::RecordedProgress;
using testing::Shown;

const std::vector<HostRow> kHostRows = {
    {"A.TXT  1", "A.TXT"}, {"my disk.dsk  243K", "my disk.dsk"}, {"C.TXT  1", "C.TXT"}};
const std::vector<ImageRow> kImageRows = {{"FOO.TXT        8     (    1,024)  #0  ---", 1, "FOO.TXT", 0},
                                          {"FOO.TXT        1     (      128)  #3  ---", 2, "FOO.TXT", 3},
                                          {"<No Files>", -1}};

std::vector<std::string> NamesOf(const std::vector<DraggedFile>& files) {
    std::vector<std::string> names;
    for (const DraggedFile& f : files) names.push_back(f.fileName + "/" + std::to_string(f.user));
    return names;
}

struct Carried {
    std::string name;
    int pressed;
    std::vector<int> selected;
    bool hostList;
    std::vector<std::string> carried;
};

class DragOfSeveralRows : public ::testing::TestWithParam<Carried> {};

TEST_P(DragOfSeveralRows, CarriesEverySelectedFileRowInListOrder) {
    const Carried& c = GetParam();
    DragState dragged;
    AnchorDragOnPress(dragged, true, c.pressed, 0, 0, c.selected);
    ASSERT_TRUE(c.hostList ? DragStartsOnMove(dragged, true, 200, 0, kHostRows)
                           : DragStartsOnMove(dragged, true, 200, 0, kImageRows));
    EXPECT_EQ(NamesOf(dragged.draggedFiles), c.carried);
    EXPECT_EQ(DragsSeveralFiles(dragged), c.carried.size() > 1);
    // The pressed row stays the dragged one, as for a drag of it alone.
    const std::string pressed = c.hostList ? kHostRows[static_cast<std::size_t>(c.pressed)].fileName
                                           : kImageRows[static_cast<std::size_t>(c.pressed)].fileName;
    EXPECT_EQ(dragged.dragged.fileName, pressed);

    DragState picked;
    ASSERT_TRUE(c.hostList ? PickUpRows(picked, c.pressed, c.selected, kHostRows)
                           : PickUpRows(picked, c.pressed, c.selected, kImageRows));
    EXPECT_EQ(NamesOf(picked.draggedFiles), c.carried);
}

INSTANTIATE_TEST_SUITE_P(
    SeveralFiles, DragOfSeveralRows,
    ::testing::Values(Carried{"OneRow", 1, {1}, true, {"my disk.dsk/0"}},
                      Carried{"NoSelectionGiven", 1, {}, true, {"my disk.dsk/0"}},
                      Carried{
                          "ThreeHostRowsTheLastPressed", 2, {0, 1, 2}, true, {"A.TXT/0", "my disk.dsk/0", "C.TXT/0"}},
                      Carried{"TheSameNameInTwoUserAreas", 0, {0, 1}, false, {"FOO.TXT/0", "FOO.TXT/3"}},
                      Carried{"AMessageRowIsLeftOut", 1, {1, 2}, false, {"FOO.TXT/3"}},
                      Carried{"ThePressedRowNotAmongThem", 0, {1, 2}, true, {"A.TXT/0"}},
                      Carried{"RowsTheListNoLongerHas", 2, {2, 7}, true, {"C.TXT/0"}}),
    testing::NameOfRow{});

// The next press picks afresh.
TEST(SeveralFiles, AReleaseEndsTheAnchorAndTheRowsWithIt) {
    DragState drag;
    AnchorDragOnPress(drag, true, 0, 0, 0, {0, 2});
    ReleaseDragAnchor(drag);
    EXPECT_TRUE(drag.anchoredRows.empty());
}

// An 8" image holding B.TXT and C.TXT of one record each, and host files A..D.TXT of 1, 3, 4 and 6
// records listed in the host list.
struct SeveralBench : Bench {
    SeveralBench() : Bench(kDefaultType) {
        Put(0, {EntryOf("B", "TXT", 0, 0, 1, {2}), EntryOf("C", "TXT", 0, 0, 1, {3})});
        const std::pair<const char*, std::size_t> hostFiles[] = {
            {"A.TXT", 100}, {"B.TXT", 300}, {"C.TXT", 500}, {"D.TXT", 700}};
        for (const auto& [name, size] : hostFiles) {
            folder.Write(name, std::string(size, name[0]));
            state.view.hostList.push_back({std::string(name) + "  " + std::to_string(size), name});
        }
    }
    // Drags host rows (by index) onto the image list, the first of them pressed.
    Outcome Import(const std::vector<int>& rows, Progress& progress) {
        EXPECT_TRUE(PickUpRows(state.drag, rows.front(), rows, state.view.hostList));
        return DropOnImageList(state, progress);
    }
    Outcome Import(const std::vector<int>& rows) {
        RecordedProgress unseen;
        return Import(rows, unseen);
    }
    std::vector<std::string> SortedRows() {
        std::vector<std::string> rows = RowTexts();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

const std::string kA = "A.TXT          1     (      128)  #0  ---";
const std::string kNewB = "B.TXT          3     (      384)  #0  ---";
const std::string kOldB = "B.TXT          1     (      128)  #0  ---";
const std::string kNewC = "C.TXT          4     (      512)  #0  ---";
const std::string kOldC = "C.TXT          1     (      128)  #0  ---";
const std::string kD = "D.TXT          6     (      768)  #0  ---";
const std::string kOverwriteText = "File Exists, Overwrite File?";
// The overwrite question about one of several files, which names it; the last file's has no "to all".
Shown Overwrite(const std::string& name, bool last = false) {
    return {last ? "question" : "question of several", "'" + name + "'\r\n\r\n" + kOverwriteText, "Overwrite"};
}

struct InTurn {
    std::string name;
    std::vector<int> rows;
    std::vector<std::string> answers;
    std::vector<Shown> shown;
    std::vector<std::string> listed;  // sorted
};

class EachFileImportedInTurn : public ::testing::TestWithParam<InTurn> {};

TEST_P(EachFileImportedInTurn, WithTheQuestionOfOneAndTheAnswersToAll) {
    const InTurn& c = GetParam();
    SeveralBench b;
    for (const std::string& a : c.answers) b.prompt.Answer(a);
    EXPECT_TRUE(b.Import(c.rows).done());
    EXPECT_EQ(b.prompt.shown, c.shown);
    EXPECT_EQ(b.prompt.defaultButtons, std::vector<std::string>(c.shown.size(), "No"));
    EXPECT_EQ(b.SortedRows(), c.listed);
    EXPECT_TRUE(b.prompt.Clean());
    EXPECT_FALSE(b.state.toAll.has_value());  // the answers to all end with the drop
}

INSTANTIATE_TEST_SUITE_P(
    SeveralFiles, EachFileImportedInTurn,
    ::testing::Values(
        InTurn{
            "YesThenNo", {0, 1, 2, 3}, {"Yes", "No"}, {Overwrite("B.TXT"), Overwrite("C.TXT")}, {kA, kNewB, kOldC, kD}},
        InTurn{"YesToAll", {0, 1, 2, 3}, {"Yes to all"}, {Overwrite("B.TXT")}, {kA, kNewB, kNewC, kD}},
        InTurn{"NoToAll", {0, 1, 2, 3}, {"No to all"}, {Overwrite("B.TXT")}, {kA, kOldB, kOldC, kD}},
        // The last file has no later file to answer for: its question is the plain one.
        InTurn{"TheLastFileAsks", {0, 3, 1}, {"Yes"}, {Overwrite("B.TXT", true)}, {kA, kNewB, kOldC, kD}},
        InTurn{"YesThenTheLast",
               {1, 3, 2},
               {"Yes", "No"},
               {Overwrite("B.TXT"), Overwrite("C.TXT", true)},
               {kNewB, kOldC, kD}},
        // No to all ends only its own question: a later file that needs none is still imported.
        InTurn{"NoToAllThenNewFiles", {1, 2, 0}, {"No to all"}, {Overwrite("B.TXT")}, {kA, kOldB, kOldC}}),
    testing::NameOfRow{});

TEST(SeveralFiles, OneRowDroppedAsksThePlainQuestionAsBefore) {
    SeveralBench b;
    b.prompt.Answer("Yes");
    EXPECT_TRUE(b.Import({1}).done());
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"question", kOverwriteText, "Overwrite"}}));
    EXPECT_EQ(b.SortedRows(), (std::vector<std::string>{kNewB, kOldC}));
}

TEST(SeveralFiles, WithNoImageOpenOnlyThePressedRowIsOpened) {
    SeveralBench b;
    b.state.catalogue.types = {DecodeEntryLine("00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD")};
    b.folder.WriteSized("my disk.img", 256256);
    b.state.view.hostList.push_back({"my disk.img  8\" SSSD", "my disk.img"});
    CloseImage(b.state);
    ASSERT_TRUE(PickUpRows(b.state.drag, 4, {0, 1, 4}, b.state.view.hostList));
    EXPECT_TRUE(DropOnImageList(b.state).done());
    EXPECT_EQ(b.state.disk.imageName, "my disk.img");
    EXPECT_EQ(b.RowTexts(), std::vector<std::string>{"<No Files>"});  // nothing copied into it
    EXPECT_TRUE(b.prompt.shown.empty());
}

TEST(SeveralFiles, ARefusalEndsItsFileAloneAndAHostFailureEndsTheDrop) {
    {  // a name that is not 8.3 and a file too big for the disk: told, and the others go in
        SeveralBench b;
        b.folder.Write("LONGNAME9.TXT", "x");
        b.folder.WriteSized("BIG.TXT", 300000);
        b.state.view.hostList.push_back({"LONGNAME9.TXT  1", "LONGNAME9.TXT"});
        b.state.view.hostList.push_back({"BIG.TXT  300000", "BIG.TXT"});
        EXPECT_TRUE(b.Import({0, 4, 5, 3}).done());
        ASSERT_EQ(b.prompt.shown.size(), 2u);
        EXPECT_EQ(b.prompt.shown[0],
                  (Shown{"message", "'LONGNAME9.TXT'\r\n\r\nFilename must be 8.3 format", "Name Error"}));
        EXPECT_EQ(b.prompt.shown[1].title, "No Space");
        EXPECT_EQ(b.prompt.shown[1].text.rfind("'BIG.TXT'\r\n\r\nNot enough space\r\nFile: 300,000\r\nDisk: ", 0), 0u)
            << b.prompt.shown[1].text;
        EXPECT_EQ(b.SortedRows(), (std::vector<std::string>{kA, kOldB, kOldC, kD}));
    }
    {  // a host file gone since it was listed: the failure comes back, the files before it stay
        SeveralBench b;
        b.state.view.hostList.insert(b.state.view.hostList.begin() + 1, {"GONE.TXT  1", "GONE.TXT"});
        const Outcome outcome = b.Import({0, 1, 4});
        EXPECT_EQ(outcome.kind, Outcome::Failed);
        EXPECT_NE(outcome.error.find("GONE.TXT"), std::string::npos) << outcome.error;
        EXPECT_EQ(b.SortedRows(), (std::vector<std::string>{kA, kOldB, kOldC}));  // D.TXT is not begun
        EXPECT_TRUE(b.prompt.shown.empty());
    }
    {  // the open image among the files: told once for it, the others go in
        SeveralBench b;
        b.folder.WriteSized("DISK.IMG", 0);
        b.state.view.hostList.push_back({"DISK.IMG  0", "DISK.IMG"});
        EXPECT_TRUE(b.Import({0, 4, 3}).done());
        EXPECT_EQ(b.prompt.shown,
                  (std::vector<Shown>{{"message", "'DISK.IMG'\r\n\r\nCannot add Disk File to itself, that's just silly",
                                       "ID-10-T error"}}));
        EXPECT_EQ(b.SortedRows(), (std::vector<std::string>{kA, kOldB, kOldC, kD}));
    }
}

TEST(SeveralFiles, WhatHoldsForEveryFileIsToldOrAskedOnce) {
    {  // a read-only image: one message for the drop, nothing written
        Bench b(kDefaultType, true);
        for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
            b.folder.Write(name, "x");
            b.state.view.hostList.push_back({name, name});
        }
        const Bytes before = b.Image().bytes();
        ASSERT_TRUE(PickUpRows(b.state.drag, 0, {0, 1, 2}, b.state.view.hostList));
        EXPECT_EQ(DropOnImageList(b.state).kind, Outcome::Refused);
        ASSERT_EQ(b.prompt.shown.size(), 1u);
        EXPECT_EQ(b.prompt.shown[0].title, "Read Only");
        EXPECT_EQ(b.Image().bytes(), before);
    }
}

struct GuardAnswer {
    std::string name;
    bool yes;
};

class GuardAskedOnce : public ::testing::TestWithParam<GuardAnswer> {};

// A directory read at the wrong skew: the guard asks once, for the whole drop, and its answer holds.
TEST_P(GuardAskedOnce, ForTheWholeDropAndItsAnswerHolds) {
    const bool yes = GetParam().yes;
    Bench b(kDefaultType);
    const Bytes stored = testing::StoredAtSkew(testing::FilledImage(kDefaultType, 14), 26, 6);
    b.state.disk.imageFile = std::make_unique<MemoryRecordFile>(stored);
    ApplyViewingSkew(b.state, 0);
    for (const char* name : {"NEW1.TXT", "NEW2.TXT", "NEW3.TXT"}) {
        b.folder.Write(name, "new file\r\n");
        b.state.view.hostList.push_back({name, name});
    }
    ASSERT_TRUE(PickUpRows(b.state.drag, 0, {0, 1, 2}, b.state.view.hostList));
    b.prompt.Answer(yes ? "Yes" : "No");
    EXPECT_EQ(DropOnImageList(b.state).done(), yes);
    const std::string asked =
        "The directory does not read like a CP/M directory at skew 0 (it reads better at skew 6). Writing now "
        "may damage files. Write anyway?";
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"question", asked, "Directory Check"}}));
    EXPECT_EQ(b.Image().bytes() == stored, !yes);
    EXPECT_EQ(b.state.implausibleWrites, ImplausibleWrites::Ask);  // asked again at the next drop
    EXPECT_TRUE(b.prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(SeveralFiles, GuardAskedOnce,
                         ::testing::Values(GuardAnswer{"AnsweredNo", false}, GuardAnswer{"AnsweredYes", true}),
                         testing::NameOfRow{});

TEST(SeveralFiles, StoppedBetweenFilesTheFilesDoneStayAndTheRestAreNotTouched) {
    SeveralBench b;
    b.prompt.Answer("Yes to all");
    RecordedProgress progress;
    progress.stopAt = 2;  // asked before the third file
    EXPECT_EQ(b.Import({0, 1, 2, 3}, progress).kind, Outcome::Refused);
    EXPECT_EQ(b.SortedRows(), (std::vector<std::string>{kA, kNewB, kOldC}));
    EXPECT_EQ(progress.steps, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 4}, {1, 4}, {2, 4}}));
    EXPECT_EQ(progress.working, (std::vector<std::string>{"A.TXT", "B.TXT"}));
    EXPECT_EQ(b.prompt.shown, std::vector<Shown>{Overwrite("B.TXT")});  // nothing said of the stop

    SeveralBench whole;
    RecordedProgress told;
    whole.prompt.Answer("No to all");
    EXPECT_TRUE(whole.Import({0, 1, 2, 3}, told).done());
    EXPECT_EQ(told.steps.back(), (std::pair<std::int64_t, std::int64_t>{4, 4}));
}

// The image list's FOO.TXT (user 0 and user 3) and BAR.TXT, each with contents of its own.
struct ExportBench : Bench {
    ExportBench() : Bench(kDefaultType) {
        Fill(2, foo0);
        Fill(3, foo3);
        Fill(4, bar);
        Put(0, {EntryOf("FOO", "TXT", 0, 0, 2, {2}), EntryOf("FOO", "TXT", 3, 0, 1, {3}),
                EntryOf("BAR", "TXT", 0, 0, 3, {4})});
    }
    std::vector<unsigned char> Host(const std::string& name) const { return folder.Read(name); }
    const Bytes foo0 = testing::Pattern(256, 1);
    const Bytes foo3 = testing::Pattern(128, 3);
    const Bytes bar = testing::Pattern(384, 5);
};

TEST(SeveralFiles, ExportedInTurnEachFromTheDirectoryAsItIsThen) {
    ExportBench b;
    b.folder.Write("BAR.TXT", "old");
    // Every row, pressed on BAR.TXT: FOO.TXT of user 0 goes out, user 3's is not put over it, BAR.TXT is
    // gone by then.
    ASSERT_TRUE(PickUpRows(b.state.drag, 2, {0, 1, 2}, ImageListRows(b.state.disk, ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator)));
    RecordedProgress progress;
    // Another program deletes BAR.TXT from the image while the first file is copied out.
    progress.onStep = [&](std::size_t step) {
        if (step == 1) {
            ASSERT_TRUE(ClearFileEntries(b.state.disk, "BAR.TXT", 0).ok());
        }
    };
    EXPECT_TRUE(DropOnHostList(b.state, 2, progress).done());
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"message",
                                                   "'FOO.TXT' (user 3)\r\n\r\n0:FOO.TXT was copied to that host name",
                                                   "File Exists"}}));
    EXPECT_EQ(b.Host("FOO.TXT"), std::vector<unsigned char>(b.foo0.begin(), b.foo0.end()));
    EXPECT_EQ(b.Host("BAR.TXT"), (std::vector<unsigned char>{'o', 'l', 'd'}));  // gone from the image: passed over
    EXPECT_TRUE(b.prompt.Clean());
}

// Several files of one drop that land on one host file: the lowest user area's is copied, whatever the
// list's order, and a later one never replaces it (the host tells which names are one file), even
// when the answer to the overwrite question was given for all.
struct OntoOneHostFile {
    std::string name;
    std::vector<DirEntry> entries;  // blocks 2 and 3, in list order after OTHER.TXT
    bool foldsCase;
    std::string hostName;  // where the copied file lies
    std::string refusal;   // the message about the file not copied
};

class SeveralFilesOntoOneHostFile : public ::testing::TestWithParam<OntoOneHostFile> {};

TEST_P(SeveralFilesOntoOneHostFile, TheFirstStaysAndTheNextIsRefusedNamingIt) {
    const OntoOneHostFile& c = GetParam();
    Bench b(kDefaultType);
    b.files.foldsCase = c.foldsCase;
    const Bytes first = testing::Pattern(128, 1), second = testing::Pattern(128, 2);
    b.Fill(2, first);
    b.Fill(3, second);
    b.folder.Write("OTHER.TXT", "old");
    b.Put(0, {EntryOf("OTHER", "TXT", 0, 0, 1, {4})});
    b.Put(1, c.entries);
    ASSERT_TRUE(PickUpRows(b.state.drag, 0, {0, 1, 2}, ImageListRows(b.state.disk, ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator)));
    b.prompt.Answer("Yes to all");  // OTHER.TXT is there: replaced, and the answer holds for the rest
    EXPECT_TRUE(DropOnHostList(b.state, 0).done());
    ASSERT_EQ(b.prompt.shown.size(), 2u);
    EXPECT_EQ(b.prompt.shown[1], (Shown{"message", c.refusal, "File Exists"}));
    // The file in blocks 2 is the one copied.
    EXPECT_EQ(b.folder.Read(c.hostName), first);
    EXPECT_TRUE(b.prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(
    SeveralFiles, SeveralFilesOntoOneHostFile,
    ::testing::Values(
        OntoOneHostFile{"SameNameInTwoUserAreasHigherListedFirst",
                        {EntryOf("FOO", "TXT", 5, 0, 1, {3}), EntryOf("FOO", "TXT", 0, 0, 1, {2})}, false, "FOO.TXT",
                        "'FOO.TXT' (user 5)\r\n\r\n0:FOO.TXT was copied to that host name"},
        OntoOneHostFile{"NamesOfOtherCaseOnAHostThatFoldsCase",
                        {EntryOf("FOO", "TXT", 0, 0, 1, {2}), EntryOf("foo", "txt", 0, 0, 1, {3})}, true, "FOO.TXT",
                        "'foo.txt'\r\n\r\n0:FOO.TXT was copied to that host name"}),
    testing::NameOfRow{});

TEST(SeveralFiles, DeletedInTurnAndTheTrashAnswerIsNotTakenForDeletingForGood) {
    {  // CP/M files: one question answered Yes to all deletes them all, whichever user area they are in
        ExportBench b;
        ASSERT_TRUE(PickUpRows(b.state.drag, 0, {0, 1, 2}, ImageListRows(b.state.disk, ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator)));
        b.prompt.Answer("Yes to all");
        EXPECT_TRUE(DropOnWasteBin(b.state).done());
        EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"question of several",
                                                       "'FOO.TXT' (user 0)\r\n\r\nDelete File 'FOO.TXT'", "DELETE?"}}));
        EXPECT_EQ(b.RowTexts(), std::vector<std::string>{"<No Files>"});
    }
    {  // host files: the Trash stops taking them after the first; deleting for good is asked on its own
        SeveralBench b;
        b.files.trash = true;
        RecordedProgress progress;
        progress.onStep = [&](std::size_t step) { b.files.trashTakes = step == 0; };
        b.prompt.Answer("Yes to all").Answer("Yes").Answer("No").Answer("Yes");
        ASSERT_TRUE(PickUpRows(b.state.drag, 0, {0, 1, 2, 3}, b.state.view.hostList));
        EXPECT_TRUE(DropOnWasteBin(b.state, progress).done());
        const std::vector<Shown> shown = {
            {"question of several", "Move File 'A.TXT' to the Trash", "DELETE?"},
            {"question of several", "Delete File 'B.TXT'", "DELETE?"},
            {"question of several", "Delete File 'C.TXT'", "DELETE?"},
            {"question", "Delete File 'D.TXT'", "DELETE?"},
        };
        EXPECT_EQ(b.prompt.shown, shown);
        EXPECT_EQ(b.files.trashed, std::vector<std::string>{b.folder.Path("A.TXT")});
        EXPECT_FALSE(b.files.FileExists(b.folder.Path("B.TXT")));
        EXPECT_TRUE(b.files.FileExists(b.folder.Path("C.TXT")));
        EXPECT_FALSE(b.files.FileExists(b.folder.Path("D.TXT")));
        EXPECT_TRUE(b.prompt.Clean());
    }
    {  // the open image among host files: refused for it alone
        SeveralBench b;
        b.folder.WriteSized("DISK.IMG", 0);
        b.state.view.hostList.push_back({"DISK.IMG  0", "DISK.IMG"});
        ASSERT_TRUE(PickUpRows(b.state.drag, 0, {0, 4}, b.state.view.hostList));
        b.prompt.Answer("Yes");
        EXPECT_TRUE(DropOnWasteBin(b.state).done());
        EXPECT_EQ(b.prompt.shown,
                  (std::vector<Shown>{
                      {"question of several", "Delete File 'A.TXT'", "DELETE?"},
                      {"message", "'DISK.IMG'\r\n\r\nCannot Delete File, must close file first", "Delete ERROR"}}));
        EXPECT_FALSE(b.files.FileExists(b.folder.Path("A.TXT")));
        EXPECT_TRUE(b.prompt.Clean());
    }
}

struct DeletedRow {
    std::string name;
    int row;
    std::string asked;
};

class DeleteQuestion : public ::testing::TestWithParam<DeletedRow> {};

// One CP/M file dragged to the waste bin: the question names its user area when its name stands in
// another one too, and only then.
TEST_P(DeleteQuestion, NamesTheUserAreaOfANameInSeveral) {
    const DeletedRow& c = GetParam();
    ExportBench b;
    ASSERT_TRUE(PickUpRow(b.state.drag, c.row, ImageListRows(b.state.disk, ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator)));
    b.prompt.Answer("No");
    EXPECT_EQ(DropOnWasteBin(b.state).kind, Outcome::Refused);
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"question", c.asked, "DELETE?"}}));
    EXPECT_TRUE(b.prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(
    SeveralFiles, DeleteQuestion,
    ::testing::Values(DeletedRow{"NameOfUser0", 0, "'FOO.TXT' (user 0)\r\n\r\nDelete File 'FOO.TXT'"},
                      DeletedRow{"NameOfUser3", 1, "'FOO.TXT' (user 3)\r\n\r\nDelete File 'FOO.TXT'"},
                      DeletedRow{"NameInOneUserArea", 2, "Delete File 'BAR.TXT'"}),
    testing::NameOfRow{});

TEST(SeveralFiles, TheUserAreaOfANameInSeveral) {
    ExportBench b;
    EXPECT_EQ(SharedNameUserArea(b.state.disk, "foo.txt", 3), std::optional<int>(3));  // CP/M names ignore case
    EXPECT_EQ(SharedNameUserArea(b.state.disk, "BAR.TXT", 0), std::nullopt);
}

}  // namespace
}  // namespace morvane
