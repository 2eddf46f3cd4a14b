// The operations a caller runs with values: a host file from any folder, a listed file to any folder,
// the caller's choices; the session's own fields stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/transfer/export.h"
#include "core/transfer/import.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;
using testing::Pattern;

TEST(OperationsOnValues, ImportTakesAHostPathOutsideTheHostFolderAndItsAttributes) {
    Bench b(kDefaultType);
    testing::TempFolder elsewhere;
    const Bytes bytes = Pattern(300);
    elsewhere.Write("ELSE.TXT", bytes);
    const std::string hostFolder = b.state.hostFolder;

    ASSERT_TRUE(ImportHostFile(b.state, elsewhere.Path("ELSE.TXT"), 3 | kReadOnlyAttribute).done());
    const Listing listing = b.Listed();
    ASSERT_EQ(listing.files.size(), 1u);
    const ListedFile& file = listing.files[0];
    EXPECT_EQ(file.name, "ELSE.TXT");
    EXPECT_EQ(file.user, 3);
    EXPECT_EQ(file.attributes & kReadOnlyAttribute, kReadOnlyAttribute);
    EXPECT_EQ(b.state.hostFolder, hostFolder);
    EXPECT_EQ(b.state.importAttributes, 0);  // the window's setting is not the operation's
    EXPECT_TRUE(b.prompt.shown.empty());
}

TEST(OperationsOnValues, ExportWritesTheListedFileIntoTheFolderGiven) {
    Bench b(kDefaultType);
    const Bytes data = Pattern(2 * 1024, 5);
    b.Fill(2, data);
    b.Put(0, {EntryOf("OUT", "TXT", 0, 0, 16, {2, 3})});
    testing::TempFolder elsewhere;

    ASSERT_TRUE(ExportFile(b.state, b.Listed().files[0], elsewhere.Folder()).done());
    EXPECT_EQ(elsewhere.Read("OUT.TXT"), data);
    EXPECT_FALSE(b.files.SomethingAt(b.folder.Path("OUT.TXT")));
}

}  // namespace
}  // namespace morvane
