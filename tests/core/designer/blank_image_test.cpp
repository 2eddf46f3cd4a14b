/*
 * Tests for CreateBlankImage. Each test builds a fresh session rig over an empty temporary host
 * folder. It calls CreateBlankImage with a place taken from the session state, the session's files
 * and prompt, a typed name and a size parsed with "," as the group separator. It then checks the
 * outcome, the bytes on disk, the sorted folder listing and every prompt shown. Answers queued on
 * the scripted prompt are used in the order the questions come, so each test queues exactly one
 * answer per question it expects.
 */
#include "core/designer/blank_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/designer/size_derivation.h"
#include "support/fake_environment.h"
#include "support/recorded_progress.h"
#include "support/row_name.h"
#include "support/scripted_prompt.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"
#include "ui/window/window_state.h"

namespace morvane {
namespace {

using testing::FakeEnvironment;
using testing::RecordedProgress;
using testing::ScriptedPrompt;
using testing::Shown;
using testing::TempFolder;

struct Bench : public morvane::testing::SessionRig<> {
    // The constructor body runs only after every member, host included, is constructed, so
    // pointing the session at host's folder here is valid even though host is declared below.
    Bench() { state.hostFolder = host.Folder(); }
    // The names in the host folder, hidden ones included: nothing may be left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(host.Path("")))
            names.push_back(e.path().filename().string());
        // Sorting makes the listing comparable with the expected vectors whatever order the
        // directory iterator yields.
        std::sort(names.begin(), names.end());
        return names;
    }
    // True only when the file is exactly size bytes long and every byte is 0xE5. With size 0 an
    // empty file passes, as the BlankSize and NegativeSize rows expect.
    bool AllBlank(const std::string& name, std::size_t size) const {
        const auto bytes = host.Read(name);
        return bytes.size() == size && std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b == 0xE5; });
    }

    TempFolder host;
};

// One row of the created-image table: name labels the row, typed is passed as given, created is
// the file name expected on disk and bytes is its expected length.
struct Created {
    std::string name;
    std::string typed;  // the name as the user typed it
    std::string size;
    std::string created;
    std::size_t bytes;
};

class BlankImageCreated : public ::testing::TestWithParam<Created> {};

// Every row must succeed, return the path of the trimmed name inside the host folder, leave that
// file alone in the folder and show nothing.
TEST_P(BlankImageCreated, TheSizeOfTheFileSizeTextInBytesOfE5UnderTheTrimmedName) {
    const Created& c = GetParam();
    Bench b;
    // The size text goes through ImageSizeOf with "," as the separator, so " 256,256" yields
    // 256256 bytes, the length checked in the first row.
    const CreateOutcome made = CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, c.typed,
                                                ImageSizeOf(c.size, ","));
    // The assertion stops the row here on failure, so the later checks never read a file that was
    // not made; the error text is printed with it.
    ASSERT_TRUE(made.outcome.done()) << made.outcome.error;
    EXPECT_EQ(made.path, b.host.Path(c.created));
    EXPECT_TRUE(b.AllBlank(c.created, c.bytes));
    EXPECT_EQ(b.Names(), std::vector<std::string>{c.created});
    EXPECT_TRUE(b.prompt.shown.empty());
}

// Spaces around "  padded.dsk  " are dropped from the name on disk. "8.3.dsk" is accepted while
// "8.3" alone is refused below. A blank size " " and a negative "-5" both yield an empty file
// rather than a refusal.
INSTANTIATE_TEST_SUITE_P(BlankImage, BlankImageCreated,
                         ::testing::Values(Created{"UpperCaseName", "NEW.IMG", " 256,256", "NEW.IMG", 256256},
                                           Created{"LowerCaseName", "typed.img", "1,000", "typed.img", 1000},
                                           Created{"PaddedName", "  padded.dsk  ", " 256,256", "padded.dsk", 256256},
                                           Created{"TwoPointsInTheName", "8.3.dsk", " 6,656", "8.3.dsk", 6656},
                                           Created{"BlankSize", "x.3", " ", "x.3", 0},
                                           Created{"NegativeSize", "neg.img", "-5", "neg.img", 0}),
                         testing::NameOfRow{});

// Two kinds of missing name. Empty or all-space names are refused with no prompt at all. "8.3",
// with or without surrounding spaces, is refused with nameMissing set and one message. Neither
// leaves a file.
TEST(BlankImage, NamesThatAreNotGivenYet) {
    for (const char* name : {"", "   "}) {
        Bench b;
        EXPECT_EQ(CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, name,
                                   ImageSizeOf(" 256,256", ","))
                      .outcome.kind,
                  Outcome::Refused);
        EXPECT_TRUE(b.prompt.shown.empty());
        EXPECT_TRUE(b.Names().empty());
    }
    for (const char* name : {"8.3", " 8.3 "}) {
        Bench b;
        const CreateOutcome refused = CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt,
                                                       name, ImageSizeOf(" 256,256", ","));
        EXPECT_EQ(refused.outcome.kind, Outcome::Refused);
        EXPECT_TRUE(refused.nameMissing);
        EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"message", "Enter File Name first", "Data Missing"}}));
        EXPECT_TRUE(b.Names().empty());
    }
}

