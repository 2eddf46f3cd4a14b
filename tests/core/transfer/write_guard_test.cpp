/*
 * Checks that an import or delete is held back when the directory reads better at another skew
 * than the one it is viewed at. Each case builds a SkewSixBench and compares the image with its
 * stored bytes to tell whether anything was written. In the window a destructive question
 * defaulting to No comes first, and only Yes writes. At the right skew the guard asks nothing. The
 * command line never asks: it refuses with a message unless its policy allows.
 */
#include "core/transfer/write_guard.h"

#include <gtest/gtest.h>

#include "core/tools/viewing_skew.h"
#include "core/transfer/delete.h"
#include "core/transfer/import.h"
#include "support/filled_image.h"
#include "support/row_name.h"
#include "ui/window/drag.h"
#include "ui/window/waste_bin.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::kDefaultType;
using testing::Shown;

// The guard's text, shown whole as the command line's message and, with " Write anyway?" added, as
// the window's question.
const std::string kAsked =
    "The directory does not read like a CP/M directory at skew 0 (it reads better at skew 6). Writing now may "
    "damage files.";

// An 8" image of fourteen files stored at skew 6, open at the viewing skew given.
struct SkewSixBench : Bench {
    explicit SkewSixBench(int viewingSkew) : Bench(kDefaultType) {
        // 26 is the default type's sectors per track; the skewed copy must keep the image's full
        // length, as the next line checks.
        stored = testing::StoredAtSkew(testing::FilledImage(kDefaultType, 14), 26, 6);
        EXPECT_EQ(stored.size(), kDefaultType.size);
        state.disk.imageFile = std::make_unique<MemoryRecordFile>(stored);
        // A viewing skew of 0 is the wrong one for this image, and 6 is the skew it was stored at.
        ApplyViewingSkew(state, viewingSkew);
        folder.Write("NEW.TXT", "new file\r\n");
    }
    Outcome Import() { return ImportHostFile(state, "NEW.TXT"); }
    // Drags the user-0 file from the image list onto the waste bin, the window's way of deleting.
    Outcome Delete(const std::string& name) {
        state.drag.source = DragSource::ImageList;
        state.drag.dragged.fileName = name;
        state.drag.dragged.user = 0;
        return DropOnWasteBin(state);
    }
    // The image as built, before any write, so a refusal can be shown to change no byte.
    Bytes stored;
};

struct GuardedWrite {
    std::string name;
    bool deleting;
};

class WriteGuardAtTheWrongSkew : public ::testing::TestWithParam<GuardedWrite> {};

TEST_P(WriteGuardAtTheWrongSkew, ImportAndDeleteAskFirstAndNoChangesNothing) {
    const bool deleting = GetParam().deleting;
    SkewSixBench bench(0);
    bench.prompt.Answer("No");
    EXPECT_EQ((deleting ? bench.Delete("FILE01.TXT") : bench.Import()).kind, Outcome::Refused);
    EXPECT_EQ(bench.prompt.shown, (std::vector<Shown>{{"question", kAsked + " Write anyway?", "Directory Check"}}));
    // A "No" default marks the question as destructive.
    EXPECT_EQ(bench.prompt.defaultButtons, (std::vector<std::string>{"No"}));
    EXPECT_EQ(bench.Image().bytes(), bench.stored);
    // Clean shows the scripted "No" was used and nothing unscripted was asked.
    EXPECT_TRUE(bench.prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(WriteGuard, WriteGuardAtTheWrongSkew,
                         ::testing::Values(GuardedWrite{"Import", false}, GuardedWrite{"Delete", true}),
                         testing::NameOfRow{});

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
    // The delete still asks its own confirmation; this Yes answers it, and no guard question comes
    // before it.
    bench.prompt.Answer("Yes");  // "Delete File"
    EXPECT_TRUE(bench.Delete("FILE01.TXT").done());
    // Only the delete's confirmation was shown, so the guard stayed silent at the matching skew.
    EXPECT_EQ(bench.prompt.shown.size(), 1u);
    EXPECT_EQ(bench.prompt.shown[0].title, "DELETE?");
    EXPECT_TRUE(bench.prompt.Clean());
}

// The command line passes its policy with each operation: refused unless forced, never asked.
struct PolicyCase {
    const char* name;
    bool deleting;
    ImplausibleWrites guard;
};

class WriteGuardPolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(WriteGuardPolicy, TheCommandLineRefusesUnlessForced) {
    const PolicyCase& c = GetParam();
    SkewSixBench bench(0);
    // Allow lets a delete reach its own confirmation, which needs an answer; Refuse stops before
    // it is asked.
    if (c.deleting && c.guard == ImplausibleWrites::Allow) bench.prompt.Answer("Yes");  // "Delete File"
    const Outcome outcome = c.deleting ? DeleteListedFile(bench.state, "FILE01.TXT", 0, {c.guard})
                                       : ImportHostFile(bench.state, bench.folder.Path("NEW.TXT"), 0, {c.guard});
    if (c.guard == ImplausibleWrites::Refuse) {
        EXPECT_EQ(outcome.kind, Outcome::Refused);
        // The refusal is told as a plain message, without the question's added words.
        EXPECT_EQ(bench.prompt.shown, (std::vector<Shown>{{"message", kAsked, "Directory Check"}}));
        EXPECT_EQ(bench.Image().bytes(), bench.stored);
    } else {
        EXPECT_TRUE(outcome.done());
        EXPECT_NE(bench.Image().bytes(), bench.stored);
    }
    EXPECT_TRUE(bench.prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteGuardPolicy,
                         ::testing::Values(PolicyCase{"ImportRefused", false, ImplausibleWrites::Refuse},
                                           PolicyCase{"ImportForced", false, ImplausibleWrites::Allow},
                                           PolicyCase{"DeleteRefused", true, ImplausibleWrites::Refuse},
                                           PolicyCase{"DeleteForced", true, ImplausibleWrites::Allow}),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
