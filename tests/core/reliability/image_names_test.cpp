// Names read from an image reach the host only as plain file names inside the host folder: a path
// separator, "..", a control character or a name the host hides never leads elsewhere, and a link
// in the host folder is replaced after the overwrite question, never written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/transfer/export.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::kDefaultType;
using testing::Shown;

// An entry whose 11 name bytes are given raw: base name (8) and type (3).
DirEntry RawNamed(const std::string& eleven, int block) {
    DirEntry e = testing::entry("", "", 0, 0, 1, {block});
    for (std::size_t k = 0; k < 11; ++k) e[1 + k] = static_cast<std::uint8_t>(eleven[k]);
    return e;
}

std::set<std::string> FolderNames(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(std::filesystem::relative(entry.path(), folder).string());
    return names;
}

TEST(ImageNames, NeverLeaveTheHostFolder) {
    struct Case {
        std::string eleven;  // the name bytes on the image
        std::string listed;  // the listed name
        std::vector<Shown> shown;
        std::string written;  // the host file written, or "" for none
    };
    const std::string unusable = " cannot be used on this computer";
    const std::vector<Case> cases = {
        {"A/B     TXT", "A/B.TXT", {{"message", "File name 'A/B.TXT'" + unusable, "Name Error"}}, ""},
        {"..         ", "...", {{"message", "File name '...'" + unusable, "Name Error"}}, ""},
        {"..      /X ", ".../X", {{"message", "File name '.../X'" + unusable, "Name Error"}}, ""},
        {"/ETC       ", "/ETC.", {{"message", "File name '/ETC.'" + unusable, "Name Error"}}, ""},
        {"\x01"
         "BELL   TXT",
         "\x01"
         "BELL.TXT",
         {{"message",
           "File name '\x01"
           "BELL.TXT'" +
               unusable,
           "Name Error"}},
         ""},
        {"DEL\x7F    TXT", "DEL\x7F.TXT", {{"message", "File name 'DEL\x7F.TXT'" + unusable, "Name Error"}}, ""},
        {"        PRN", ".PRN", {{"message", "File '.PRN' written as '_.PRN'", "File Name"}}, "_.PRN"},
        {"A\\B     TXT", "A\\B.TXT", {}, "A\\B.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        Bench b(kDefaultType);
        b.Put(0, {RawNamed(c.eleven, 2)});
        ASSERT_EQ(testing::ListedNames(b.state.disk), std::vector<std::string>{c.listed});
        const Outcome outcome = ExportImageFile(b.state, 0);
        EXPECT_EQ(outcome.done(), !c.written.empty());
        EXPECT_EQ(b.prompt.shown, c.shown);
        const std::set<std::string> expected =
            c.written.empty() ? std::set<std::string>{} : std::set<std::string>{c.written};
        EXPECT_EQ(FolderNames(b.folder.Path("")), expected);
    }
}

TEST(ImageNames, ALinkInTheHostFolderIsReplacedNotWrittenThrough) {
    Bench b(kDefaultType);
    testing::TempFolder outside;
    const std::string target = outside.Write("TARGET.TXT", "outside the host folder\n");
    std::filesystem::create_symlink(target, b.folder.Path("LINK.TXT"));
    std::filesystem::create_symlink(outside.Path("MISSING.TXT"), b.folder.Path("GONE.TXT"));
    b.Put(0, {RawNamed("LINK    TXT", 2), RawNamed("GONE    TXT", 3)});

    // A link that leads nowhere is still something the user put there: asked about like any other.
    b.prompt.Answer("No");
    EXPECT_FALSE(ExportImageFile(b.state, b.RowOf("GONE.TXT")).done());
    EXPECT_TRUE(std::filesystem::is_symlink(b.folder.Path("GONE.TXT")));

    b.prompt.Answer("Yes");
    ASSERT_TRUE(ExportImageFile(b.state, b.RowOf("LINK.TXT")).done());
    b.prompt.Answer("Yes");
    ASSERT_TRUE(ExportImageFile(b.state, b.RowOf("GONE.TXT")).done());
    EXPECT_EQ(b.prompt.shown,
              (std::vector<Shown>{{"question", "File 'GONE.TXT' Exists\r\nOverwrite ?", "File Exists"},
                                  {"question", "File 'LINK.TXT' Exists\r\nOverwrite ?", "File Exists"},
                                  {"question", "File 'GONE.TXT' Exists\r\nOverwrite ?", "File Exists"}}));

    for (const char* name : {"LINK.TXT", "GONE.TXT"}) {
        EXPECT_FALSE(std::filesystem::is_symlink(b.folder.Path(name))) << name;
        EXPECT_EQ(b.folder.Read(name).size(), 128u) << name;
    }
    EXPECT_EQ(outside.Read("TARGET.TXT"),
              (std::vector<unsigned char>{'o', 'u', 't', 's', 'i', 'd', 'e', ' ', 't', 'h', 'e', ' ',
                                          'h', 'o', 's', 't', ' ', 'f', 'o', 'l', 'd', 'e', 'r', '\n'}));
    EXPECT_FALSE(std::filesystem::exists(outside.Path("MISSING.TXT")));
}

}  // namespace
}  // namespace morvane
