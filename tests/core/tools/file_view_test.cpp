/*
 * Tests how a file's bytes are shown. ReadsAsText chooses between text and hex. TextLines cuts
 * text at CR LF and stops at the first 0x1A. HexLines shows 16 bytes per line with an offset, the
 * hex values and the characters. ReadListedFile fetches a listed file's bytes from the bench image
 * by name and user area.
 */
#include "core/tools/file_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct ViewCase {
    const char* label;
    std::string bytes;
    bool text;
    std::vector<std::string> lines;  // TextLines, for a text
};

class FileView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(FileView, TextUpToTheEndOfFileElseHex) {
    const ViewCase& c = GetParam();
    EXPECT_EQ(ReadsAsText(B(c.bytes)), c.text);
    if (c.text) {
        // Lines are only compared for inputs judged to be text.
        EXPECT_EQ(TextLines(B(c.bytes)), c.lines);
    }
}

// Tab, form feed and bytes above 0x7F pass as text, but 0x7F does not. Bytes after the first 0x1A
// are not judged at all. A final CR LF adds no empty line, and an empty file is text with no
// lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileView,
    ::testing::Values(ViewCase{"CrLfLines", "ONE\r\nTWO\r\n\x1a\x1a", true, {"ONE", "TWO"}},
                      ViewCase{"LastLineWithoutEnd", "A\r\n\tB\fC", true, {"A", "\tB\fC"}},
                      ViewCase{"EmptyLineKept", "A\r\n\r\nB\r\n", true, {"A", "", "B"}},
                      ViewCase{"ControlBytesAfterTheEndOfFile", std::string("HI\r\n\x1a\0\x01\x02", 8), true, {"HI"}},
                      ViewCase{"Cp437Characters", "caf\x82\r\n", true, {"caf\x82"}}, ViewCase{"Empty", "", true, {}},
                      ViewCase{"ProgramBytes", std::string("\xc3\x00\x01\x1a", 4), false, {}},
                      ViewCase{"Delete", "A\x7f", false, {}}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.label); });

TEST(FileView, HexLinesShowOffsetBytesAndCharacters) {
    const Bytes bytes = B(std::string("Hello, CP/M!\r\n\x1a\0AB", 18));
    // Unprintable bytes show as '.' in the character column. The short last line is padded so its
    // characters line up with the row above.
    EXPECT_EQ(HexLines(bytes),
              (std::vector<std::string>{"000000  48 65 6C 6C 6F 2C 20 43 50 2F 4D 21 0D 0A 1A 00  Hello, CP/M!....",
                                        "000010  41 42                                            AB"}));
}

// The bytes come from the file's own user area, up to the exact length byte 13 gives.
TEST(FileView, ReadListedFileGivesTheExactBytesOfThatUserArea) {
    Bench b(kDefaultType);
    const Bytes data = testing::Pattern(2048);
    b.Fill(2, data);
    b.Fill(4, testing::Pattern(1024, 7));
    // User 1's entry holds 16 records in blocks 2 and 3, with 5 bytes used in its last record. A
    // same-named user 0 entry in block 4 holds other bytes and must not be read.
    b.Put(0, {testing::WithLastRecordBytes(EntryOf("DATA", "BIN", 1, 0, 16, {2, 3}), 5),
              EntryOf("DATA", "BIN", 0, 0, 8, {4})});
    const FileContents contents = ReadListedFile(b.state, "DATA.BIN", 1, b.state.implausibleWrites);
    EXPECT_TRUE(contents.outcome.done());
    // 15 whole records plus 5 bytes gives 1,925 bytes from the start of block 2.
    EXPECT_EQ(contents.bytes, Bytes(data.begin(), data.begin() + 15 * 128 + 5));
    // A name not in the listing gives a Failed outcome.
    EXPECT_EQ(ReadListedFile(b.state, "GONE.BIN", 0, b.state.implausibleWrites).outcome.kind, Outcome::Failed);
}

}  // namespace
}  // namespace morvane
