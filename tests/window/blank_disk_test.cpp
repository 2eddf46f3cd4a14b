// A blank disk in the window: a drop into it goes in at the catalogue's type of its length and says so
// when other layouts would place it elsewhere; opened as one of several formats that read it alike, the
// format is asked for first. The layout written at is remembered, and the caption and the image's host
// row name the layout the image is read as.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/format_memory.h"
#include "core/opening/chosen_format.h"
#include "support/row_name.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"
#include "ui/window/drag.h"
#include "ui/window/host_rows.h"
#include "ui/window/waste_bin.h"
#include "ui/window/window_state.h"

namespace morvane {
namespace {

using Kind = ChosenFormat::Kind;
using testing::Shown;

const std::string kDefaultLine = "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD 77x26x128, 243K";
const std::string kDefaultType = "8\" SSSD 77x26x128, 243K";

// The 8" type's length in blocks of 2 KB, twice under two names (one layout); and a length no catalogue
// type has, in blocks of 1 KB and 2 KB.
const char* const kDiskDefinitions =
    "diskdef ibm-2k\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 2048\n  maxdir 64\n  boottrk 2\n"
    "  os 2.2\nend\n"
    "diskdef ibm-2k-twin\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 2048\n  maxdir 64\n  boottrk 2\n"
    "  os 2.2\nend\n"
    "diskdef odd-1k\n  seclen 256\n  tracks 41\n  sectrk 13\n  blocksize 1024\n  maxdir 64\n  boottrk 2\n"
    "  os 2.2\nend\n"
    "diskdef odd-2k\n  seclen 256\n  tracks 41\n  sectrk 13\n  blocksize 2048\n  maxdir 64\n  boottrk 2\n"
    "  os 2.2\nend\n";
constexpr std::size_t kOddLength = 41 * 13 * 256;

class BlankDisk : public ::testing::Test, public testing::SessionRig<LocalHostFiles, AppState> {
protected:
    BlankDisk() {
        env.variables["XDG_CONFIG_HOME"] = config.Path("");
        state.hostFolder = host.Folder();
        host.Write("CPMDisks.txt", kDefaultLine + "\r\n");
        host.Write("diskdefs", kDiskDefinitions);
        ReadCatalogue(state);
        state.layoutBusy = false;  // the host list is listed as a shown window lists it
        host.Write("A.TXT", "first file\r\n");
        host.Write("B.TXT", "second file\r\n");
    }
    std::optional<ChosenFormat> Remembered(const std::string& name) const {
        return RecallFormat(env, files, *KeyOfImage(files, host.Path(name)));
    }
    // The host row of the file, as the window lists it after an operation.
    std::string HostRowOf(const std::string& name) {
        ShowLayoutInUse(state);
        for (const HostRow& row : state.view.hostList)
            if (row.fileName == name) return row.text;
        return "(no row)";
    }
    std::string Definition(int line) const { return host.Path("diskdefs") + ":" + std::to_string(line); }