// Each call on an existing name asks the overwrite question. "No" refuses and keeps the old seven
// bytes, while "Yes" replaces the file with a blank image of the requested size.
TEST(BlankImage, ReplacesWhatIsThereOnlyAfterTheQuestion) {
    const Shown overwrite{"question", "File Exists, Overwrite File?", "Overwrite"};
    Bench b;
    b.host.Write("OLD.IMG", "keep me");
    // The answer is queued before the call that asks; the second call takes the "Yes" queued below
    // it.
    b.prompt.Answer("No");
    EXPECT_EQ(CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, "OLD.IMG",
                               ImageSizeOf(" 256,256", ","))
                  .outcome.kind,
              Outcome::Refused);
    EXPECT_EQ(b.host.Read("OLD.IMG").size(), 7u);
    b.prompt.Answer("Yes");
    EXPECT_TRUE(CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, "OLD.IMG",
                                 ImageSizeOf(" 256,256", ","))
                    .outcome.done());
    EXPECT_TRUE(b.AllBlank("OLD.IMG", 256256));

    // A hidden file is not marked as existing, yet it is not replaced without the question either.
    b.host.Write(".hidden.img", "keep me");
    // The hidden file still draws the question, and the "No" keeps its seven bytes.
    b.prompt.Answer("No");
    EXPECT_EQ(CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, ".hidden.img",
                               ImageSizeOf(" 256,256", ","))
                  .outcome.kind,
              Outcome::Refused);
    EXPECT_EQ(b.host.Read(".hidden.img").size(), 7u);

    // A link under the name is replaced by the image; the file it points to stays as it was.
    b.host.Write("target.bin", "keep me");
    // The link is made to point at target.bin, so the test can tell whether the image was written
    // through the link or in its place.
    std::filesystem::create_symlink(b.host.Path("target.bin"), b.host.Path("LINK.IMG"));
    b.prompt.Answer("Yes");
    EXPECT_TRUE(CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, "LINK.IMG",
                                 ImageSizeOf("1,024", ","))
                    .outcome.done());
    EXPECT_FALSE(std::filesystem::is_symlink(b.host.Path("LINK.IMG")));
    EXPECT_TRUE(b.AllBlank("LINK.IMG", 1024));
    EXPECT_EQ(b.host.Read("target.bin").size(), 7u);
    // Four questions, one for each call made on a name already present: OLD.IMG twice, .hidden.img
    // and LINK.IMG.
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{overwrite, overwrite, overwrite, overwrite}));
    EXPECT_TRUE(b.prompt.Clean());
}

// A name equal to the open image, even typed with a leading space, is refused with a message and
// the open file keeps its 14 bytes. Once imageFile is reset the same name only draws the usual
// overwrite question.
TEST(BlankImage, NeverOverTheOpenImage) {
    Bench b;
    b.host.Write("OPEN.IMG", "the open image");
    b.state.disk.imageName = "OPEN.IMG";
    b.state.disk.imagePath = b.host.Path("OPEN.IMG");
    // An image file in memory marks the image as open; only this member is reset later, while
    // imageName and imagePath stay set.
    b.state.disk.imageFile = std::make_unique<MemoryRecordFile>(Bytes(14, 0));
    EXPECT_EQ(CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, " OPEN.IMG",
                               ImageSizeOf(" 256,256", ","))
                  .outcome.kind,
              Outcome::Refused);
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"message",
                                                   "'OPEN.IMG' is the image open in the main window.\r\n"
                                                   "Close it first to create a new image under its name.",
                                                   "Image Open"}}));
    EXPECT_EQ(b.host.Read("OPEN.IMG").size(), 14u);
    // Closed, it is a file like any other.
    b.state.disk.imageFile.reset();
    // BIG.IMG-like rule: the file exists, so the overwrite question comes again and this "Yes"
    // answers it.
    b.prompt.Answer("Yes");
    EXPECT_TRUE(CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, "OPEN.IMG",
                                 ImageSizeOf(" 256,256", ","))
                    .outcome.done());
}

