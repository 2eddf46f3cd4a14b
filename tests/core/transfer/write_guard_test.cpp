#include "core/transfer/write_guard.h"

#include <gtest/gtest.h>

#include "core/tools/viewing_skew.h"
#include "core/transfer/delete.h"
#include "core/transfer/import.h"
#include "support/filled_image.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::kDefaultType;
using testing::Shown;

const std::string kAsked =
    "The directory does not read like a CP/M directory at skew 0 (it reads better at skew 6). Writing now may "
    "damage files.";

// An 8" image of fourteen files stored at skew 6, open at the viewing skew given.
struct SkewSixBench : Bench {
    explicit SkewSixBench(int viewingSkew) : Bench(kDefaultType) {
        stored = testing::StoredAtSkew(testing::FilledImage(kDefaultType, 14), 26, 6);
        EXPECT_EQ(stored.size(), kDefaultType.size);
        state.disk.imageFile = std::make_unique<MemoryRecordFile>(stored);
        ApplyViewingSkew(state, viewingSkew);
        folder.Write("NEW.TXT", "new file\r\n");
    }
    Outcome Import() { return ImportHostFile(state, "NEW.TXT"); }
    Outcome Delete(const std::string& name) {
        state.drag.source = DragSource::ImageList;
        state.drag.dragged.name = state.drag.dragged.fileName = name;
        state.drag.dragged.user = 0;
        return DropOnWasteBin(state);
    }
    Bytes stored;
};

TEST(WriteGuard, ImportAndDeleteAskFirstAtTheWrongSkewAndNoChangesNothing) {
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete" : "import");
        SkewSixBench bench(0);
        bench.prompt.Answer("No");
        EXPECT_EQ((deleting ? bench.Delete("FILE01.TXT") : bench.Import()).kind, Outcome::Refused);
        EXPECT_EQ(bench.prompt.shown, (std::vector<Shown>{{"question", kAsked + " Write anyway?", "Directory Check"}}));
        EXPECT_EQ(bench.prompt.defaultButtons, (std::vector<std::string>{"No"}));
        EXPECT_EQ(bench.Image().bytes(), bench.stored);
        EXPECT_TRUE(bench.prompt.Clean());
    }
}

TEST(WriteGuard, YesWritesAnyway) {
    SkewSixBench bench(0);
    bench.prompt.Answer("Yes");
    EXPECT_TRUE(bench.Import().done());
    EXPECT_NE(bench.Image().bytes(), bench.stored);
    EXPECT_TRUE(bench.prompt.Clean());
}

TEST(WriteGuard, APlausibleDirectoryAsksNothing) {
    SkewSixBench bench(6);
    EXPECT_TRUE(bench.Import().done());
    bench.prompt.Answer("Yes");  // "Delete File"
    EXPECT_TRUE(bench.Delete("FILE01.TXT").done());
    EXPECT_EQ(bench.prompt.shown.size(), 1u);
    EXPECT_EQ(bench.prompt.shown[0].title, "DELETE?");
    EXPECT_TRUE(bench.prompt.Clean());
}

TEST(WriteGuard, TheCommandLineRefusesUnlessForced) {
    SkewSixBench refused(0);
    refused.state.implausibleWrites = ImplausibleWrites::Refuse;
    EXPECT_EQ(refused.Import().kind, Outcome::Refused);
    EXPECT_EQ(refused.prompt.shown, (std::vector<Shown>{{"message", kAsked, "Directory Check"}}));
    EXPECT_EQ(refused.Image().bytes(), refused.stored);

    SkewSixBench forced(0);
    forced.state.implausibleWrites = ImplausibleWrites::Allow;
    EXPECT_TRUE(forced.Import().done());
    EXPECT_TRUE(forced.prompt.shown.empty());
}

}  // namespace
}  // namespace morvane
