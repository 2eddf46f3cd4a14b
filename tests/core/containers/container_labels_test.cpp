#include "core/containers/container_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/disk/format_memory.h"
#include "core/disk/listing.h"
#include "core/host/host_list.h"
#include "core/opening/open_image.h"
#include "support/container_fixtures.h"
#include "support/row_name.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"
#include "ui/window/host_rows.h"
#include "ui/window/window_state.h"

namespace morvane {
namespace {

using testing::ContainerFixtureFolder;
using testing::ReadFixture;
using testing::RowName;
using testing::TempFolder;
using Bytes8 = std::vector<std::uint8_t>;

std::string LabelTextOf(const std::string& name, const Bytes8& bytes) {
    const auto label = LabelContainer(bytes, NamedCfi(name));
    return label ? ContainerLabelText({*label, {}}) : "none";
}

struct LabelCase {
    std::string file;
    std::string text;
};

class ContainerFileLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ContainerFileLabel, TellsKindAndGeometry) {
    const std::string folder = ContainerFixtureFolder();
    if (folder.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    EXPECT_EQ(LabelTextOf(GetParam().file, ReadFixture(folder + GetParam().file)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ContainerFileLabel,
    ::testing::Values(LabelCase{"ibm3740.dsk", "DSK, 77x26x128"}, LabelCase{"ibm3740.edsk", "EDSK, 77x26x128"},
                      LabelCase{"ibm3740.imd", "IMD, 77x26x128"}, LabelCase{"ibm3740.tele", "TD0, 77x26x128"},
                      LabelCase{"ibm3740.copyqm", "CQM, 77x26x128"}, LabelCase{"ibm3740.ldbs", "LDBS, 77x26x128"},
                      LabelCase{"ibm3740.cfi", "CFI"},  // its header tells no geometry
                      LabelCase{"ibm3740.ydsk", "YDSK"}, LabelCase{"cpcdata.edsk", "EDSK, 40x9x512"},
                      LabelCase{"ibm3740.raw", "none"}),
    [](const auto& info) { return RowName(info.param.file); });

Bytes8 BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A two-sided disk: the heads stand between cylinders and sectors.
TEST(ContainerFileLabel, TwoSidesAndAKnownFormat) {
    EXPECT_EQ(ContainerLabelText({{ContainerKind::ExtendedCpcDsk, 80, 2, 9, 512}, "cpm86-720"}),
              "EDSK, 80x2x9x512, cpm86-720");
}

struct NotContainerCase {
    std::string name;
    Bytes8 bytes;
};

class NotAContainer : public ::testing::TestWithParam<NotContainerCase> {};

TEST_P(NotAContainer, HasNoLabel) { EXPECT_EQ(LabelTextOf(GetParam().name, GetParam().bytes), "none"); }

Bytes8 CutImageDisk() {
    const std::string folder = ContainerFixtureFolder();
    Bytes8 bytes = folder.empty() ? BytesOf("IMD 1.18: cut\x1a") : ReadFixture(folder + "ibm3740.imd");
    bytes.resize(std::min<std::size_t>(bytes.size(), 300));  // the comment and part of the first track
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotAContainer,
    ::testing::Values(NotContainerCase{"notes.txt", BytesOf("TDL notes: a text that starts as Teledisk does\n")},
                      NotContainerCase{
                          "header_only.dsk",
                          BytesOf(std::string("MV - CPCEMU Disk-File\r\nDisk-Info\r\n") + std::string(30, '\0'))},
                      NotContainerCase{"cut.imd", CutImageDisk()}, NotContainerCase{"empty.cfi", {}},
                      NotContainerCase{"plain.img", Bytes8(256256, 0xE5)}),
    [](const auto& info) { return RowName(info.param.name); });

// Local host files that count what they read.
class CountingHostFiles : public LocalHostFiles {
public:
    Result<Bytes> ReadFile(const std::string& path) const override {
        ++wholeReads;
        return LocalHostFiles::ReadFile(path);
    }
    Result<std::unique_ptr<HostFileReader>> OpenForReading(const std::string& path) const override {
        ++opens;
        return LocalHostFiles::OpenForReading(path);
    }
    mutable int wholeReads = 0, opens = 0;
};

struct LabelledFolder : morvane::testing::SessionRig<CountingHostFiles, AppState> {
    const testing::InEmptyCurrentFolder current;  // no catalogue found beside the test
    TempFolder host, config;
    LabelledFolder() {
        env.variables["XDG_CONFIG_HOME"] = config.Path("");
        state.hostFolder = host.Folder();
        state.layoutBusy = false;
    }
    std::vector<std::string> Rows() {
        EXPECT_TRUE(RefreshHostRows(state));
        std::vector<std::string> texts;
        for (const HostRow& row : state.view.hostList) texts.push_back(row.text);
        return texts;
    }
};

TEST(HostListContainers, RowsFilterAndReadsOnlyWhatChanged) {
    const std::string fixtures = ContainerFixtureFolder();
    if (fixtures.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    LabelledFolder f;
    f.host.Write("DISK.IMD", ReadFixture(fixtures + "ibm3740.imd"));
    f.host.Write("notes.txt", "TDL notes: a text that starts as Teledisk does\n");
    f.host.Write("tiny", "IMD");
    f.host.WriteSized("SSSD.IMG", 256256);

    // Plain files keep their rows; the container's row shows its label in place of its size.
    const std::vector<std::string> all = {"DISK.IMD       IMD, 77x26x128", "notes.txt      47", "SSSD.IMG       250K",
                                          "tiny           3"};
    EXPECT_EQ(f.Rows(), all);
    // Each file was opened for its first bytes; those with a signature (the container, the text that
    // starts as Teledisk does) were read whole; "tiny" is too short to carry a signature.
    EXPECT_EQ(f.files.opens, 3);
    EXPECT_EQ(f.files.wholeReads, 2);

    // Unchanged files are not read again.
    EXPECT_EQ(f.Rows(), all);
    EXPECT_EQ(f.files.opens, 3);
    EXPECT_EQ(f.files.wholeReads, 2);

    // "Filter" keeps the container, with no catalogue of its length.
    f.state.view.filterTicked = true;
    EXPECT_EQ(f.Rows(), (std::vector<std::string>{"DISK.IMD       IMD, 77x26x128"}));
    f.state.view.filterTicked = false;

    // A file that became a container is read again and labelled.
    f.host.Write("notes.txt", ReadFixture(fixtures + "ibm3740.edsk"));
    EXPECT_EQ(f.Rows()[1], "notes.txt      EDSK, 77x26x128");
    EXPECT_EQ(f.files.wholeReads, 3);
}

TEST(HostListContainers, FormatShowsOnceKnown) {
    const std::string fixtures = ContainerFixtureFolder();
    if (fixtures.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    LabelledFolder f;
    f.host.Write("CPMDisks.txt", "");
    f.host.Write("diskdefs",
                 "diskdef ibm-3740\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n"
                 "  skew 6\n  boottrk 2\n  os 2.2\nend\n");
    const std::string remembered = f.host.Write("KEPT.IMD", ReadFixture(fixtures + "ibm3740.imd"));
    f.host.Write("OPENED.IMD", ReadFixture(fixtures + "ibm3740.imd"));
    // A format picked for a file before is remembered in the user's configuration.
    ASSERT_TRUE(RememberFormat(f.env, f.files, *KeyOfImage(f.files, remembered),
                               {ChosenFormat::Kind::Format, "ibm-3740", "diskdefs:1"}));
    EXPECT_EQ(f.Rows()[2], "KEPT.IMD       IMD, 77x26x128, ibm-3740");
    EXPECT_EQ(f.Rows()[3], "OPENED.IMD     IMD, 77x26x128");

    // Opened, the format it is read as stays known while the file is unchanged, closed or not.
    OpenImage(f.state, f.state.hostFolder + "OPENED.IMD");
    ASSERT_TRUE(f.state.disk.IsOpen());
    EXPECT_EQ(f.Rows()[3], "OPENED.IMD     IMD, 77x26x128, ibm-3740");
    f.state.disk.imageFile.reset();
    EXPECT_EQ(f.Rows()[3], "OPENED.IMD     IMD, 77x26x128, ibm-3740");
}

// A MITS 8" disk's SIMH file (77 tracks of 32 sectors of 137 bytes, the data after 3 of them) whose
// directory holds A.COM or nothing, and `after` bytes after its last sector.
Bytes8 MitsSimhFile(bool withFile, std::size_t after = 96) {
    Bytes8 disk(77 * 32 * 128, 0xE5);
    if (withFile) {
        // The directory's first record is sector 0 of track 2; A.COM, one record in block 1 (its bytes
        // are the blank disk's).
        const std::string entry = std::string("\0A       COM\0\0\0\x01", 16) + '\x01' + std::string(15, '\0');
        std::copy(entry.begin(), entry.end(), disk.begin() + 2 * 32 * 128);
    }
    Bytes8 file;
    for (std::size_t s = 0; s < 77 * 32; ++s) {
        file.insert(file.end(), {static_cast<std::uint8_t>(s / 32), static_cast<std::uint8_t>(s % 32), 0x01});
        file.insert(file.end(), disk.begin() + static_cast<std::ptrdiff_t>(s * 128),
                    disk.begin() + static_cast<std::ptrdiff_t>((s + 1) * 128));
        file.insert(file.end(), 6, 0x77);
    }
    file.insert(file.end(), after, 0x55);
    return file;
}

// A file of SIMH's shape is labelled as one, its sectors as the file holds them; it opens as one,
// read-only, only when a known format reads its directory as CP/M's, else as its length says.
TEST(HostListContainers, ShapeOfAKindWithoutSignature) {
    LabelledFolder f;
    f.host.Write("CPMDisks.txt", "");
    f.host.Write("diskdefs",
                 "diskdef mits-88dcdd\n  seclen 128\n  tracks 77\n  sectrk 32\n  blocksize 2048\n  maxdir 64\n"
                 "  skewtab 0,8,16,24,2,10,18,26,4,12,20,28,6,14,22,30,1,9,17,25,3,11,19,27,5,13,21,29,7,15,23,31\n"
                 "  boottrk 2\n  os 2.2\nend\n");
    f.host.Write("ALTAIR.DSK", MitsSimhFile(true));
    f.host.Write("BLANK.DSK", MitsSimhFile(false));
    EXPECT_EQ(f.Rows()[0], "ALTAIR.DSK     SIMH, 77x32x137");
    EXPECT_EQ(f.Rows()[1], "BLANK.DSK      SIMH, 77x32x137");

    const OpenedImage opened = OpenImage(f.state, f.state.hostFolder + "ALTAIR.DSK");
    ASSERT_TRUE(f.state.disk.IsOpen()) << (f.prompt.shown.empty() ? "" : f.prompt.shown.back().text);
    EXPECT_EQ(ImageCaption(opened), f.state.hostFolder + "ALTAIR.DSK     mits-88dcdd" +
                                        " (read-only: Morvane does not write SIMH files; convert the disk first)");
    EXPECT_EQ(f.state.disk.imageFile->ReadRecords(1, 1), Bytes8(128, 0xE5));
    EXPECT_EQ(ListDirectory(f.state.disk, f.files).files.size(), 1u);
    // Changed in place by another program, the read-only container is read and listed again.
    f.host.Write("ALTAIR.DSK", MitsSimhFile(false, 0));
    EXPECT_TRUE(ListDirectory(f.state.disk, f.files).files.empty());
    EXPECT_TRUE(f.state.disk.IsOpen());
    f.state.disk.imageFile.reset();

    // No CP/M directory: the file is what its length says, here none listed.
    OpenImage(f.state, f.state.hostFolder + "BLANK.DSK");
    EXPECT_FALSE(f.state.disk.IsOpen());
    ASSERT_FALSE(f.prompt.shown.empty());
    EXPECT_NE(f.prompt.shown.back().text.find("Not a listed disk image size"), std::string::npos)
        << f.prompt.shown.back().text;
}

}  // namespace
}  // namespace morvane
