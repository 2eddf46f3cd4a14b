/*
 * Tests the two text-mode conversions. HostTextPieces pulls a CP/M file one piece at a time from a
 * callback and yields host text: it stops at the first 0x1A and turns CR LF into LF, even when the
 * pair is split between pieces. CpmTextFromHost does the reverse on a whole buffer: each LF
 * becomes CR LF and one 0x1A is appended.
 */
#include "core/transfer/text_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

// Copies the string's characters unchanged into Bytes, so escapes such as \x1a stay single bytes.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The pieces given one after another through HostTextPieces, collected.
std::string HostTextOf(const std::vector<std::string>& pieces) {
    // held owns the piece bytes for the whole function, because the spans handed out point into
    // it.
    std::size_t next = 0;
    std::vector<Bytes> held;
    for (const std::string& p : pieces) held.push_back(B(p));
    // The callback returns each held piece once, in order, then an empty span, which marks the end
    // of the input.
    const NextPiece text = HostTextPieces([&]() -> std::span<const std::uint8_t> {
        if (next >= held.size()) return {};
        return held[next++];
    });
    std::string out;
    // Reads until the converter returns an empty piece.
    for (auto piece = text(); !piece.empty(); piece = text()) out.append(piece.begin(), piece.end());
    return out;
}

struct FromCpmCase {
    const char* label;
    std::vector<std::string> pieces;  // the CP/M file, as read a run of blocks at a time
    std::string host;
};

class HostTextFromCpmFile : public ::testing::TestWithParam<FromCpmCase> {};

TEST_P(HostTextFromCpmFile, StopsAtTheFirstEndOfFileAndDropsTheCrOfCrLf) {
    EXPECT_EQ(HostTextOf(GetParam().pieces), GetParam().host);
}

// In CrLfSplitBetweenPieces, the CR ending "a\r" waits for the next piece; that piece starts with
// LF, so the pair becomes "\n". The CR before "x" is kept. A CR as the last byte of all input also
// stays, as LastByteACr shows.
INSTANTIATE_TEST_SUITE_P(Cases, HostTextFromCpmFile,
                         ::testing::Values(FromCpmCase{"LinesEndedByCrLf", {"a\r\nbc\r\n\x1a\x1a\x1a"}, "a\nbc\n"},
                                           FromCpmCase{"LoneCrAndLoneLfStay", {"p\r\nq\rr\n\x1a"}, "p\nq\rr\n"},
                                           FromCpmCase{"CrLfSplitBetweenPieces", {"a\r", "\nb\r", "x\x1a"}, "a\nb\rx"},
                                           FromCpmCase{"NothingAfterTheFirstEndOfFile",
                                                       {"ab\x1a"
                                                        "cd",
                                                        "ef\r\n"},
                                                       "ab"},
                                           FromCpmCase{"NoEndOfFileWithinTheLength", {"ab\r\ncd"}, "ab\ncd"},
                                           FromCpmCase{"LastByteACr", {"ab\r"}, "ab\r"},
                                           FromCpmCase{"EndOfFileAlone", {"\x1a"}, ""},
                                           FromCpmCase{"EndOfFileFirst",
                                                       {"\x1a"
                                                        "abc"},
                                                       ""}),
                         [](const ::testing::TestParamInfo<FromCpmCase>& info) {
                             return std::string(info.param.label);
                         });

struct ToCpmCase {
    const char* label;
    std::string host, cpm;
};

class CpmTextFromHostFile : public ::testing::TestWithParam<ToCpmCase> {};

// "a\nc" becomes "a\r\nc\x1a": the one LF gains a CR, and the end-of-file byte is added even
// without a final newline, so 3 bytes become 5.
TEST_P(CpmTextFromHostFile, EveryLfBecomesCrLfAndAnEndOfFileFollows) {
    EXPECT_EQ(CpmTextFromHost(B(GetParam().host)), B(GetParam().cpm));
}

// As cpmtools' text mode writes them: a CR LF already there gets a second CR.
INSTANTIATE_TEST_SUITE_P(Cases, CpmTextFromHostFile,
                         ::testing::Values(ToCpmCase{"Lines", "a\nb\n", "a\r\nb\r\n\x1a"},
                                           ToCpmCase{"NoNewlineAtTheEnd", "a\nc", "a\r\nc\x1a"},
                                           ToCpmCase{"CrLfAlready", "b\r\n", "b\r\r\n\x1a"},
                                           ToCpmCase{"Empty", "", "\x1a"}),
                         [](const ::testing::TestParamInfo<ToCpmCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace morvane
