/*
 * Tests "Save Skewed". ReadSkewAnswer judges the typed skew. SaveSkewedCopy asks for the skew,
 * names the copy after the open image with "." and the answer, asks before replacing an existing
 * file and reports progress while it writes. WriteSkewedCopy moves each sector of a track from its
 * place in one skew table to its place in another. RecordByRecord is the slow reference the copies
 * are compared against, and CopyBench fills the open image with distinct bytes. Refused, stopped
 * or failed copies must leave the folder and the open image as they were.
 */
#include "core/tools/skewed_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>

#include "core/disk/addressing.h"
#include "support/recorded_progress.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::Bench;
using testing::kDefaultType;
using testing::Pattern;
using testing::Shown;
using Verdict = SkewAnswer::Verdict;

// Tables are read at indices 1 to SPT, one for each sector of a track.
SkewTable SkewTableOf(int spt, int skew) {
    SkewTable table{};
    BuildSkewTable(table, spt, skew);
    return table;
}

// The copy as a record-by-record loop over a file filled with 0xE5 beforehand, the track-at-a-time
// copy's reference: sector s of track t goes from record t*SPT + current[s] to t*SPT + target[s], and
// nothing is written beyond the last whole record.
Bytes RecordByRecord(const Bytes& image, int spt, const SkewTable& current, const SkewTable& target) {
    MemoryRecordFile source(image);
    Bytes copy(image.size(), 0xE5);
    // Integer division drops a trailing partial record; its bytes stay 0xE5 in the copy.
    const std::int64_t records = static_cast<std::int64_t>(image.size()) / kRecordBytes;
    for (std::int64_t r = 0; r < records; ++r) {
        // r counts from 0, but sectors and record numbers count from 1. With SPT 26, r = 27 gives
        // sector 2 of track 1.
        const std::int64_t s = r % spt + 1, t = r / spt;
        const Record record = source.ReadRecord(t * spt + current[static_cast<std::size_t>(s)]);
        const std::int64_t to = t * spt + target[static_cast<std::size_t>(s)];
        // Destinations outside 1 to records are dropped. This happens when a table reaches past
        // the last track, for example at a viewing skew above SPT.
        if (to >= 1 && to <= records) std::copy(record.begin(), record.end(), copy.begin() + (to - 1) * kRecordBytes);
    }
    return copy;
}

