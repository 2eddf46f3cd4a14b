/*
 * Checks the user's own catalogue: where it lives, how its lines join the catalogue in use when
 * read, and how SaveCatalogueLine falls back to it. Its path comes from XDG_CONFIG_HOME or HOME.
 * ReadCatalogue adds the user's lines after those of the catalogue in use, which decides the type
 * an image size opens as. Bench builds a session whose host folder holds one type and whose
 * XDG_CONFIG_HOME points at a second temporary folder. ReadOnlyCatalogue and FullDiskHostFiles
 * make appends to the catalogue in use fail, so the line moves to the user's file.
 */
#include "core/catalogue/user_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string_view>

#include "core/catalogue/catalogue_file.h"
#include "core/session.h"
#include "support/fake_environment.h"
#include "support/full_disk_host_files.h"
#include "support/row_name.h"
#include "support/scripted_prompt.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"

namespace morvane {
namespace {

using testing::FakeEnvironment;
using testing::ScriptedPrompt;
using testing::TempFolder;

#ifndef _WIN32
TEST(UserCatalogue, PathFromTheEnvironment) {
    const struct {
        const char* xdg;
        const char* home;
        const char* path;
    } cases[] = {
        {"/cfg", "/home/u", "/cfg/morvane/CPMDisks.txt"},
        {"", "/home/u", "/home/u/.config/morvane/CPMDisks.txt"},
        {"relative/cfg", "/home/u", "/home/u/.config/morvane/CPMDisks.txt"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        FakeEnvironment env;
        env.variables = {{"XDG_CONFIG_HOME", c.xdg}, {"HOME", c.home}};
        // An absolute XDG_CONFIG_HOME is used as given. An empty or relative one falls back to
        // HOME/.config, and with neither set the path is empty.
        EXPECT_EQ(UserCataloguePath(env), c.path) << c.xdg << " " << c.home;
    }
}
#endif

// Local files whose appends to one path fail, as a catalogue in a system folder does for a user.
class ReadOnlyCatalogue : public LocalHostFiles {
public:
    Status AppendLine(const std::string& path, const std::string& line) override {
        // Only the one configured path refuses appends; every other path reaches the real file.
        if (path == readOnly) return Status::Fail("Cannot open '" + path + "' for appending: Permission denied");
        return LocalHostFiles::AppendLine(path, line);
    }
    std::string readOnly;
};

struct Bench : testing::SessionRig<ReadOnlyCatalogue> {
    // host and config are members, built before this body runs, so their paths are ready here.
    Bench() {
        state.hostFolder = host.Folder();
        // config.Path("") is the config folder itself, so the user's catalogue is
        // morvane/CPMDisks.txt inside it.
        env.variables["XDG_CONFIG_HOME"] = config.Path("");
        host.Write("CPMDisks.txt", "; host\r\n00E90300 1A00030700F2003F00C00010000200 = host type\r\n");
    }
    std::string Text(const TempFolder& folder, const std::string& name) const {
        const auto bytes = folder.Read(name);
        return {bytes.begin(), bytes.end()};
    }
    TempFolder host, config;
};

// The code as handed in, with spaces; kLine is the form written, with the spaces dropped and " =
// new" plus CRLF added.
constexpr const char* kCode = "00200300 2800 03 07 00 C200 3F00 F000 1000 0100";
constexpr const char* kLine = "00200300 2800030700C2003F00F00010000100 = new\r\n";

// Where the catalogue in use stands, relative to the user's own.
enum class InUse { HostFolder, BareName, UsersOwn };

constexpr const char* kMine = "00200300 2800030700C2003F00F00010000100 = mine\r\n";         // 204,800 bytes
constexpr const char* kMineToo = "00E90300 1A00030700F2003F00C00010000200 = mine too\r\n";  // 256,256 bytes

struct Reading {
    std::string name;
    bool hostCatalogue;  // the host folder holds "host type" of 256,256 bytes
    std::string users;
    InUse inUse;
    std::vector<std::string> descriptions;
    std::string opens;  // the type an image of 256,256 bytes opens as
    std::string lists;  // and the description the host list shows for it
};

class UserCatalogueLines : public ::testing::TestWithParam<Reading> {};

TEST_P(UserCatalogueLines, FollowThoseOfTheCatalogueInUse) {
    const Reading& c = GetParam();
    Bench b;
    const testing::InEmptyCurrentFolder current;
    // Removing the host file makes the search end in the bare name, since the current folder is
    // empty.
    if (!c.hostCatalogue) std::filesystem::remove(b.host.Path("CPMDisks.txt"));
    std::filesystem::create_directories(b.config.Path("morvane"));
    const std::string user = b.config.Write("morvane/CPMDisks.txt", "; mine\r\n" + c.users);
    // Pointing the host folder at the user's own folder makes that file the catalogue in use,
    // found first.
    if (c.inUse == InUse::UsersOwn) b.state.hostFolder = b.config.Folder() + "morvane/";
    ReadCatalogue(b.state);

    const Catalogue& catalogue = b.state.catalogue;
    // Ordered as the InUse values, which index this array.
    const std::string inUse[] = {b.host.Path("CPMDisks.txt"), "CPMDisks.txt", user};
    EXPECT_EQ(catalogue.path, inUse[static_cast<int>(c.inUse)]);
    // userPath stays empty when the user's own file is already in use, so its lines are not read
    // twice.
    EXPECT_EQ(catalogue.userPath, c.inUse == InUse::UsersOwn ? "" : user);
    std::vector<std::string> descriptions;
    for (int i = 1; i <= catalogue.Count(); ++i) descriptions.push_back(catalogue.Type(i).description);
    EXPECT_EQ(descriptions, c.descriptions);
    // 204,800 bytes match only "mine", wherever the lines come from.
    EXPECT_EQ(catalogue.Type(FindTypeBySize(catalogue, 204800)).description, "mine");
    EXPECT_EQ(catalogue.Type(FindTypeBySize(catalogue, 256256)).description, c.opens);
    EXPECT_EQ(catalogue.Type(FindFirstTypeBySize(catalogue, 256256)).description, c.lists);
}

// The user's lines are read after those of the catalogue in use. So with two types of 256,256
// bytes, "mine too" opens as the last, while the host list shows the first, "host type".
INSTANTIATE_TEST_SUITE_P(UserCatalogue, UserCatalogueLines,
                         ::testing::Values(Reading{"AFoldersTypeAndASavedOne",
                                                   true,
                                                   kMine,
                                                   InUse::HostFolder,
                                                   {"host type", "mine"},
                                                   "host type",
                                                   "host type"},
                                           Reading{"BothOfOneSize",
                                                   true,
                                                   std::string(kMine) + kMineToo,
                                                   InUse::HostFolder,
                                                   {"host type", "mine", "mine too"},
                                                   "mine too",
                                                   "host type"},
                                           Reading{"NoCatalogueFound",
                                                   false,
                                                   std::string(kMine) + kMineToo,
                                                   InUse::BareName,
                                                   {"mine", "mine too"},
                                                   "mine too",
                                                   "mine too"},
                                           Reading{"TheUsersOwnInUse",
                                                   false,
                                                   std::string(kMine) + kMineToo,
                                                   InUse::UsersOwn,
                                                   {"mine", "mine too"},
                                                   "mine too",
                                                   "mine too"}),
                         testing::NameOfRow{});

TEST(UserCatalogue, AWritableCatalogueIsAppendedInPlace) {
    Bench b;
    ReadCatalogue(b.state);
    // The catalogue in use accepts the append, so the line goes there and nothing is created in
    // the config folder.
    const auto saved = SaveCatalogueLine(b.state.files, b.state.env, CataloguePathInUse(b.state), kCode, "new");
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved->path, b.host.Path("CPMDisks.txt"));
    EXPECT_FALSE(saved->movedToUserCatalogue);
    EXPECT_EQ(b.Text(b.host, "CPMDisks.txt"),
              std::string("; host\r\n00E90300 1A00030700F2003F00C00010000200 = host type\r\n") + kLine);
    EXPECT_FALSE(std::filesystem::exists(b.config.Path("morvane")));
}

TEST(UserCatalogue, TheLineACatalogueCannotTakeGoesToTheUsersOwnAlone) {
    Bench b;
    const std::string hostLines = "; host\r\n00E90300 1A00030700F2003F00C00010000200 = host type\r\n";
    ReadCatalogue(b.state);
    b.files.readOnly = b.host.Path("CPMDisks.txt");
    // After the append to the host file fails, the line goes to the user's file alone, which gets
    // only the new line and no copy of the host lines.
    const auto moved = SaveCatalogueLine(b.state.files, b.state.env, CataloguePathInUse(b.state), kCode, "new");
    ASSERT_TRUE(moved) << moved.error();
    EXPECT_TRUE(moved->movedToUserCatalogue);
    EXPECT_EQ(moved->path, b.config.Path("morvane/CPMDisks.txt"));
    EXPECT_EQ(b.Text(b.config, "morvane/CPMDisks.txt"), kLine);
    EXPECT_EQ(b.Text(b.host, "CPMDisks.txt"), hostLines);
    // The catalogue in use stays in use, the new type read after its own.
    ASSERT_TRUE(SaveCatalogueLine(b.state.files, b.state.env, CataloguePathInUse(b.state), kCode, "newer"));
    EXPECT_EQ(b.Text(b.config, "morvane/CPMDisks.txt"),
              std::string(kLine) + "00200300 2800030700C2003F00F00010000100 = newer\r\n");
    ReadCatalogue(b.state);
    EXPECT_EQ(b.state.catalogue.path, b.host.Path("CPMDisks.txt"));
    // The host type, then "new" and "newer" read from the user's file.
    EXPECT_EQ(b.state.catalogue.Count(), 3);
    EXPECT_EQ(b.state.catalogue.Type(3).description, "newer");

    // With no user folder known, the failure stands.
    Bench d;
    // Without XDG_CONFIG_HOME or HOME there is no user path. So the append error comes back
    // unchanged, and the path in use stays.
    d.env.variables.clear();
    ReadCatalogue(d.state);
    d.files.readOnly = d.host.Path("CPMDisks.txt");
    const auto failed = SaveCatalogueLine(d.state.files, d.state.env, CataloguePathInUse(d.state), kCode, "new");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "Cannot open '" + d.host.Path("CPMDisks.txt") + "' for appending: Permission denied");
    EXPECT_EQ(d.state.catalogue.path, d.host.Path("CPMDisks.txt"));
}

#ifndef _WIN32
constexpr std::string_view kNewLine = "00200300 2800030700C2003F00F00010000100 = new";

struct FullDisk {
    std::string name;
    std::size_t fits;  // bytes of the new line the host disk takes
};

class AppendCutShort : public ::testing::TestWithParam<FullDisk> {};

// The disk fills part-way through the catalogue's new line: the catalogue keeps its old lines and
// nothing beside them, and the line goes to the user's own catalogue whole.
TEST_P(AppendCutShort, ByAFullDiskLeavesTheOldLines) {
    const std::string hostLines = "; host\r\n00E90300 1A00030700F2003F00C00010000200 = host type\r\n";
    TempFolder host, config;
    testing::SessionRig<testing::FullDiskHostFiles> rig;
    // Binds the rig's members by name so the test can use them directly.
    auto& [prompt, env, files, state] = rig;
    state.hostFolder = host.Folder();
    env.variables["XDG_CONFIG_HOME"] = config.Path("");
    host.Write("CPMDisks.txt", hostLines);
    ReadCatalogue(state);

    // Caps the host file at its old length plus fits bytes of the new line. For
    // "AllButTheLineFeed" that is the 45 characters of kNewLine plus the carriage return, 46
    // bytes.
    files.largestFile = hostLines.size() + GetParam().fits;
    const auto saved = SaveCatalogueLine(files, env, CataloguePathInUse(state), kCode, "new");
    // The cap is lifted before the checks, so the reads below are not limited.
    files.largestFile.reset();
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(saved->movedToUserCatalogue);
    const auto kept = host.Read("CPMDisks.txt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), hostLines);
    // The host folder holds just the catalogue: no partial file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host.Path("")), {}), 1);
    ReadCatalogue(state);
    ASSERT_EQ(state.catalogue.Count(), 2);
    EXPECT_EQ(state.catalogue.Type(2).description, "new");
    // OFF and CKS come from kCode's last fields, 1000 and 0100 read little-endian, giving CKS 16
    // and OFF 1.
    EXPECT_EQ(state.catalogue.Type(2).OFF, 1);
    EXPECT_EQ(state.catalogue.Type(2).CKS, 16);
}

INSTANTIATE_TEST_SUITE_P(UserCatalogue, AppendCutShort,
                         ::testing::Values(FullDisk{"NothingOfTheLine", 0}, FullDisk{"PartOfTheLine", 9},
                                           FullDisk{"AllButTheLineFeed", kNewLine.size() + 1}),
                         testing::NameOfRow{});
#endif

}  // namespace
}  // namespace morvane
