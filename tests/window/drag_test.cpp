/*
 * Tests how a press, a move and a release in the window's two lists become a drag, and where each
 * kind of drag goes when dropped. A press anchors a row. A move starts the drag only once the
 * pointer leaves the square around the anchor with the left button alone, and the anchored row
 * names the file carried. A host file dropped on the image list is imported, or opened as the
 * image if none is open. An image file dropped on the host list is exported. A drop back on its
 * own list, or with no drag, is refused and clears the source.
 */
#include "ui/window/drag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "core/text/strings.h"
#include "core/transfer/delete.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"
#include "ui/window/waste_bin.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;

// Row 1 is the one the press tests anchor on; the second field of each row is the file name a drag
// carries.
const std::vector<HostRow> kHostRows = {{"A.TXT  1", "A.TXT"}, {"my disk.dsk  243K", "my disk.dsk"}};
// The second row is a message row, numbered -1 and with no file name.
const std::vector<ImageRow> kImageRows = {{"FOO.TXT        8     (    1,024)  #0  ---", 1, "FOO.TXT"},
                                          {"<No Files>", -1}};

// One pointer move after the press; onlyLeft false stands for left and right held together, and
// starts is whether the move should begin a drag.
struct Move {
    std::string name;
    double x, y;
    bool onlyLeft;
    bool starts;
};

class DragOnMove : public ::testing::TestWithParam<Move> {};

// Twips; the pointer must leave the 100-twip square around the press, edges included.
TEST_P(DragOnMove, StartsOnlyOutsideTheSquareWithTheLeftButtonAlone) {
    const Move& c = GetParam();
    DragState drag;
    // The square runs 900 to 1100 across and 1900 to 2100 down, so a move to 1100 stays inside it
    // and a move to 1101 starts the drag.
    AnchorDragOnPress(drag, true, 1, 1000.4, 1999.6);  // anchored at 1000, 2000
    EXPECT_EQ(DragStartsOnMove(drag, c.onlyLeft, c.x, c.y, kHostRows), c.starts);
    // Only a move that starts a drag sets the source, here HostList because host rows were passed.
    EXPECT_EQ(drag.source, c.starts ? DragSource::HostList : DragSource::None);
}

INSTANTIATE_TEST_SUITE_P(
    Drag, DragOnMove,
    ::testing::Values(Move{"AtTheAnchor", 1000, 2000, true, false}, Move{"OnTheRightEdge", 1100, 2000, true, false},
                      Move{"OnTheLeftAndBottomEdges", 900, 2100, true, false},
                      Move{"OnTheRightAndTopEdges", 1100, 1900, true, false},
                      Move{"PastTheRightEdge", 1101, 2000, true, true}, Move{"PastTheLeftEdge", 899, 2000, true, true},
                      Move{"PastTheBottomEdge", 1000, 2101, true, true}, Move{"PastTheTopEdge", 1000, 1899, true, true},
                      // left and right held together
                      Move{"PastTheEdgeWithBothButtons", 1101, 2000, false, false}),
    testing::NameOfRow{});

TEST(Drag, PressWithoutSelectionKeepsTheAnchorAndReleaseEndsIt) {
    DragState drag;
    EXPECT_FALSE(DragStartsOnMove(drag, true, 5000, 5000, kHostRows));  // never pressed
    AnchorDragOnPress(drag, true, 0, 1000, 1000);
    // A press on row -1 leaves the earlier anchor on row 0 in place.
    AnchorDragOnPress(drag, false, -1, 3000, 3000);
    EXPECT_EQ(drag.anchoredRow, std::optional<int>(0));
    // 50 twips off the anchor is still inside the square, so nothing starts even though a row is
    // anchored.
    EXPECT_FALSE(DragStartsOnMove(drag, true, 1050, 1050, kImageRows));
    ReleaseDragAnchor(drag);
    EXPECT_FALSE(drag.anchoredRow.has_value());
    EXPECT_FALSE(DragStartsOnMove(drag, true, 5000, 5000, kImageRows));
    AnchorDragOnPress(drag, true, 7, 1000, 1000);  // a row the list no longer has
    // An anchor past the end of the list starts nothing, however far the pointer goes.
    EXPECT_FALSE(DragStartsOnMove(drag, true, 5000, 5000, kImageRows));
}

TEST(Drag, TheRowNamesWhatIsDragged) {
    DragState drag;
    AnchorDragOnPress(drag, true, 1, 0, 0);
    ASSERT_TRUE(DragStartsOnMove(drag, true, 200, 0, kHostRows));
    EXPECT_EQ(drag.source, DragSource::HostList);
    EXPECT_EQ(drag.dragged.fileName, "my disk.dsk");

    AnchorDragOnPress(drag, true, 0, 0, 0);
    // The kind of rows passed decides the source: image rows give ImageList.
    ASSERT_TRUE(DragStartsOnMove(drag, true, 0, -200, kImageRows));
    EXPECT_EQ(drag.source, DragSource::ImageList);
    EXPECT_EQ(drag.dragged.fileName, "FOO.TXT");

    AnchorDragOnPress(drag, true, 1, 0, 0);  // a message row names no file
    ASSERT_TRUE(DragStartsOnMove(drag, true, 0, -200, kImageRows));
    // A drag from a message row still starts, but it carries an empty name.
    EXPECT_EQ(drag.dragged.fileName, "");
}