std::vector<std::string> Names(const testing::TempFolder& folder) {
    std::vector<std::string> names;
    // Path("") is the bench folder itself. Sorting makes the lists comparable.
    for (const auto& e : fs::directory_iterator(folder.Path(""))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A bench whose open image DISK.IMG holds distinct bytes everywhere, so a misplaced record shows.
struct CopyBench : Bench {
    explicit CopyBench(std::size_t length = kDefaultType.size) : Bench(kDefaultType) {
        // The open image becomes a memory file of pattern bytes, so any misplaced record shows.
        state.disk.imageFile = std::make_unique<MemoryRecordFile>(Pattern(length));
    }
    const Bytes& Original() { return Image().bytes(); }
    Bytes Copy(const std::string& name) {
        const auto bytes = folder.Read(name);
        return {bytes.begin(), bytes.end()};
    }
};

TEST(SkewAnswer, WhatEachAnswerAsksFor) {
    const struct {
        const char* typed;
        Verdict verdict;
        int skew;
        const char* answer;
    } cases[] = {
        {"6", Verdict::Accepted, 6, "6"},       {"  3  ", Verdict::Accepted, 3, "3"},
        {"3abc", Verdict::Accepted, 3, "3abc"}, {"0", Verdict::Accepted, 0, "0"},
        {"0.4", Verdict::Accepted, 0, "0.4"},   {"26", Verdict::Accepted, 26, "26"},
        {"2.5", Verdict::Accepted, 2, "2.5"},  // ties go to the even neighbour
        {".6", Verdict::Accepted, 1, ".6"},     {"", Verdict::Ends, 0, ""},
        {"   ", Verdict::Ends, 0, ""},          {"abc", Verdict::Ends, 0, "abc"},
        {"-0", Verdict::Ends, 0, "-0"},         {".4", Verdict::Ends, 0, ".4"},
        {".5", Verdict::Ends, 0, ".5"},         {"27", Verdict::Refused, 0, "27"},
        {"-3", Verdict::Refused, 0, "-3"},      {"99999999999", Verdict::Refused, 0, "99999999999"},
        {"6/..", Verdict::Refused, 0, "6/.."},  {"6\\x", Verdict::Refused, 0, "6\\x"},
        {"6\tx", Verdict::Refused, 0, "6\tx"},  {"6\x7f", Verdict::Refused, 0, "6\x7f"},
    };
    for (const auto& c : cases) {
        // 26 is the sectors per track, the highest skew allowed.
        const SkewAnswer a = ReadSkewAnswer(c.typed, 26);
        EXPECT_EQ(a.verdict, c.verdict) << '"' << c.typed << '"';
        EXPECT_EQ(a.skew, c.skew) << '"' << c.typed << '"';
        EXPECT_EQ(a.answer, c.answer) << '"' << c.typed << '"';
    }
    EXPECT_EQ(ReadSkewAnswer("27", 26).refusal,
              "Skew 27 is outside the allowed range 0 to 26 (the sectors per track of this disk)");
    EXPECT_EQ(ReadSkewAnswer("-3", 26).refusal,
              "Skew -3 is outside the allowed range 0 to 26 (the sectors per track of this disk)");
    EXPECT_EQ(ReadSkewAnswer(" 6/.. ", 26).refusal,
              "The answer '6/..' cannot end a file name: it holds a path separator or a control character");
    // The upper bound is inclusive: 256 passes when the sectors per track are 256.
    EXPECT_EQ(ReadSkewAnswer("256", 256).verdict, Verdict::Accepted);
}

TEST(SkewedCopy, NoSkewOnTheIdentityCopiesEveryWholeRecord) {
    // The 100 extra bytes are not a whole record, so the copy holds 0xE5 there instead.
    CopyBench b(kDefaultType.size + 100);  // and a tail that is not a whole record
    b.prompt.Answer("0");
    ASSERT_TRUE(SaveSkewedCopy(b.state).done());
    Bytes expected = b.Original();
    std::fill(expected.end() - 100, expected.end(), 0xE5);
    EXPECT_EQ(b.Copy("DISK.IMG.0"), expected);
    // Only the skew question is asked; with no file under the new name there is nothing to
    // confirm.
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"input", kSkewQuestion, kSkewQuestionTitle}}));
    EXPECT_TRUE(b.prompt.Clean());
}

TEST(SkewedCopy, SkewSixMovesEachSectorToItsPlaceInTheTrack) {
    CopyBench b;
    b.prompt.Answer("6");
    ASSERT_TRUE(SaveSkewedCopy(b.state).done());
    const Bytes copy = b.Copy("DISK.IMG.6");
    // 256,256 bytes is 2,002 records, which is 77 tracks of 26 sectors.
    ASSERT_EQ(copy.size(), 256256u);
    const auto record = [](const Bytes& bytes, int n) {
        return Bytes(bytes.begin() + (n - 1) * kRecordBytes, bytes.begin() + n * kRecordBytes);
    };
    const Bytes& original = b.Original();
    // At skew 6, sector 2 goes to place 7 and sector 3 to place 13 of the same track. Record 26,
    // sector 26 of track 0, goes to 22. Record 2002, sector 26 of track 76, goes to 1976 + 22 =
    // 1998.
    const std::pair<int, int> moves[] = {{1, 1}, {2, 7}, {3, 13}, {26, 22}, {27, 27}, {28, 33}, {2002, 1998}};
    for (const auto& [from, to] : moves) EXPECT_EQ(record(copy, to), record(original, from)) << from << " -> " << to;
    EXPECT_EQ(copy, RecordByRecord(original, 26, SkewTableOf(26, 0), SkewTableOf(26, 6)));
    EXPECT_TRUE(b.state.disk.IsOpen());
    EXPECT_EQ(b.Original(), Pattern(256256));  // the open image is not touched
}

TEST(SkewedCopy, SkewingBackRestoresTheImage) {
    CopyBench b;
    b.prompt.Answer("6");
    ASSERT_TRUE(SaveSkewedCopy(b.state).done());
    // The copy read through the skew-6 table, written back with no skew.
    MemoryRecordFile skewed(b.Copy("DISK.IMG.6"));
    // Reading through the skew-6 table and writing with no skew undoes the first copy.
    ASSERT_TRUE(WriteSkewedCopy(skewed, 26, SkewTableOf(26, 6), SkewTableOf(26, 0), b.folder.Path("BACK.IMG")).ok());
    EXPECT_EQ(b.Copy("BACK.IMG"), b.Original());
}

