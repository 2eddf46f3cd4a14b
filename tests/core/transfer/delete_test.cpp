/*
 * Checks the ways a file is deleted and the one way an image is closed. DeleteImageFile frees only
 * the entries whose name, byte for byte, and user area match. A drop on the waste bin follows the
 * dragged row: image rows delete through the image, host rows delete real files in the host
 * folder. Each deletion asks a question whose default button is "No". A read-only image and the
 * open image's own file are refused with a message. A host file goes to a desktop trash when there
 * is one and it accepts the file; otherwise a second, plain question asks before deleting it for
 * good.
 */
#include "core/transfer/delete.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/disk/listing_rows.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"
#include "ui/window/waste_bin.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;
using testing::Pattern;
using testing::Shown;

// Deletion marks an entry free by setting only its user byte to 0xE5; the expected entries are
// built the same way.
DirEntry Freed(DirEntry e) {
    e[0] = 0xE5;
    return e;
}

// The listed name byte for byte: foo.txt, which differs only in case, is another file and stays.
TEST(DeleteImageFile, RemovesEveryEntryOfTheNameInItsUserAreaNotItsTwin) {
    Bench b(kDefaultType);
    // FOO.TXT in user 0 has two extents, and extent 1 (blocks 4) is stored before extent 0 (blocks
    // 2, 3). FOO.TXT in user 3 and foo.txt in user 0 are separate files that must survive.
    const std::vector<DirEntry> entries = {
        EntryOf("FOO", "TXT", 0, 1, 10, {4}),     EntryOf("BAR", "TXT", 0, 0, 8, {5}),
        EntryOf("FOO", "TXT", 0, 0, 128, {2, 3}), EntryOf("FOO", "TXT", 3, 0, 8, {6}),
        EntryOf("foo", "txt", 0, 0, 8, {7}),
    };
    b.Put(0, entries);
    // 6 KB from block 2 fills blocks 2-7 with 1 KB each, so the data check below covers every
    // block in the directory.
    b.Fill(2, Pattern(6 * 1024));
    const Bytes data = b.Blocks({2, 3, 4, 5, 6, 7});
    ASSERT_EQ(ListDirectory(b.state.disk, b.state.files).files.size(), 4u);  // the lower-case name is a file of its own

    EXPECT_TRUE(DeleteImageFile(b.state, "FOO.TXT", 0).done());
    // Both extents of user 0's FOO.TXT are freed where they stand. Entries 1, 3 and 4 stay
    // unchanged.
    EXPECT_EQ(b.Entries(0, 4),
              (std::vector<DirEntry>{Freed(entries[0]), entries[1], Freed(entries[2]), entries[3], entries[4]}));
    EXPECT_EQ(b.RowTexts(), (std::vector<std::string>{"BAR.TXT        8     (    1,024)  #0  ---",
                                                      "FOO.TXT        8     (    1,024)  #3  ---",
                                                      "foo.txt        8     (    1,024)  #0  ---"}));
    // Blocks 0-1 are the directory (D). Blocks 2-4 were FOO.TXT's and are now free. Blocks 5, 6
    // and 7 still belong to BAR.TXT, FOO.TXT of user 3 and foo.txt. Block 8 was never used.
    EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).blockMap.substr(0, 9), "DD...***.");
    // Deleting only frees directory entries; it never clears the freed blocks.
    EXPECT_EQ(b.Blocks({2, 3, 4, 5, 6, 7}), data);  // the data stays on the image
    EXPECT_TRUE(b.prompt.shown.empty());
}