    testing::TempFolder host, config;
};

// The catalogue's type of the length takes the first file and says which layout it was, one of the two
// that read the blank disk alike (ibm-2k under two names is one); the next drop goes in without a word,
// in this run and the next.
TEST_F(BlankDisk, TheTypeOfItsLengthTakesTheFirstFileAndSaysSo) {
    host.WriteSized("DISK.IMG", 256256);
    OpenHostFile(state, "DISK.IMG");
    ASSERT_TRUE(state.disk.IsOpen());
    EXPECT_EQ(state.view.captionLine, host.Folder() + "DISK.IMG       " + kDefaultType);
    EXPECT_EQ(ImportHostFile(state, "A.TXT").kind, Outcome::Done);
    EXPECT_EQ(prompt.shown, (std::vector<Shown>{{"message",
                                                 "'DISK.IMG': written as " + kDefaultType +
                                                     ", one of 2 layouts this blank disk fits; pick the disk's "
                                                     "format first if it is another.",
                                                 "Format"}}));
    EXPECT_EQ(Remembered("DISK.IMG"), (ChosenFormat{Kind::Type, kDefaultType, state.catalogue.path}));
    prompt.shown.clear();
    EXPECT_EQ(ImportHostFile(state, "B.TXT").kind, Outcome::Done);
    CloseImage(state);
    OpenHostFile(state, "DISK.IMG");
    host.Write("C.TXT", "third file\r\n");
    EXPECT_EQ(ImportHostFile(state, "C.TXT").kind, Outcome::Done);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(ListDirectory(state.disk, state.files).files.size(), 3u);
    EXPECT_TRUE(prompt.Clean());
}

enum class Picked { Cancel, TheOneInUse, TwoKBlocks };

struct BlankPick {
    std::string name;
    Picked picked;
    Outcome::Kind imported;
    std::string readAs;  // the format the image is read as afterwards
};

class BlankDiskOfSeveralFormats : public BlankDisk, public ::testing::WithParamInterface<BlankPick> {};

// No type of its length: opened as the first of two formats that read it alike, the window asks for the
// format before the first file. The one in use picked takes the file, another reopens the image as it
// and writes nothing; either is remembered, as picked for a write. The caption and the host row name the
// format the image is read as.
TEST_P(BlankDiskOfSeveralFormats, AskForTheFormatBeforeTheFirstFile) {
    const BlankPick& c = GetParam();
    const std::string image = host.WriteSized("ODD.IMG", kOddLength);
    const std::vector<unsigned char> blank = host.Read("ODD.IMG");
    OpenHostFile(state, "ODD.IMG");
    ASSERT_EQ(state.disk.formatName, "odd-1k");
    EXPECT_EQ(state.view.captionLine, host.Folder() + "ODD.IMG        odd-1k");
    EXPECT_EQ(HostRowOf("ODD.IMG"), "ODD.IMG        odd-1k");
    const std::string inUse = "odd-1k (" + Definition(19) + ")";
    const std::string twoK = "odd-2k (" + Definition(28) + ")";
    prompt.Answer(c.picked == Picked::Cancel        ? "Cancel"
                  : c.picked == Picked::TheOneInUse ? inUse + "  (as read now)"
                                                    : twoK);
    EXPECT_EQ(ImportHostFile(state, "A.TXT").kind, c.imported);
    ASSERT_EQ(prompt.shown.size(), 1u);  // the question, and no note after the file the user placed
    EXPECT_EQ(prompt.shown[0].kind, "pick");
    EXPECT_EQ(prompt.shown[0].title, "Format Check");
    EXPECT_NE(prompt.shown[0].text.find("its directory is blank and other formats read it alike but would place "
                                        "files elsewhere: odd-2k"),
              std::string::npos)
        << prompt.shown[0].text;
    EXPECT_EQ(prompt.offered, (std::vector<std::vector<std::string>>{{inUse + "  (as read now)", twoK}}));
    EXPECT_TRUE(prompt.Clean());
    EXPECT_EQ(host.Read("ODD.IMG") == blank, c.imported != Outcome::Done);
    EXPECT_EQ(state.disk.formatName, c.readAs);
    const std::optional<ChosenFormat> remembered =
        c.picked == Picked::Cancel
            ? std::nullopt
            : std::optional(ChosenFormat{Kind::Format, c.readAs, Definition(c.picked == Picked::TwoKBlocks ? 28 : 19)});
    EXPECT_EQ(Remembered("ODD.IMG"), remembered);
    EXPECT_EQ(HostRowOf("ODD.IMG"), "ODD.IMG        " + c.readAs);
    EXPECT_EQ(state.view.captionLine, host.Folder() + "ODD.IMG        " + c.readAs);
    // Closed, its row names its length again.
    CloseImage(state);
    EXPECT_EQ(HostRowOf("ODD.IMG"), "ODD.IMG        133K");
}

INSTANTIATE_TEST_SUITE_P(BlankDisk, BlankDiskOfSeveralFormats,
                         ::testing::Values(BlankPick{"cancel", Picked::Cancel, Outcome::Refused, "odd-1k"},
                                           BlankPick{"the_one_in_use", Picked::TheOneInUse, Outcome::Done, "odd-1k"},
                                           BlankPick{"another_reopens_and_writes_nothing", Picked::TwoKBlocks,
                                                     Outcome::Refused, "odd-2k"}),
                         testing::NameOfRow{});

}  // namespace
}  // namespace morvane