TEST(SkewedCopy, TrackAtATimeMatchesRecordByRecord) {
    const struct {
        int spt;
        std::size_t length;
        int current, target;
    } cases[] = {
        {26, 256256, 0, 6},
        {26, 26 * 128 * 3 + 5 * 128 + 77, 6, 3},  // a partial last track and a partial record
        {26, 256256, 40, 0},                      // viewing skew above SPT: some sectors from other tracks
        {9, 9 * 128 * 4, 9, 2},
        {256, 256 * 128 * 3, 0, 255},
        {256, 256 * 128 * 2 + 128 * 10, 17, 256},
        {1, 128 * 5, 0, 1},
    };
    testing::TempFolder folder;
    for (const auto& c : cases) {
        // Seeding the pattern with SPT gives each case different bytes.
        const Bytes image = Pattern(c.length, static_cast<unsigned>(c.spt));
        MemoryRecordFile file(image);
        const SkewTable current = SkewTableOf(c.spt, c.current), target = SkewTableOf(c.spt, c.target);
        ASSERT_TRUE(WriteSkewedCopy(file, c.spt, current, target, folder.Path("COPY")).ok());
        const auto copy = folder.Read("COPY");
        EXPECT_EQ(Bytes(copy.begin(), copy.end()), RecordByRecord(image, c.spt, current, target))
            << "spt " << c.spt << " from skew " << c.current << " to " << c.target;
    }
}

TEST(SkewedCopy, AnEightMegabyteImageIsCopiedWhole) {
    CopyBench b(8 * 1024 * 1024);
    // 8 MiB / 128 bytes = 65,536 records, which is 512 tracks of 128. UseSkew follows the SPT
    // change, so the copy reads through a skew-0 table of 128 sectors, the same table the
    // reference uses.
    b.state.disk.SPT = 128;  // 65,536 records: beyond 16-bit record numbers
    UseSkew(b.state.disk, 0);
    b.prompt.Answer("0");
    ASSERT_TRUE(SaveSkewedCopy(b.state).done());
    EXPECT_EQ(b.Copy("DISK.IMG.0"), b.Original());
    // The same bench makes a second copy, this time named DISK.IMG.5.
    b.prompt.Answer("5");
    ASSERT_TRUE(SaveSkewedCopy(b.state).done());
    EXPECT_EQ(b.Copy("DISK.IMG.5"), RecordByRecord(b.Original(), 128, SkewTableOf(128, 0), SkewTableOf(128, 5)));
}

TEST(SkewedCopy, AnswersThatWriteNothing) {
    const struct {
        const char* typed;
        std::vector<Shown> shown;
    } cases[] = {
        {"", {}},
        {"abc", {}},
        {"-0", {}},
        {".4", {}},
        {"27",
         {{"message", "Skew 27 is outside the allowed range 0 to 26 (the sectors per track of this disk)",
           kSkewQuestionTitle}}},
        {"3/x",
         {{"message", "The answer '3/x' cannot end a file name: it holds a path separator or a control character",
           kSkewQuestionTitle}}},
    };
    // Answers that end the question show nothing more. Refusals show one message under the same
    // title. In neither case is anything written to the folder.
    for (const auto& c : cases) {
        CopyBench b;
        b.prompt.Answer(c.typed);
        EXPECT_FALSE(SaveSkewedCopy(b.state).done()) << c.typed;
        std::vector<Shown> shown{{"input", kSkewQuestion, kSkewQuestionTitle}};
        shown.insert(shown.end(), c.shown.begin(), c.shown.end());
        EXPECT_EQ(b.prompt.shown, shown) << c.typed;
        EXPECT_TRUE(Names(b.folder).empty()) << c.typed;
    }

    CopyBench closed;
    // With no image open, the function returns before any prompt.
    closed.state.disk.imageFile.reset();
    EXPECT_FALSE(SaveSkewedCopy(closed.state).done());
    EXPECT_TRUE(closed.prompt.shown.empty());  // nothing is even asked
}

