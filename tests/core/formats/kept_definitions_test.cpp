/*
 * Checks that a kept reading of a diskdefs text comes back whole, and only for the text it was
 * kept from. ReadDiskDefinitions parses the text, EncodeKeptDefinitions turns the result into
 * bytes tied to a DefinitionsRead of path, text, program stamp and optional file stamp, and
 * DecodeKeptDefinitions returns the reading only when the DefinitionsRead it is given matches.
 * Every test builds from kText and From(), so each refusal comes down to the one field that case
 * changes. KeptDefinitionsPath is checked on its own, from the environment's cache folders and
 * program stamp.
 */
#include "core/formats/kept_definitions.h"

#include <gtest/gtest.h>

#include <string>

#include "core/platform/host_files.h"
#include "support/fake_environment.h"

namespace morvane {
namespace {

// Every field a reading can hold, and a problem.
constexpr std::string_view kText =
    "# Eight inch, skew by table\n"
    "diskdef table\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n  boottrk 2\n"
    "  skewtab 0,6,12,18,24,4,10,16,22,2,8,14,20,1,7,13,19,25,5,11,17,23,3,9,15,21\n  os 2.2\n  os isx\n"
    "  cks 0\n  libdsk:format ibm3740\nend\n"
    "diskdef hd\n  seclen 512\n  tracks 160\n  sectrk 18\n  blocksize 4096\n  maxdir 512\n  boottrk 0\n"
    "  bootsec 3\n  offset 2T\n  dirblks 5\n  logicalextents 2\n  skew 3\n  os 3\nend\n"
    "diskdef bad\n  seclen 100\nend\n";

// The path, the full text and the program stamp, with no file stamp, so only a matching text can
// find a reading kept with it.
DefinitionsRead From() { return {"/etc/diskdefs", kText, "morvane 1", std::nullopt}; }

TEST(KeptDefinitions, AReadingComesBackWholeForItsOwnPathTextAndProgram) {
    const DiskDefinitions read = ReadDiskDefinitions(kText, "/etc/diskdefs");
    // kText yields the table and hd formats; bad, with seclen 100 and nothing else, is the one
    // problem.
    ASSERT_EQ(read.formats.size(), 2u);
    ASSERT_EQ(read.problems.size(), 1u);
    const Bytes kept = EncodeKeptDefinitions(read, From());
    const std::optional<DiskDefinitions> back = DecodeKeptDefinitions(kept, From());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->formats, read.formats);
    EXPECT_EQ(back->problems, read.problems);

    // One added newline makes the text another, so the reading is tied to the text itself.
    const std::string otherText = std::string(kText) + "\n";
    for (const DefinitionsRead& other : {DefinitionsRead{"/etc/diskdefs2", kText, "morvane 1", std::nullopt},
                                         DefinitionsRead{"/etc/diskdefs", otherText, "morvane 1", std::nullopt},
                                         DefinitionsRead{"/etc/diskdefs", kText, "morvane 2", std::nullopt}})
        EXPECT_FALSE(DecodeKeptDefinitions(kept, other)) << other.path << " " << other.program;
}

// Where the file's text is not read, its stamp tells: the very stamp the reading was kept with, and
// nothing else, finds it.
TEST(KeptDefinitions, WithoutTheTextAReadingCountsForItsOwnStampOnly) {
    const DiskDefinitions read = ReadDiskDefinitions(kText, "/etc/diskdefs");
    // Device 3 and inode 77, the text's length, a modification time, and a change time half a
    // second later, all times in nanoseconds.
    const FileStamp stamp{{3, 77}, kText.size(), 1'600'000'000'000'000'000, 1'600'000'000'500'000'000};
    DefinitionsRead from = From();
    from.stamp = stamp;
    const Bytes kept = EncodeKeptDefinitions(read, from);
    DefinitionsRead unread = from;
    // With no text to compare, the stamp alone can find the reading.
    unread.text.reset();
    const std::optional<DiskDefinitions> back = DecodeKeptDefinitions(kept, unread);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->formats, read.formats);

