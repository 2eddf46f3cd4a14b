// A link in the host folder is replaced after the overwrite question, never written through (the
// names themselves are kept inside the host folder by the export's own name checks).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/transfer/export.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::kDefaultType;
using testing::RawNamed;
using testing::Shown;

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