TEST(SkewedCopy, AnswerKeepsItsLettersInTheNameAndTheHostFolderIsTheSelectedOne) {
    CopyBench b;
    fs::create_directory(b.folder.Path("elsewhere"));
    // The host folder ends with a separator, and the new name is added straight after it.
    b.state.hostFolder = b.folder.Path("elsewhere") + "/";
    // Outer spaces are dropped, but the rest of the answer, letters and inner space included,
    // stays in the file name, while the skew read from it is 3.
    b.prompt.Answer(" 3rd try ");
    ASSERT_TRUE(SaveSkewedCopy(b.state).done());
    EXPECT_EQ(b.Copy("elsewhere/DISK.IMG.3rd try"),
              RecordByRecord(b.Original(), 26, SkewTableOf(26, 0), SkewTableOf(26, 3)));
}

TEST(SkewedCopy, AnExistingFileIsReplacedOnlyAfterYes) {
    CopyBench b;
    b.folder.Write("DISK.IMG.6", "keep me");
    // Answers queue in order: the skew first, then the reply to the overwrite question.
    b.prompt.Answer("6").Answer("No");
    EXPECT_FALSE(SaveSkewedCopy(b.state).done());
    EXPECT_EQ(b.prompt.shown.back(), (Shown{"question", "File 'DISK.IMG.6' Exists\r\nOverwrite ?", "File Exists"}));
    EXPECT_EQ(b.Copy("DISK.IMG.6"), Bytes({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));

    b.prompt.Answer("6").Answer("Yes");
    ASSERT_TRUE(SaveSkewedCopy(b.state).done());
    EXPECT_EQ(b.Copy("DISK.IMG.6").size(), 256256u);
    // After "Yes" only the new copy remains, with no temporary file beside it.
    EXPECT_EQ(Names(b.folder), (std::vector<std::string>{"DISK.IMG.6"}));
    EXPECT_TRUE(b.prompt.Clean());
}

TEST(SkewedCopy, ALinkLeadingNowhereIsAskedAboutToo) {
    CopyBench b;
    // A dangling link still counts as an existing file, so the question is asked, and after "No"
    // the link is left as it was.
    std::filesystem::create_symlink(b.folder.Path("MISSING"), b.folder.Path("DISK.IMG.6"));
    b.prompt.Answer("6").Answer("No");
    EXPECT_FALSE(SaveSkewedCopy(b.state).done());
    EXPECT_EQ(b.prompt.shown.back(), (Shown{"question", "File 'DISK.IMG.6' Exists\r\nOverwrite ?", "File Exists"}));
    EXPECT_TRUE(std::filesystem::is_symlink(b.folder.Path("DISK.IMG.6")));
}

TEST(SkewedCopy, AFailureNamesTheFileAndLeavesNothingUnderTheNewName) {
    CopyBench b;
    b.state.hostFolder = b.folder.Path("gone") + "/";
    b.prompt.Answer("6");
    const Outcome missingFolder = SaveSkewedCopy(b.state);
    EXPECT_EQ(missingFolder.kind, Outcome::Failed);
    // The error gives the full target path and the system's message.
    EXPECT_EQ(missingFolder.error,
              "Cannot write '" + b.folder.Path("gone/DISK.IMG.6") + "': No such file or directory");

    // A folder under the new name: nothing asked (it is no file), the rename fails, the folder stays.
    b.state.hostFolder = b.folder.Folder();
    fs::create_directory(b.folder.Path("DISK.IMG.7"));
    b.prompt.Answer("7");
    const Outcome folderInTheWay = SaveSkewedCopy(b.state);
    EXPECT_EQ(folderInTheWay.kind, Outcome::Failed);
    // Only the prefix is checked, as rfind from position 0 returns 0 only on a match at the start;
    // the system's message after it may vary.
    EXPECT_EQ(folderInTheWay.error.rfind("Cannot write '" + b.folder.Path("DISK.IMG.7") + "': ", 0), 0u);
    EXPECT_EQ(Names(b.folder), (std::vector<std::string>{"DISK.IMG.7"}));
    EXPECT_TRUE(b.prompt.Clean());
}

// The steps a whole copy of the 3 MB bench at skew 6 tells the progress.
std::vector<std::pair<std::int64_t, std::int64_t>> StepsOfAWholeCopy() {
    // 3 MiB / 128 bytes = 24,576 records, the total each progress step reports.
    CopyBench whole(3 * 1024 * 1024);
    whole.prompt.Answer("6");
    testing::RecordedProgress told;
    EXPECT_TRUE(SaveSkewedCopy(whole.state, told).done());
    // The progress is told one working name, the copy's file name.
    EXPECT_EQ(told.working, std::vector<std::string>{"DISK.IMG.6"});
    return told.steps;
}

// A copy is written about a megabyte of tracks at a time, each told to the progress; stopped part
// way (below), nothing is left under the new name or beside it, a file that was there stays, and the
// image is as it was.
TEST(SkewedCopy, IsWrittenAMegabyteAtATime) {
    const auto steps = StepsOfAWholeCopy();
    ASSERT_GE(steps.size(), 4u);
    // A whole copy reports at least four steps: the first at 0 records and the last at the full
    // 24,576, never going backwards.
    EXPECT_EQ(steps.front(), (std::pair<std::int64_t, std::int64_t>{0, 24576}));
    EXPECT_EQ(steps.back(), (std::pair<std::int64_t, std::int64_t>{24576, 24576}));
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
}

struct CopyStop {
    std::string name;
    std::optional<std::size_t> stopAt;  // none: the last step of a whole copy
};

class SkewedCopyStopped : public ::testing::TestWithParam<CopyStop> {};

TEST_P(SkewedCopyStopped, PartWayLeavesNothingBehind) {
    std::size_t stopAt = GetParam().stopAt.value_or(0);
    // With no stop given, a whole copy is run first to find the index of its last step.
    if (!GetParam().stopAt) {
        const auto steps = StepsOfAWholeCopy();
        ASSERT_FALSE(steps.empty());
        stopAt = steps.size() - 1;
    }
    CopyBench b(3 * 1024 * 1024);
    const Bytes image = b.Original();
    b.folder.Write("DISK.IMG.5", "old copy");
    // The first copy replaces nothing, so it takes only "6". The second meets the existing
    // DISK.IMG.5 and takes "5", then "Yes".
    b.prompt.Answer("6").Answer("5").Answer("Yes");
    for (const char* name : {"DISK.IMG.6", "DISK.IMG.5"}) {
        testing::RecordedProgress progress;
        progress.stopAt = stopAt;
        // A copy stopped through the progress gives Refused, not Failed.
        EXPECT_EQ(SaveSkewedCopy(b.state, progress).kind, Outcome::Refused) << name;
    }
    EXPECT_EQ(Names(b.folder), (std::vector<std::string>{"DISK.IMG.5"}));
    EXPECT_EQ(b.Copy("DISK.IMG.5"), Bytes({'o', 'l', 'd', ' ', 'c', 'o', 'p', 'y'}));
    EXPECT_EQ(b.Original(), image);
    EXPECT_TRUE(b.prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(SkewedCopy, SkewedCopyStopped,
                         ::testing::Values(CopyStop{"BeforeTheFirstPiece", 0}, CopyStop{"BetweenTwoPieces", 2},
                                           CopyStop{"AtTheLastStep", std::nullopt}),
                         testing::NameOfRow{});

#ifndef _WIN32
// The host refuses to let a file grow past 100,000 bytes, as a full disk would stop it.
TEST(SkewedCopy, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    CopyBench b;
    b.folder.Write("DISK.IMG.6", "old copy");
    b.prompt.Answer("6").Answer("Yes");
    // The soft limit on file size drops to 100,000 bytes. SIGXFSZ is ignored so an oversized write
    // fails with "File too large" instead of ending the process.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 100000;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Outcome outcome = SaveSkewedCopy(b.state);
    // The limit and the signal handling are restored straight after the call, before any
    // expectation can fail.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(outcome.kind, Outcome::Failed);
    EXPECT_EQ(outcome.error, "Cannot write '" + b.folder.Path("DISK.IMG.6") + "': File too large");
    // The failed write leaves the old copy untouched and no temporary file.
    EXPECT_EQ(Names(b.folder), (std::vector<std::string>{"DISK.IMG.6"}));
    EXPECT_EQ(b.Copy("DISK.IMG.6"), Bytes({'o', 'l', 'd', ' ', 'c', 'o', 'p', 'y'}));
}
#endif

}  // namespace
}  // namespace morvane
