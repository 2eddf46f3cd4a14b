#include "core/tools/viewing_skew.h"

#include <gtest/gtest.h>

#include "core/disk/addressing.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::entry;

// Three files of an image stored at skew 6. Directory sector 1 lies in physical sector 7, which the plain
// order also reads as a directory sector; sector 3 lies in physical sector 19, beyond the 16 the plain
// order reads.
struct StoredAtSkewSix : testing::Bench {
    StoredAtSkewSix() : Bench(testing::kDefaultType) {
        UseSkew(state.disk, 6);
        Put(0, {entry("FIRST", "TXT", 0, 0, 8, {2})});
        Put(4, {entry("SECOND", "TXT", 0, 0, 8, {3})});
        Put(12, {entry("THIRD", "COM", 1, 0, 8, {4})});
    }
};

TEST(ViewingSkew, EveryChangeRebuildsTheTableAndListsAgain) {
    StoredAtSkewSix b;
    ApplyViewingSkew(b.state, 0);
    const std::vector<std::string> plain = b.RowTexts();
    EXPECT_EQ(plain, (std::vector<std::string>{"FIRST.TXT      8     (    1,024)  #0  ---",
                                               "SECOND.TXT     8     (    1,024)  #0  ---"}));
    EXPECT_EQ(b.state.view.statusLine, "Total Files =2  Free Space = 244,736");

    ApplyViewingSkew(b.state, 6);
    EXPECT_EQ(b.RowTexts(), (std::vector<std::string>{"FIRST.TXT      8     (    1,024)  #0  ---",
                                                      "SECOND.TXT     8     (    1,024)  #0  ---",
                                                      "THIRD.COM      8     (    1,024)  #1  ---"}));
    EXPECT_EQ(b.state.view.statusLine, "Total Files =3  Free Space = 243,712");
    EXPECT_EQ(b.state.disk.mapping.trackRecord[2], 7);
    EXPECT_EQ(b.state.disk.viewingSkew, 0);  // the skew of opening, which the DPB window shows, stays

    // Back and forth: the same table, the same listing.
    ApplyViewingSkew(b.state, 0);
    EXPECT_EQ(b.RowTexts(), plain);
    EXPECT_EQ(b.state.disk.mapping.trackRecord[2], 2);
}

TEST(ViewingSkew, WithNoImageOpenTheListIsOnlyEmptied) {
    StoredAtSkewSix b;
    b.state.disk.imageFile.reset();
    ApplyViewingSkew(b.state, 6);
    EXPECT_TRUE(b.state.view.imageList.empty());
    EXPECT_TRUE(b.prompt.shown.empty());
}

}  // namespace
}  // namespace morvane