// The row dragged names its user area: only that file goes, the same name elsewhere stays.
TEST(WasteBin, DeletesTheDraggedRowsUserAreaOnly) {
    testing::SameNameInThreeUserAreas b;
    const std::vector<DirEntry> before = b.Entries(0, 5);
    // Row 2 is user 1's XREF.COM. The move to x 200 starts the drag over the rows built from the
    // current listing.
    AnchorDragOnPress(b.state.drag, true, 2, 0, 0);  // XREF.COM of user 1
    ASSERT_TRUE(DragStartsOnMove(b.state.drag, true, 200, 0, ImageListRows(b.state.disk, ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator)));
    b.prompt.Answer("Yes");
    EXPECT_TRUE(DropOnWasteBin(b.state).done());
    // The name stands in three user areas: the question says which one.
    EXPECT_EQ(b.prompt.shown,
              (std::vector<Shown>{{"question", "'XREF.COM' (user 1)\r\n\r\nDelete File 'XREF.COM'", "DELETE?"}}));
    // Only entry 2 is freed; the other two XREF.COM files and every other entry keep their bytes.
    EXPECT_EQ(b.Entries(0, 5),
              (std::vector<DirEntry>{before[0], before[1], Freed(before[2]), before[3], before[4], before[5]}));
    EXPECT_EQ(b.RowTexts(), (std::vector<std::string>{
                                "XREF.COM       16    (    2,048)  #0  ---",
                                "STAT.COM       8     (    1,024)  #0  ---",
                                "C.SUB          1     (      128)  #1  ---",
                                "XREF.COM       24    (    3,072)  #3  ---",
                                "C.SUB          2     (      256)  #3  ---",
                            }));
    EXPECT_TRUE(b.prompt.Clean());
}

TEST(DeleteImageFile, RefusedOnAReadOnlyImage) {
    Bench b(kDefaultType);
    b.Put(0, {EntryOf("FOO", "TXT", 0, 0, 8, {2})});
    // The same image bytes are reopened with the flag set, and the expected message shows that the
    // image is then read-only.
    b.state.disk.imageFile = std::make_unique<MemoryRecordFile>(b.Image().bytes(), true);
    const Bytes before = b.Image().bytes();
    EXPECT_EQ(DeleteImageFile(b.state, "FOO.TXT", 0).kind, Outcome::Refused);
    // The refusal comes before any write, so the image bytes stay unchanged.
    EXPECT_EQ(b.Image().bytes(), before);
    EXPECT_EQ(b.prompt.shown,
              (std::vector<Shown>{
                  {"message", "File '" + b.folder.Folder() + "DISK.IMG' is read-only: files cannot be added or deleted",
                   "Read Only"}}));
}

TEST(CloseDisk, ClosesTheImageAndEmptiesTheList) {
    Bench b(kDefaultType);
    b.state.view.captionLine = b.folder.Folder() + "DISK.IMG";
    // The bench image holds no files, so closing must leave the status line text exactly as it
    // read while the image was open.
    const std::string status = StatusLineText(b.Listed(), b.state.thousandsSeparator);
    CloseImage(b.state);
    EXPECT_FALSE(b.state.disk.IsOpen());
    EXPECT_TRUE(b.RowTexts().empty());
    EXPECT_EQ(b.state.view.captionLine, "");
    EXPECT_EQ(StatusLineText(b.Listed(), b.state.thousandsSeparator), status);

    b.state.view.captionLine = "kept";
    // A second close with nothing open keeps the caption, which shows that CloseImage returns
    // early.
    CloseImage(b.state);  // nothing open: nothing changes
    EXPECT_EQ(b.state.view.captionLine, "kept");
}

struct Confirmation {
    std::string name;
    std::string answer;
};

class WasteBinImageRow : public ::testing::TestWithParam<Confirmation> {};

