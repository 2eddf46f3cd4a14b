/*
 * Checks the host list's rows: SizeText's short sizes, BuildHostRows' padded name and description
 * rows from a folder scan and a catalogue, and RefreshHostRows, which reads the host folder and
 * its CPMDisks.txt into state.view.hostList. CatalogueOf decodes catalogue lines as the catalogue
 * file holds them, and Texts reduces rows to their shown text for comparison. Refresh tests run on
 * a RefreshFixture whose host folder is a fresh temporary folder and whose layout is not busy.
 */
#include "core/host/host_list.h"

#include <gtest/gtest.h>

#include "core/catalogue/catalogue_file.h"
#include "support/fake_environment.h"
#include "support/scripted_prompt.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"
#include "ui/window/host_rows.h"

namespace morvane {
namespace {

using testing::FakeEnvironment;
using testing::ScriptedPrompt;
using testing::TempFolder;

Catalogue CatalogueOf(const std::vector<std::string>& lines) {
    Catalogue catalogue;
    // Types stay in line order, which decides the first match for a length.
    for (const auto& line : lines) catalogue.types.push_back(DecodeEntryLine(line));
    return catalogue;
}

std::vector<std::string> Texts(const std::vector<HostRow>& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(row.text);
    return texts;
}

// The cases pin the edges: 1024 is the last size shown in bytes, 1048575 the last in K, M turns
// from 1 to 2 between 2097149 and 2097150, and 5 << 32 checks a size past 32 bits.
TEST(HostList, SizeTexts) {
    const struct {
        std::uint64_t n;
        const char* text;
    } cases[] = {
        {0, "0"},        {1024, "1024"},  {1025, "1K"},    {1048575, "1023K"},
        {1048576, "1M"}, {2097149, "1M"}, {2097150, "2M"}, {std::uint64_t{5} << 32, "20480M"},
    };
    for (const auto& c : cases) EXPECT_EQ(SizeText(c.n), c.text) << c.n;
}

TEST(HostList, RowsPadNamesAndShowTheFirstMatchingDescription) {
    // The third line has the first's size, so ABCDE at 256256 bytes shows the first's description.
    const Catalogue catalogue = CatalogueOf({
        "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD",
        "00200300 2800030700C2003F00F00010000100 =    Kaypro II",  // leading blanks are dropped
        "00E90300 1A00040F00F2003F00C00010000200 = later twin",
        "00400600 2800040F01C4003F00C00010000100 = ",  // a type with no description
    });
    // clang-format off
    const std::vector<HostEntry> scan = {
        {"ABCDE", 256256},
        {"café.img", 204800},  // eight characters in nine bytes
        {"\xA9\xAB.img", 1},  // not UTF-8: six Latin-1 characters
        {"EMPTY.DSK", 409600},
        {"my disk.dsk", 1025},
        {"TWELVE_CHARS", 1024},
        {"THIRTEEN_CHAR", 2097150},
        {"SEVENTEEN_CHARS.X", 0},
        {"HUGE.DSK", (std::uint64_t{1} << 32) + 256256},
    };
    // EMPTY.DSK matches the type with no description and gets no row, so rows[3] is my disk.dsk.
    // Names are padded in characters, not bytes, to 15 columns; longer names get two spaces.
    // HUGE.DSK, 2^32 bytes past the SSSD size, matches nothing and shows 4295223552 bytes as
    // 4096M.
    const std::vector<std::string> all = {
        "ABCDE          8\" SSSD",
        "café.img       Kaypro II",
        "\xA9\xAB.img         1",
        "my disk.dsk    1K",
        "TWELVE_CHARS   1024",
        "THIRTEEN_CHAR  2M",
        "SEVENTEEN_CHARS.X  0",
        "HUGE.DSK       4096M",
    };
    // clang-format on
    const auto rows = BuildHostRows(scan, catalogue, false);
    EXPECT_EQ(Texts(rows), all);
    EXPECT_EQ(rows[3].fileName, "my disk.dsk");

    const std::vector<std::string> filtered = {"ABCDE          8\" SSSD", "café.img       Kaypro II"};
    // With the filter on, only files matched to a described type are kept; an empty catalogue
    // leaves none.
    EXPECT_EQ(Texts(BuildHostRows(scan, catalogue, true)), filtered);
    EXPECT_TRUE(BuildHostRows(scan, Catalogue{}, true).empty());
}

struct RefreshFixture : public morvane::testing::SessionRig<LocalHostFiles, AppState> {
    TempFolder host;
    RefreshFixture() {
        state.hostFolder = host.Folder();
        // Cleared so that refreshes run; a busy layout makes them do nothing.
        state.layoutBusy = false;
    }
};

TEST(HostList, RefreshRereadsTheCatalogueAndHonoursFilter) {
    RefreshFixture f;
    const testing::InEmptyCurrentFolder current;
    f.host.WriteSized("SSSD.IMG", 256256);
    f.host.Write("notes.txt", "hello");
    f.host.Write(".hidden", "x");
    ASSERT_TRUE(RefreshHostRows(f.state));
    // .hidden gets no row, and with no catalogue yet SSSD.IMG shows 256256 bytes as 250K.
    EXPECT_EQ(Texts(f.state.view.hostList), (std::vector<std::string>{"notes.txt      5", "SSSD.IMG       250K"}));

    // A catalogue placed in the folder counts at the next refresh (and is listed itself).
    const std::string line = "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD\r\n";
    f.host.Write("CPMDisks.txt", line);
    ASSERT_TRUE(RefreshHostRows(f.state));
    EXPECT_EQ(Texts(f.state.view.hostList), (std::vector<std::string>{"CPMDisks.txt   " + std::to_string(line.size()),
                                                                      "notes.txt      5", "SSSD.IMG       8\" SSSD"}));

    f.state.view.filterTicked = true;
    ASSERT_TRUE(RefreshHostRows(f.state));
    EXPECT_EQ(Texts(f.state.view.hostList), (std::vector<std::string>{"SSSD.IMG       8\" SSSD"}));
    EXPECT_TRUE(f.prompt.shown.empty());
}

TEST(HostList, RefreshDoesNothingWhileTheLayoutIsBusy) {
    RefreshFixture f;
    f.host.Write("CPMDisks.txt", "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD\r\n");
    // A row put in by hand shows whether the list was rebuilt.
    f.state.view.hostList = {{"OLD  1", "OLD"}};
    f.state.layoutBusy = true;
    ASSERT_TRUE(RefreshHostRows(f.state));
    EXPECT_EQ(f.state.view.hostList.size(), 1u);
    EXPECT_EQ(f.state.catalogue.Count(), 0);  // not even the catalogue is read
}

TEST(HostList, AnUnreadableFolderKeepsThePreviousList) {
    RefreshFixture f;
    f.host.Write("A.TXT", "abc");
    ASSERT_TRUE(RefreshHostRows(f.state));
    ASSERT_EQ(f.state.view.hostList.size(), 1u);
    // A folder that does not exist: the refresh fails with an error naming it, and the last good
    // list stays.
    f.state.hostFolder = f.host.Path("gone") + "/";
    const Status status = RefreshHostRows(f.state);
    EXPECT_FALSE(status);
    EXPECT_NE(status.error().find("gone"), std::string::npos);
    EXPECT_EQ(Texts(f.state.view.hostList), (std::vector<std::string>{"A.TXT          3"}));
}

}  // namespace
}  // namespace morvane
