#include "core/catalogue/user_catalogue.h"

#include <gtest/gtest.h>

#include "core/catalogue/catalogue_file.h"
#include "support/fake_environment.h"
#include "support/scripted_prompt.h"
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
        EXPECT_EQ(UserCataloguePath(env), c.path) << c.xdg << " " << c.home;
    }
}
#endif

// Local files whose appends to one path fail, as a catalogue in a system folder does for a user.
class ReadOnlyCatalogue : public LocalHostFiles {
public:
    Status AppendLine(const std::string& path, const std::string& line) override {
        if (path == readOnly) return Status::Fail("Cannot open '" + path + "' for appending: Permission denied");
        return LocalHostFiles::AppendLine(path, line);
    }
    std::string readOnly;
};

struct Bench {
    Bench() {
        state.disk.hostFolder = host.Folder();
        env.variables["XDG_CONFIG_HOME"] = config.Path("");
        host.Write("CPMDisks.txt", "; host\r\n00E90300 1A00030700F2003F00C00010000200 = host type\r\n");
    }
    std::string Text(const TempFolder& folder, const std::string& name) const {
        const auto bytes = folder.Read(name);
        return {bytes.begin(), bytes.end()};
    }
    ScriptedPrompt prompt;
    FakeEnvironment env;
    ReadOnlyCatalogue files;
    TempFolder host, config;
    AppState state{prompt, env, files};
};

constexpr const char* kCode = "00200300 2800 03 07 00 C200 3F00 F000 1000 0100";
constexpr const char* kLine = "00200300 2800030700C2003F00F00010000100 = new\r\n";

TEST(UserCatalogue, FoundBeforeTheHostFolder) {
    Bench b;
    FindCatalogue(b.state);
    EXPECT_EQ(b.state.catalogue.path, b.host.Path("CPMDisks.txt"));
    std::filesystem::create_directories(b.config.Path("morvane"));
    b.config.Write("morvane/CPMDisks.txt", "; mine\r\n");
    ReadCatalogue(b.state);
    EXPECT_EQ(b.state.catalogue.path, b.config.Path("morvane/CPMDisks.txt"));
    EXPECT_EQ(b.state.catalogue.Count(), 0);
}

TEST(UserCatalogue, AWritableCatalogueIsAppendedInPlace) {
    Bench b;
    ReadCatalogue(b.state);
    const auto saved = SaveCatalogueLine(b.state, kCode, "new");
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved->path, b.host.Path("CPMDisks.txt"));
    EXPECT_FALSE(saved->movedToUserCatalogue);
    EXPECT_EQ(b.Text(b.host, "CPMDisks.txt"),
              std::string("; host\r\n00E90300 1A00030700F2003F00C00010000200 = host type\r\n") + kLine);
    EXPECT_FALSE(std::filesystem::exists(b.config.Path("morvane")));
}

TEST(UserCatalogue, AReadOnlyCatalogueIsCopiedWithTheLineOrTheLineGoesToTheUsersOwn) {
    Bench b;
    b.host.Write("CPMDisks.txt", "; host, last line left open\r\n00E90300 1A00030700F2003F00C00010000200 = host");
    ReadCatalogue(b.state);
    b.files.readOnly = b.host.Path("CPMDisks.txt");
    const auto copied = SaveCatalogueLine(b.state, kCode, "new");
    ASSERT_TRUE(copied) << copied.error();
    EXPECT_TRUE(copied->movedToUserCatalogue);
    EXPECT_EQ(copied->path, b.config.Path("morvane/CPMDisks.txt"));
    EXPECT_EQ(b.state.catalogue.path, copied->path);
    EXPECT_EQ(b.Text(b.config, "morvane/CPMDisks.txt"),
              std::string("; host, last line left open\r\n00E90300 1A00030700F2003F00C00010000200 = host\r\n") + kLine);
    // The next save goes into the copy as any writable catalogue's.
    ASSERT_TRUE(SaveCatalogueLine(b.state, kCode, "newer"));
    EXPECT_EQ(b.Text(b.config, "morvane/CPMDisks.txt").substr(b.Text(b.config, "morvane/CPMDisks.txt").size() - 7),
              "newer\r\n");

    // A user catalogue that appeared since the last search is not replaced by a copy: the line joins it.
    Bench c;
    ReadCatalogue(c.state);
    c.files.readOnly = c.host.Path("CPMDisks.txt");
    std::filesystem::create_directories(c.config.Path("morvane"));
    c.config.Write("morvane/CPMDisks.txt", "; mine\r\n");
    const auto joined = SaveCatalogueLine(c.state, kCode, "new");
    ASSERT_TRUE(joined) << joined.error();
    EXPECT_EQ(b.Text(c.config, "morvane/CPMDisks.txt"), std::string("; mine\r\n") + kLine);

    // With no user folder known, the failure stands.
    Bench d;
    d.env.variables.clear();
    ReadCatalogue(d.state);
    d.files.readOnly = d.host.Path("CPMDisks.txt");
    const auto failed = SaveCatalogueLine(d.state, kCode, "new");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "Cannot open '" + d.host.Path("CPMDisks.txt") + "' for appending: Permission denied");
    EXPECT_EQ(d.state.catalogue.path, d.host.Path("CPMDisks.txt"));
}

}  // namespace
}  // namespace morvane