TEST_P(WasteBinImageRow, IsDeletedAfterConfirmation) {
    const std::string& answer = GetParam().answer;
    Bench b(kDefaultType);
    b.Put(0, {EntryOf("FOO", "TXT", 0, 0, 8, {2})});
    b.state.drag.source = DragSource::ImageList;
    b.state.drag.dragged.fileName = "FOO.TXT";
    b.prompt.Answer(answer);
    const Outcome outcome = DropOnWasteBin(b.state);
    EXPECT_EQ(b.state.drag.source, DragSource::None);
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"question", "Delete File 'FOO.TXT'", "DELETE?"}}));
    EXPECT_EQ(b.prompt.defaultButtons, std::vector<std::string>{"No"});  // a stray Enter deletes nothing
    EXPECT_EQ(outcome.done(), answer == "Yes");
    // "Yes" leaves no listed file; "No" leaves FOO.TXT listed.
    EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).files.size(), answer == "Yes" ? 0u : 1u);
    EXPECT_TRUE(b.prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(WasteBin, WasteBinImageRow,
                         ::testing::Values(Confirmation{"AnsweredYes", "Yes"}, Confirmation{"AnsweredNo", "No"}),
                         testing::NameOfRow{});

// A CP/M name may hold a blank (the image may come from anywhere): the row's first word would name
// another file, here "A.B", so the drag carries the listed name.
TEST(WasteBin, ImageRowWithABlankInItsNameDeletesThatFile) {
    Bench b(kDefaultType);
    // Taking the row's first word would give "A.B", a different file. Only "A.B C" must go.
    b.Put(0, {EntryOf("A", "B C", 0, 0, 8, {2}), EntryOf("A", "B", 0, 0, 8, {3})});
    ASSERT_EQ(testing::ListedNames(b.state.disk), (std::vector<std::string>{"A.B C", "A.B"}));
    AnchorDragOnPress(b.state.drag, true, 0, 0, 0);
    ASSERT_TRUE(DragStartsOnMove(b.state.drag, true, 200, 0, ImageListRows(b.state.disk, ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator)));
    b.prompt.Answer("Yes");
    EXPECT_TRUE(DropOnWasteBin(b.state).done());
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"question", "Delete File 'A.B C'", "DELETE?"}}));
    EXPECT_EQ(testing::ListedNames(b.state.disk), (std::vector<std::string>{"A.B"}));
    EXPECT_TRUE(b.prompt.Clean());
}

TEST(WasteBin, ReadOnlyImageIsRefusedBeforeAsking) {
    // On a read-only bench the single dialog is the Read Only message, so no delete question is
    // asked first.
    Bench b(kDefaultType, /*readOnly=*/true);
    b.state.drag.source = DragSource::ImageList;
    b.state.drag.dragged.fileName = "FOO.TXT";
    EXPECT_EQ(DropOnWasteBin(b.state).kind, Outcome::Refused);
    ASSERT_EQ(b.prompt.shown.size(), 1u);
    EXPECT_EQ(b.prompt.shown[0].title, "Read Only");
}

// Host rows carry their real names; the open image's own file is refused until it is closed.
TEST(WasteBin, HostRowDeletesTheRealFileButNeverTheOpenImage) {
    Bench b(kDefaultType);
    b.folder.Write("DISK.IMG", "image");
    b.folder.Write("my disk.dsk", "blank in the name");
    b.folder.Write("my", "another file");
    // Each host row pairs its shown text with the real name. The first word of "my disk.dsk  1"
    // would name the file "my", which must survive.
    b.state.view.hostList = {{"DISK.IMG  243K", "DISK.IMG"}, {"my disk.dsk  1", "my disk.dsk"}, {"my  1", "my"}};
    auto drop = [&](const std::string& fileName) {
        b.state.drag.source = DragSource::HostList;
        b.state.drag.dragged.fileName = fileName;
        b.prompt.shown.clear();
        return DropOnWasteBin(b.state);
    };

    // The open image's own file is refused with a message, and the drag is ended even so.
    EXPECT_EQ(drop("DISK.IMG").kind, Outcome::Refused);
    EXPECT_EQ(b.prompt.shown,
              (std::vector<Shown>{{"message", "Cannot Delete File, must close file first", "Delete ERROR"}}));
    EXPECT_EQ(b.state.drag.source, DragSource::None);

    b.prompt.Answer("Yes");
    EXPECT_TRUE(drop("my disk.dsk").done());
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"question", "Delete File 'my disk.dsk'", "DELETE?"}}));
    EXPECT_EQ(b.prompt.defaultButtons, std::vector<std::string>{"No"});
    EXPECT_FALSE(b.files.FileExists(b.folder.Path("my disk.dsk")));
    EXPECT_TRUE(b.files.FileExists(b.folder.Path("my")));

    b.prompt.Answer("No");
    // Answering "No" refuses the drop and leaves the file.
    EXPECT_EQ(drop("my").kind, Outcome::Refused);
    EXPECT_TRUE(b.files.FileExists(b.folder.Path("my")));

    // Once the image is closed, the same file is asked about and deleted.
    CloseImage(b.state);
    b.prompt.Answer("Yes");
    EXPECT_TRUE(drop("DISK.IMG").done());
    EXPECT_FALSE(b.files.FileExists(b.folder.Path("DISK.IMG")));
    EXPECT_TRUE(b.prompt.Clean());
}

