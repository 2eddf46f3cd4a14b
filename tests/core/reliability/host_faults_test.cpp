// Faults of the host met while the program runs: each is reported with the file's name and the
// reason, and the image stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/host/host_list.h"
#include "core/transfer/export.h"
#include "core/transfer/import.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"
#include "ui/window/host_rows.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::kDefaultType;
using testing::Pattern;

TEST(HostFaults, HostFolderRemovedWhileShown) {
    Bench b(kDefaultType);
    b.folder.Write("KEEP.TXT", Pattern(1000));
    ASSERT_TRUE(ImportHostFile(b.state, "KEEP.TXT").done());
    const std::string shown = b.folder.Path("shown") + "/";
    std::filesystem::create_directory(shown);
    std::ofstream(shown + "HOST.TXT") << "host file\n";
    b.state.hostFolder = shown;
    ASSERT_TRUE(RefreshHostRows(b.state).ok());
    ASSERT_EQ(b.state.view.hostList.size(), 1u);
    const Bytes image = b.Image().bytes();

    std::filesystem::remove_all(shown);
    const Status refreshed = RefreshHostRows(b.state);
    EXPECT_EQ(refreshed.error(), "Cannot read folder '" + shown + "': No such file or directory");
    // The row still shown names a file that is gone; the drops say so.
    const Outcome imported = ImportHostFile(b.state, "HOST.TXT");
    EXPECT_EQ(imported.kind, Outcome::Failed);
    EXPECT_EQ(imported.error, "Cannot read '" + shown + "HOST.TXT': No such file or directory");
    const Outcome exported = ExportImageFile(b.state, b.RowOf("KEEP.TXT"));
    EXPECT_EQ(exported.kind, Outcome::Failed);
    EXPECT_EQ(exported.error, "Cannot create '" + shown + "KEEP.TXT': No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(shown));
    EXPECT_EQ(b.Image().bytes(), image);
    EXPECT_TRUE(b.prompt.shown.empty());
}

}  // namespace
}  // namespace morvane
