#include "core/platform/host_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/platform/temporary_file.h"
#include "support/temp_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::set<std::string> Names(const TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.Path(""))) names.insert(e.path().filename().string());
    return names;
}

std::string Text(const TempFolder& folder, const std::string& name) {
    const auto bytes = folder.Read(name);
    return {bytes.begin(), bytes.end()};
}

// Files that happen to carry a name a temporary file could have are never touched, and a link is
// never written through.
TEST(HostFilesWrite, LeavesFilesAndLinksOfOtherNamesAlone) {
    TempFolder folder, elsewhere;
    folder.Write("OUT.TXT.morvane-part", "keep me");
    elsewhere.Write("victim", "outside");
    fs::create_symlink(elsewhere.Path("victim"), folder.Path(".OUT.TXT.part"));
    LocalHostFiles files;

    ASSERT_TRUE(files.WriteFile(folder.Path("OUT.TXT"), Bytes{'n', 'e', 'w'}).ok());

    EXPECT_EQ(Text(folder, "OUT.TXT"), "new");
    EXPECT_FALSE(fs::is_symlink(folder.Path("OUT.TXT")));
    EXPECT_EQ(Text(folder, "OUT.TXT.morvane-part"), "keep me");
    EXPECT_EQ(Text(elsewhere, "victim"), "outside");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"OUT.TXT", "OUT.TXT.morvane-part", ".OUT.TXT.part"}));
}

// A write that cannot be put in place says why and leaves no temporary file behind.
TEST(HostFilesWrite, FailureLeavesNoTemporaryFile) {
    TempFolder folder;
    fs::create_directory(folder.Path("TAKEN"));
    folder.Write("TAKEN/inside", "x");
    LocalHostFiles files;

    const Status status = files.WriteFile(folder.Path("TAKEN"), Bytes{'a'});

    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find("Cannot write '" + folder.Path("TAKEN") + "'"), std::string::npos) << status.error();
    EXPECT_EQ(Names(folder), (std::set<std::string>{"TAKEN"}));
}

TEST(TemporaryFile, IsRemovedUnlessRenamedIntoPlace) {
    TempFolder folder;
    {
        Result<TemporaryFile> temp = TemporaryFile::CreateBeside(folder.Path("A.BIN"));
        ASSERT_TRUE(temp.ok()) << temp.error();
        ASSERT_TRUE(temp->Write("abc", 3).ok());
        EXPECT_EQ(Names(folder).size(), 1u);
    }
    EXPECT_TRUE(Names(folder).empty());

    Result<TemporaryFile> temp = TemporaryFile::CreateBeside(folder.Path("A.BIN"));
    ASSERT_TRUE(temp.ok());
    ASSERT_TRUE(temp->Write("ab", 2).ok());
    ASSERT_TRUE(temp->Write("c", 1).ok());
    ASSERT_TRUE(temp->RenameTo(folder.Path("A.BIN")).ok());
    EXPECT_EQ(Names(folder), (std::set<std::string>{"A.BIN"}));
    EXPECT_EQ(Text(folder, "A.BIN"), "abc");

    const Result<TemporaryFile> missing = TemporaryFile::CreateBeside(folder.Path("no-such-folder/A.BIN"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "No such file or directory");
}

}  // namespace
}  // namespace morvane
