/*
 * Tests the memory of the format chosen for each image. Each image has one tab-separated line:
 * path, length, two identity numbers, kind, name and source, optionally followed by a seen layout
 * and seen entries. MemoryLine and ReadMemoryLine must round-trip every line that reads, and every
 * malformed line must read as nothing. The file tests point XDG_CONFIG_HOME at a temporary folder,
 * so RememberFormat and RecallFormat work on morvane/formats-chosen there. They check that recall
 * needs the same path, length and identity, that a later choice replaces a path's line, that
 * unreadable lines are kept as written, and that a store that cannot be read is neither used nor
 * overwritten.
 */
#include "core/disk/format_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fake_environment.h"
#include "support/temp_folder.h"

namespace morvane {
namespace {

using testing::FakeEnvironment;
using testing::TempFolder;

using Kind = ChosenFormat::Kind;

// A std::nullopt in read means the line must be rejected; any other value must also be written
// back to exactly the same text.
struct LineCase {
    const char* name;
    std::string line;
    std::optional<RememberedFormat> read;
};

class MemoryLineReading : public ::testing::TestWithParam<LineCase> {};

TEST_P(MemoryLineReading, ReadsWhatItWroteAndNothingDamaged) {
    const LineCase& c = GetParam();
    EXPECT_EQ(ReadMemoryLine(c.line), c.read);
    if (c.read) {
        EXPECT_EQ(MemoryLine(*c.read), c.line);
    }
}

// The key (path, length, and a device and file number pair) followed by the choice: its kind,
// format name and the definition it came from.
const RememberedFormat kOsborne{{"/disks/osb.img", 409600, FileIdentity{2049, 131}},
                                {Kind::Format, "osborne4", "/etc/cpmtools/diskdefs:412"}};

// A line has exactly 7 fields, or 9 when something was seen. A 6-field line and an 8-field line
// are both rejected. Both identity numbers must be present or both empty. Seen entries without a
// seen layout are rejected, while a seen layout with no entries reads as an empty list.
INSTANTIATE_TEST_SUITE_P(
    Lines, MemoryLineReading,
    ::testing::Values(
        LineCase{"format", "/disks/osb.img\t409600\t2049\t131\tformat\tosborne4\t/etc/cpmtools/diskdefs:412", kOsborne},
        LineCase{"type_without_identity", "/d/k.img\t409600\t\t\ttype\tKaypro 4\t/d/CPMDisks.txt",
                 RememberedFormat{{"/d/k.img", 409600, std::nullopt}, {Kind::Type, "Kaypro 4", "/d/CPMDisks.txt"}}},
        LineCase{"design", "/d/new.img\t256256\t1\t2\tdesign\t00E90300 1A00030700F2003F00C00010000200\t",
                 RememberedFormat{{"/d/new.img", 256256, FileIdentity{1, 2}},
                                  {Kind::Design, "00E90300 1A00030700F2003F00C00010000200", ""}}},
        LineCase{"escaped_path", "/d/a\\tb\\\\c\\nd.img\t10\t\t\tformat\tx\t",
                 RememberedFormat{{"/d/a\tb\\c\nd.img", 10, std::nullopt}, {Kind::Format, "x", ""}}},
        LineCase{"with_what_was_seen",
                 "/d/n.img\t256256\t1\t2\ttype\tSSSD\t/d/CPMDisks.txt\tdpb 26 3 7 0 242 63 2 16 2 os10000\t"
                 "0.464F4F2E545854.0.2 3.41.1.5",
                 RememberedFormat{{"/d/n.img", 256256, FileIdentity{1, 2}},
                                  {Kind::Type, "SSSD", "/d/CPMDisks.txt"},
                                  DiskSeen{"dpb 26 3 7 0 242 63 2 16 2 os10000", {"0.464F4F2E545854.0.2", "3.41.1.5"}}}},
        LineCase{"an_empty_directory_seen", "/d/n.img\t256256\t\t\ttype\tSSSD\t\tdpb 26\t",
                 RememberedFormat{{"/d/n.img", 256256, std::nullopt}, {Kind::Type, "SSSD", ""}, DiskSeen{"dpb 26", {}}}},
        LineCase{"seen_without_a_layout", "/d/n.img\t256256\t\t\ttype\tSSSD\t\t\t0.41.0.2", std::nullopt},
        LineCase{"heading", "# Morvane: the disk format chosen for each image file", std::nullopt},
        LineCase{"empty", "", std::nullopt},
        LineCase{"field_missing", "/d/k.img\t409600\t\t\ttype\tKaypro 4", std::nullopt},
        LineCase{"field_too_many", "/d/k.img\t409600\t\t\ttype\tKaypro 4\t\t", std::nullopt},
        LineCase{"unknown_kind", "/d/k.img\t409600\t\t\tguess\tKaypro 4\t", std::nullopt},
        LineCase{"length_not_a_number", "/d/k.img\t40x600\t\t\ttype\tKaypro 4\t", std::nullopt},
        LineCase{"length_negative", "/d/k.img\t-1\t\t\ttype\tKaypro 4\t", std::nullopt},
        LineCase{"half_an_identity", "/d/k.img\t409600\t7\t\ttype\tKaypro 4\t", std::nullopt},
        LineCase{"unknown_escape", "/d/k\\q.img\t409600\t\t\ttype\tKaypro 4\t", std::nullopt},
        LineCase{"escape_cut_off", "/d/k.img\t409600\t\t\ttype\tKaypro 4\t\\", std::nullopt},
        LineCase{"no_name", "/d/k.img\t409600\t\t\ttype\t\t", std::nullopt},
        LineCase{"no_path", "\t409600\t\t\ttype\tKaypro 4\t", std::nullopt}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Redirects XDG_CONFIG_HOME to a temporary folder, so FormatMemoryPath resolves inside it and Text
// reads the raw bytes of the store the tests write.
struct Memory {
    Memory() { env.variables["XDG_CONFIG_HOME"] = config.Path(""); }
    std::string Path() const { return FormatMemoryPath(env); }
    std::string Text() const {
        const auto bytes = config.Read("morvane/formats-chosen");
        return {bytes.begin(), bytes.end()};
    }
    TempFolder config;
    FakeEnvironment env;
    LocalHostFiles files;
};

const ImageKey kImage{"/disks/osb.img", 409600, FileIdentity{2049, 131}};
const ChosenFormat kOsborne4{Kind::Format, "osborne4", "/etc/cpmtools/diskdefs:412"};
const ChosenFormat kKaypro{Kind::Type, "Kaypro 4", "/d/CPMDisks.txt"};

// The choice is recalled only when the path, the length and both identity numbers all match. A key
// whose identity is unknown does not match a line that was stored with one.
TEST(FormatMemory, RecallsAChoiceOnlyForTheSameFile) {
    Memory memory;
    ASSERT_TRUE(RememberFormat(memory.env, memory.files, kImage, kOsborne4));
    const struct {
        const char* name;
        ImageKey image;
        std::optional<ChosenFormat> recalled;
    } cases[] = {
        {"same path, length and identity", kImage, kOsborne4},
        {"another file put in its place", {kImage.path, kImage.length, FileIdentity{2049, 999}}, std::nullopt},
        {"another device", {kImage.path, kImage.length, FileIdentity{7, 131}}, std::nullopt},
        {"grown", {kImage.path, 409728, kImage.identity}, std::nullopt},
        {"identity no longer known", {kImage.path, kImage.length, std::nullopt}, std::nullopt},
        {"another path", {"/disks/other.img", kImage.length, kImage.identity}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RecallFormat(memory.env, memory.files, c.image), c.recalled) << c.name;
}

// The replacing line goes to the end, after the line for the other path, and the line for the old
// key is gone. The heading line stays first.
TEST(FormatMemory, ALaterChoiceForThePathReplacesTheEarlierOne) {
    Memory memory;
    const ImageKey other{"/disks/other.img", 256256, std::nullopt};
    ASSERT_TRUE(RememberFormat(memory.env, memory.files, kImage, kOsborne4));
    ASSERT_TRUE(RememberFormat(memory.env, memory.files, other, kKaypro));
    // The same path again, now another file: the old line goes.
    const ImageKey replaced{kImage.path, kImage.length, FileIdentity{2049, 500}};
    ASSERT_TRUE(RememberFormat(memory.env, memory.files, replaced, kKaypro));
    EXPECT_EQ(memory.Text(), "# Morvane: the disk format chosen for each image file\n" +
                                 MemoryLine({other, kKaypro}) + "\n" + MemoryLine({replaced, kKaypro}) + "\n");
    EXPECT_EQ(RecallFormat(memory.env, memory.files, kImage), std::nullopt);
    EXPECT_EQ(RecallFormat(memory.env, memory.files, replaced), kKaypro);
}

// The damaged store holds non-text bytes, a line with too few fields and a final lone backslash
// with no newline after it.
TEST(FormatMemory, ADamagedMemoryLosesNothingAndBreaksNothing) {
    Memory memory;
    std::filesystem::create_directories(memory.config.Path("morvane"));
    const std::string damaged = std::string("\xff\xfe garbage\t\t\x01\n") + "half\tline\n" +
                                MemoryLine({kImage, kOsborne4}) + "\n" + "\\";
    memory.config.Write("morvane/formats-chosen", damaged);
    // The one good line is still found among the damaged ones.
    EXPECT_EQ(RecallFormat(memory.env, memory.files, kImage), kOsborne4);
    const ImageKey other{"/disks/other.img", 256256, std::nullopt};
    // Remembering rewrites the store: every unreadable line is kept in its place, the lone
    // backslash gains a newline, and the new line is appended.
    ASSERT_TRUE(RememberFormat(memory.env, memory.files, other, kKaypro));
    // The lines it cannot read stay for whoever wrote them.
    EXPECT_EQ(memory.Text(), "# Morvane: the disk format chosen for each image file\n" +
                                 std::string("\xff\xfe garbage\t\t\x01\n") + "half\tline\n" +
                                 MemoryLine({kImage, kOsborne4}) + "\n\\\n" + MemoryLine({other, kKaypro}) + "\n");
}

// A folder at the store's path can be neither read nor replaced: recall gives nothing, remember
// reports failure, and the folder is left alone.
TEST(FormatMemory, AMemoryThatCannotBeReadIsNeitherUsedNorReplaced) {
    Memory memory;
    // A folder where the file should be: it cannot be read as lines, nor replaced.
    std::filesystem::create_directories(memory.config.Path("morvane/formats-chosen"));
    EXPECT_EQ(RecallFormat(memory.env, memory.files, kImage), std::nullopt);
    EXPECT_FALSE(RememberFormat(memory.env, memory.files, kImage, kOsborne4));
    EXPECT_TRUE(std::filesystem::is_directory(memory.config.Path("morvane/formats-chosen")));

    // With no variable to find a configuration folder, there is no store path, and both calls fail
    // without touching files.
    FakeEnvironment nowhere;  // no HOME, no XDG_CONFIG_HOME
    EXPECT_EQ(RecallFormat(nowhere, memory.files, kImage), std::nullopt);
    EXPECT_FALSE(RememberFormat(nowhere, memory.files, kImage, kOsborne4));
}

// The key's path is the lexically normalised absolute path, so "./" is removed. The length is the
// file's byte count.
TEST(FormatMemory, KeysAnImageByItsAbsolutePathLengthAndIdentity) {
    TempFolder folder;
    const std::string path = folder.Write("disk.img", std::string(1024, '\xe5'));
    LocalHostFiles files;
    const auto key = KeyOfImage(files, folder.Folder() + "./disk.img");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->path, std::filesystem::path(path).lexically_normal().string());
    EXPECT_EQ(key->length, 1024);
#ifndef _WIN32
    // File identity is checked only off Windows.
    EXPECT_TRUE(key->identity);
#endif
    // A file that does not exist yields no key.
    EXPECT_FALSE(KeyOfImage(files, folder.Path("missing.img")));
}

}  // namespace
}  // namespace morvane