const Shown kToTrash{"question", "Move File 'A.TXT' to the Trash", "DELETE?"};
const Shown kForGood{"question", "Delete File 'A.TXT'", "DELETE?"};

struct Trashing {
    std::string name;
    bool trashTakes;
    std::vector<std::string> answers;
    std::vector<Shown> shown;
    bool trashed, gone;
};

class WasteBinHostFile : public ::testing::TestWithParam<Trashing> {};

// With a desktop trash the host file goes there, and the question says so; only a trash that does
// not take the file leads to the plain question and a deletion for good.
TEST_P(WasteBinHostFile, GoesToTheTrashWhereThereIsOne) {
    const Trashing& c = GetParam();
    Bench b(kDefaultType);
    // The bench has a trash; trashTakes decides whether it accepts the file. When it refuses, the
    // plain question follows.
    b.files.trash = true;
    b.files.trashTakes = c.trashTakes;
    b.folder.Write("A.TXT", "a");
    b.state.view.hostList = {{"A.TXT  1", "A.TXT"}};
    for (const std::string& answer : c.answers) b.prompt.Answer(answer);
    b.state.drag.source = DragSource::HostList;
    b.state.drag.dragged.fileName = "A.TXT";
    EXPECT_EQ(DropOnWasteBin(b.state).done(), c.gone);
    EXPECT_EQ(b.prompt.shown, c.shown);
    // Each question shown, whether one or two, defaults to "No".
    EXPECT_EQ(b.prompt.defaultButtons, std::vector<std::string>(c.shown.size(), "No"));
    EXPECT_EQ(b.files.trashed,
              c.trashed ? std::vector<std::string>{b.folder.Path("A.TXT")} : std::vector<std::string>{});
    EXPECT_EQ(b.files.FileExists(b.folder.Path("A.TXT")), !c.gone);
    // A.TXT is the only listed host row, so the list empties exactly when the file is gone.
    EXPECT_EQ(b.state.view.hostList.empty(), c.gone);
    EXPECT_TRUE(b.prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(
    WasteBin, WasteBinHostFile,
    ::testing::Values(Trashing{"TrashedOnYes", true, {"Yes"}, {kToTrash}, true, true},
                      Trashing{"KeptOnNo", true, {"No"}, {kToTrash}, false, false},
                      Trashing{
                          "NoRoomInTheTrashDeletedOnYes", false, {"Yes", "Yes"}, {kToTrash, kForGood}, false, true},
                      Trashing{"NoRoomInTheTrashKeptOnNo", false, {"Yes", "No"}, {kToTrash, kForGood}, false, false}),
    testing::NameOfRow{});

TEST(WasteBin, HostDeletionTouchesOnlyListedFilesAndReportsFailures) {
    Bench b(kDefaultType);
    b.folder.Write("A.TXT", "a");
    b.state.view.hostList = {{"A.TXT  1", "A.TXT"}};
    b.state.drag.source = DragSource::HostList;
    // The dragged name matches no listed row, so it is refused without a question, and a path
    // outside the folder is never reached.
    b.state.drag.dragged.fileName = "../A.TXT";  // not a listed row
    EXPECT_EQ(DropOnWasteBin(b.state).kind, Outcome::Refused);
    EXPECT_TRUE(b.prompt.shown.empty());

    b.state.drag.source = DragSource::HostList;
    b.state.drag.dragged.fileName = "A.TXT";
    // The host removal fails with this reason. The outcome is Failed and names the full path and
    // the reason.
    b.files.removeError = "Device or resource busy";
    b.prompt.Answer("Yes");
    const Outcome outcome = DropOnWasteBin(b.state);
    EXPECT_EQ(outcome.kind, Outcome::Failed);
    EXPECT_EQ(outcome.error, "Cannot delete '" + b.folder.Folder() + "A.TXT': Device or resource busy");

    // With no drag under way the drop does nothing and shows nothing.
    b.state.drag.source = DragSource::None;  // no drag: nothing at all
    b.prompt.shown.clear();
    EXPECT_EQ(DropOnWasteBin(b.state).kind, Outcome::Refused);
    EXPECT_TRUE(b.prompt.shown.empty());
}

}  // namespace
}  // namespace morvane
