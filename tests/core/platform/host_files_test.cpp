#include "core/platform/host_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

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

// What the host list is made from: ordinary visible files and links to them with their lengths, by
// name without regard to case; folders, hidden files, links to folders and broken links left out.
TEST(HostFilesScan, OrdinaryVisibleFilesByNameWithoutCase) {
    TempFolder folder, elsewhere;
    folder.Write("beta.img", "12345");
    folder.Write("Alpha.TXT", "");
    folder.Write("alpha.txt", "1");
    folder.Write("ZULU", "123");
    folder.Write(".hidden", "x");
    fs::create_directory(folder.Path("subfolder"));
    fs::create_directory(folder.Path("Disks.img"));  // a folder with an image's name
    elsewhere.Write("target.dsk", "1234567");
    fs::create_symlink(elsewhere.Path("target.dsk"), folder.Path("link.dsk"));
    fs::create_symlink(elsewhere.Path(""), folder.Path("link-to-folder"));
    fs::create_symlink(elsewhere.Path("missing"), folder.Path("broken"));
    LocalHostFiles files;

    const auto scan = files.ScanFolder(folder.Folder());

    ASSERT_TRUE(scan.ok()) << scan.error();
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    for (const HostEntry& e : *scan) seen.emplace_back(e.name, e.size);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::uint64_t>>{
                        {"Alpha.TXT", 0}, {"alpha.txt", 1}, {"beta.img", 5}, {"link.dsk", 7}, {"ZULU", 3}}));

    const auto gone = files.ScanFolder(folder.Path("gone"));
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error(), "Cannot read folder '" + folder.Path("gone") + "': No such file or directory");
    const auto notFolder = files.ScanFolder(folder.Path("ZULU"));
    ASSERT_FALSE(notFolder.ok());
    EXPECT_EQ(notFolder.error(), "Cannot read folder '" + folder.Path("ZULU") + "': Not a directory");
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

#ifndef _WIN32
// An append rewrites the file whole beside it, yet it stays the file it was: its permissions, the
// link that leads to it, and a refusal when the user may not write it though the folder would take
// a new one.
TEST(HostFilesAppend, KeepsTheFilesPermissionsAndLinksAndEndsAnOpenLastLine) {
    TempFolder folder, real;
    real.Write("CPMDisks.txt", "; shared\r\nlast line left open");
    fs::permissions(real.Path("CPMDisks.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real.Path("CPMDisks.txt"), folder.Path("CPMDisks.txt"));
    LocalHostFiles files;

    const Status appended = files.AppendLine(folder.Path("CPMDisks.txt"), "new");
    ASSERT_TRUE(appended.ok()) << appended.error();
    EXPECT_TRUE(fs::is_symlink(folder.Path("CPMDisks.txt")));
    EXPECT_EQ(Text(real, "CPMDisks.txt"), "; shared\r\nlast line left open\r\nnew\r\n");
    EXPECT_EQ(fs::status(real.Path("CPMDisks.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(real), (std::set<std::string>{"CPMDisks.txt"}));

    fs::permissions(real.Path("CPMDisks.txt"), fs::perms::owner_read | fs::perms::group_read);
    if (::geteuid() != 0) {  // the superuser writes any file
        const Status refused = files.AppendLine(real.Path("CPMDisks.txt"), "newer");
        EXPECT_EQ(refused.error(), "Cannot open '" + real.Path("CPMDisks.txt") + "' for appending: Permission denied");
        EXPECT_EQ(Text(real, "CPMDisks.txt"), "; shared\r\nlast line left open\r\nnew\r\n");
    }
}
#endif

// Two writes within one second still differ; a link tells its file's time; a missing file has none.
TEST(HostFilesModifiedAt, InNanosecondsThroughLinks) {
    TempFolder folder;
    const std::string file = folder.Write("diskdefs", std::string("x"));
    const auto at = fs::last_write_time(file);
    LocalHostFiles files;
    const std::optional<std::int64_t> first = files.ModifiedAt(file);
    ASSERT_TRUE(first.has_value());
    fs::last_write_time(file, at + std::chrono::nanoseconds(1500));
    EXPECT_EQ(files.ModifiedAt(file), *first + 1500);
#ifndef _WIN32
    fs::create_symlink(file, folder.Path("link"));
    EXPECT_EQ(files.ModifiedAt(folder.Path("link")), *first + 1500);
#endif
    EXPECT_EQ(files.ModifiedAt(folder.Path("missing")), std::nullopt);
}

// The durable replacement (flushed to the disk before and after the rename) replaces as WriteFile does.
TEST(HostFilesWrite, DurableReplacementPutsTheBytesInPlaceOrNothing) {
    TempFolder folder;
    folder.Write("DISK.IMD", "old");
    fs::create_directory(folder.Path("TAKEN"));
    LocalHostFiles files;

    ASSERT_TRUE(files.ReplaceFileDurably(folder.Path("DISK.IMD"), Bytes{'n', 'e', 'w'}).ok());
    EXPECT_EQ(Text(folder, "DISK.IMD"), "new");
    const Status refused = files.ReplaceFileDurably(folder.Path("TAKEN"), Bytes{'a'});
    EXPECT_NE(refused.error().find("Cannot write '" + folder.Path("TAKEN") + "'"), std::string::npos)
        << refused.error();
    EXPECT_EQ(Names(folder), (std::set<std::string>{"DISK.IMD", "TAKEN"}));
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