TEST(BlankImage, FailuresNameTheFileAndLeaveNothingBehind) {
    Bench b;
    // A size beyond the range is refused before anything is asked or written.
    b.host.Write("BIG.IMG", "keep me");
    // BIG.IMG exists, yet only the two size messages appear and no overwrite question, so the size
    // is checked before the name is looked at.
    EXPECT_EQ(CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, "BIG.IMG",
                               ImageSizeOf(" Overflow", ","))
                  .outcome.kind,
              Outcome::Refused);
    // 3,000,000,000 exceeds the 2,147,483,647-byte limit stated in the message.
    EXPECT_EQ(CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, "BIG.IMG",
                               ImageSizeOf("3,000,000,000", ","))
                  .outcome.kind,
              Outcome::Refused);
    const Shown tooLarge{"message", "The file size is too large: an image holds at most 2,147,483,647 bytes.",
                         "File Size"};
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{tooLarge, tooLarge}));
    EXPECT_EQ(b.host.Read("BIG.IMG").size(), 7u);

    // A folder that is not there.
    const CreateOutcome missing = CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt,
                                                   "nowhere/NEW.IMG", ImageSizeOf(" 256,256", ","));
    // The error joins the full path with the system's text for a missing folder.
    EXPECT_EQ(missing.outcome.kind, Outcome::Failed);
    EXPECT_EQ(missing.outcome.error,
              "Cannot create '" + b.host.Path("nowhere/NEW.IMG") + "': No such file or directory");

    // A folder under the name: the finished image cannot take its place and is removed.
    std::filesystem::create_directory(b.host.Path("FOLDER.IMG"));
    const CreateOutcome folder = CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt,
                                                  "FOLDER.IMG", ImageSizeOf(" 256,256", ","));
    EXPECT_EQ(folder.outcome.kind, Outcome::Failed);
    // Only the prefix is compared, since the system's reason for failing over a folder may differ;
    // rfind from 0 returning 0 means the error starts with it.
    EXPECT_EQ(folder.outcome.error.rfind("Cannot create '" + b.host.Path("FOLDER.IMG") + "': ", 0), 0u)
        << folder.outcome.error;
    // Only the two names remain: no partly written file is left beside the folder, which stays
    // empty.
    EXPECT_EQ(b.Names(), (std::vector<std::string>{"BIG.IMG", "FOLDER.IMG"}));
    EXPECT_TRUE(std::filesystem::is_empty(b.host.Path("FOLDER.IMG")));
    EXPECT_TRUE(b.prompt.Clean());
}

// A large image is written a megabyte at a time, each told to the progress; stopped part way (below),
// nothing is left under the name or beside it, and a file that was under the name stays as it was.
TEST(BlankImage, WrittenAMegabyteAtATime) {
    // 3,145,728 bytes is exactly three pieces of 1,048,576, so progress is told four times: 0
    // before writing and once after each piece.
    Bench b;
    RecordedProgress whole;
    ASSERT_TRUE(CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, "BIG.IMG",
                                 ImageSizeOf("3,145,728", ","), whole)
                    .outcome.done());
    const std::vector<std::pair<std::int64_t, std::int64_t>> steps = {
        {0, 3145728}, {1048576, 3145728}, {2097152, 3145728}, {3145728, 3145728}};
    EXPECT_EQ(whole.steps, steps);
    // The name being written is given to the progress once.
    EXPECT_EQ(whole.working, std::vector<std::string>{"BIG.IMG"});
    EXPECT_TRUE(b.AllBlank("BIG.IMG", 3145728));
}

// A stop-point row: stopAt is the index into the progress steps listed above, so 3 is the step
// reporting 3,145,728 of 3,145,728.
struct StopPoint {
    std::string name;
    std::size_t stopAt;  // the progress step the user stops at
};

class BlankImageStopped : public ::testing::TestWithParam<StopPoint> {};

// For each stop point, both a new name and an existing one are refused with an empty path. The
// folder keeps only OLD.IMG with its seven bytes, even when the stop comes after the last piece is
// written.
TEST_P(BlankImageStopped, LeavesNothingBehind) {
    Bench stopped;
    stopped.host.Write("OLD.IMG", "keep me");
    // One "Yes" is enough, because only OLD.IMG exists and so only that call asks the question.
    stopped.prompt.Answer("Yes");
    for (const char* name : {"NEW.IMG", "OLD.IMG"}) {
        RecordedProgress progress;
        progress.stopAt = GetParam().stopAt;
        const CreateOutcome made =
            CreateBlankImage(BlankImagePlaceOf(stopped.state), stopped.state.files, stopped.state.prompt, name,
                             ImageSizeOf("3,145,728", ","), progress);
        EXPECT_EQ(made.outcome.kind, Outcome::Refused) << name;
        EXPECT_EQ(made.path, "") << name;
    }
    EXPECT_EQ(stopped.Names(), std::vector<std::string>{"OLD.IMG"});
    EXPECT_EQ(stopped.host.Read("OLD.IMG").size(), 7u);
    // Nothing is said of a stop the user asked for.
    EXPECT_EQ(stopped.prompt.shown, (std::vector<Shown>{{"question", "File Exists, Overwrite File?", "Overwrite"}}));
    EXPECT_TRUE(stopped.prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(BlankImage, BlankImageStopped,
                         ::testing::Values(StopPoint{"BeforeTheFirstPiece", 0}, StopPoint{"BetweenTwoPieces", 1},
                                           StopPoint{"AfterTheLastPiece", 3}),
                         testing::NameOfRow{});

}  // namespace
}  // namespace morvane