// A bench with a blank default-type image "my disk.img" on the host, catalogued, and a host file.
struct DropBench : Bench {
    DropBench() : Bench(kDefaultType) {
        // With this single catalogue type, a 256256-byte host file is listed and opened as 8"
        // SSSD.
        state.catalogue.types = {DecodeEntryLine("00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD")};
        folder.WriteSized("my disk.img", 256256);
        folder.Write("NEW.TXT", "new");
        state.view.hostList = {{"my disk.img  8\" SSSD", "my disk.img"}, {"NEW.TXT  3", "NEW.TXT"}};
        // Puts FOO.TXT on the bench's open image, so the image list has a file to drag.
        Put(0, {EntryOf("FOO", "TXT", 0, 0, 1, {2})});
    }
    // Sets the drag state directly, without a press or a move, so the drop tests do not depend on
    // pointer distances.
    void Drag(DragSource source, const std::string& fileName) {
        state.drag.source = source;
        state.drag.dragged.fileName = fileName;
    }
};

TEST(Drop, OnTheImageList) {
    {  // a host file with an image open: imported
        DropBench b;
        b.Drag(DragSource::HostList, "NEW.TXT");
        EXPECT_TRUE(DropOnImageList(b.state).done());
        EXPECT_EQ(testing::ListedNames(b.state.disk), (std::vector<std::string>{"FOO.TXT", "NEW.TXT"}));
        // A drop that is done leaves the source as it was; a refused one resets it to None.
        EXPECT_EQ(b.state.drag.source, DragSource::HostList);
    }
    {  // a host file with none open: opened as the image, under its real name
        DropBench b;
        CloseImage(b.state);
        b.Drag(DragSource::HostList, "my disk.img");
        EXPECT_TRUE(DropOnImageList(b.state).done());
        EXPECT_TRUE(b.state.disk.IsOpen());
        EXPECT_EQ(b.state.disk.imageName, "my disk.img");
        EXPECT_EQ(b.state.view.captionLine, b.folder.Folder() + "my disk.img    8\" SSSD");
        // The blank image lists only the message row.
        EXPECT_EQ(b.RowTexts(), std::vector<std::string>{"<No Files>"});
    }
    for (DragSource source :
         {DragSource::ImageList, DragSource::None}) {  // an image row back on its own list, or no drag: nothing
        DropBench b;
        b.Drag(source, "FOO.TXT");
        // The image's bytes are saved so the test can show that a refused drop writes nothing.
        const Bytes before = b.Image().bytes();
        EXPECT_EQ(DropOnImageList(b.state).kind, Outcome::Refused);
        EXPECT_EQ(b.state.drag.source, DragSource::None);
        EXPECT_EQ(b.Image().bytes(), before);
        EXPECT_TRUE(b.prompt.shown.empty());
    }
}

TEST(Drop, OnTheHostList) {
    {  // an image row: exported
        DropBench b;
        b.Drag(DragSource::ImageList, "FOO.TXT");
        EXPECT_TRUE(DropOnHostList(b.state, 0).done());
        EXPECT_TRUE(b.files.FileExists(b.folder.Path("FOO.TXT")));
        EXPECT_EQ(b.state.drag.source, DragSource::ImageList);
    }
    for (DragSource source :
         {DragSource::HostList, DragSource::None}) {  // a host row back on its own list, or no drag: nothing
        DropBench b;
        b.Drag(source, "NEW.TXT");
        EXPECT_EQ(DropOnHostList(b.state, 0).kind, Outcome::Refused);
        EXPECT_EQ(b.state.drag.source, DragSource::None);
        // A refused drop writes no host file.
        EXPECT_FALSE(b.files.FileExists(b.folder.Path("FOO.TXT")));
        EXPECT_TRUE(b.prompt.shown.empty());
    }
}

TEST(Drop, DoubleClickOpensOnlyWhileNoImageIsOpen) {
    DropBench b;
    // Row 0 is "my disk.img"; while the bench's DISK.IMG is open, this call leaves that image
    // open.
    OpenImageFromHostRow(b.state, 0);  // an image is open: nothing
    EXPECT_EQ(b.state.disk.imageName, "DISK.IMG");
    CloseImage(b.state);
    OpenImageFromHostRow(b.state, 0);
    EXPECT_TRUE(b.state.disk.IsOpen());
    EXPECT_EQ(b.state.disk.imageName, "my disk.img");
}

}  // namespace
}  // namespace morvane