    // Each copy moves one field by one: device, inode, length, modification time, change time; any
    // one of them is enough to refuse.
    FileStamp other[] = {stamp, stamp, stamp, stamp, stamp};
    other[0].identity.device = 4;
    other[1].identity.inode = 78;
    other[2].length += 1;
    other[3].modifiedAt += 1;
    other[4].changedAt += 1;
    for (const FileStamp& o : other) {
        unread.stamp = o;
        EXPECT_FALSE(DecodeKeptDefinitions(kept, unread));
    }
    // Neither text nor stamp: nothing to match, so no reading.
    unread.stamp.reset();
    EXPECT_FALSE(DecodeKeptDefinitions(kept, unread));
    // Kept without a stamp: only the text finds it.
    const Bytes keptUnstamped = EncodeKeptDefinitions(read, From());
    unread.stamp = stamp;
    EXPECT_FALSE(DecodeKeptDefinitions(keptUnstamped, unread));
    // From() carries the text, so the unstamped reading is still found by it.
    EXPECT_TRUE(DecodeKeptDefinitions(keptUnstamped, From()));
}

// A kept file is outside input: any cut, and any format the reader would refuse, makes it no reading.
TEST(KeptDefinitions, ACutOrUnusableReadingIsNone) {
    const DiskDefinitions read = ReadDiskDefinitions(kText, "/etc/diskdefs");
    const Bytes kept = EncodeKeptDefinitions(read, From());
    // Every prefix, from empty to one byte short, is refused, and one byte too many at the end is
    // refused too: only the exact length decodes.
    for (std::size_t length = 0; length < kept.size(); ++length)
        EXPECT_FALSE(DecodeKeptDefinitions(std::span(kept).first(length), From())) << length;
    Bytes longer = kept;
    longer.push_back(0);
    EXPECT_FALSE(DecodeKeptDefinitions(longer, From()));

    DiskDefinitions unusable = read;
    // formats[1] is hd; a sector length of 100 encodes as given but is refused on decoding, as the
    // reader refused it in bad.
    unusable.formats[1].sectorBytes = 100;
    EXPECT_FALSE(DecodeKeptDefinitions(EncodeKeptDefinitions(unusable, From()), From()));
    unusable = read;
    // Entry 3 of the table format's skew table is set to 0, which entry 0 already holds.
    unusable.formats[0].skew.table[3] = 0;  // a sector twice
    EXPECT_FALSE(DecodeKeptDefinitions(EncodeKeptDefinitions(unusable, From()), From()));
}

TEST(KeptDefinitions, KeptInTheUsersCacheFolderNamedForThePath) {
    testing::FakeEnvironment env;
    env.programStamp = "morvane 1";
    env.variables["HOME"] = "/home/u";
    // With HOME alone the file goes under HOME/.cache/morvane, named diskdefs- plus something that
    // differs for each path.
    const std::string inHome = KeptDefinitionsPath("/etc/cpmtools/diskdefs", env);
    EXPECT_EQ(inHome.rfind("/home/u/.cache/morvane/diskdefs-", 0), 0u) << inHome;
    EXPECT_NE(KeptDefinitionsPath("/etc/cpmtools/diskdefs2", env), inHome);
    env.variables["XDG_CACHE_HOME"] = "relative/cache";  // ignored: it would move with the current folder
    EXPECT_EQ(KeptDefinitionsPath("/etc/cpmtools/diskdefs", env), inHome);
    // An absolute XDG_CACHE_HOME takes the place of HOME/.cache.
    env.variables["XDG_CACHE_HOME"] = "/var/cache/u";
    EXPECT_EQ(KeptDefinitionsPath("/etc/cpmtools/diskdefs", env).rfind("/var/cache/u/morvane/diskdefs-", 0), 0u);
    // With no program stamp no path is given, so nothing can be kept.
    env.programStamp.clear();
    EXPECT_EQ(KeptDefinitionsPath("/etc/cpmtools/diskdefs", env), "");
}

}  // namespace
}  // namespace morvane
