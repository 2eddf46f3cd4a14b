/*
 * Tests that changing a file's properties rewrites the user byte and bit 7 of T1, T2 and T3 in
 * every entry of the named file in one user area, and leaves the other entries alone. A refused
 * change must write no byte of the image. The fixture lays out a two-extent file, a neighbour and
 * a same-named file in user 2. Each parameter case gives the wanted properties, the outcome, the
 * prompts shown and the listing row expected afterwards. A last test reads a listed file's
 * properties back from its first entry's bits.
 */
#include "core/transfer/file_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/disk/listing_rows.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;
using testing::Shown;

// Bit 7 of a type byte, which carries the attribute flag for that byte.
constexpr std::uint8_t kHigh = 0x80;

// FOO.TXT of two extents in user 0 (byte 13 counted), BAR.TXT beside it,
// and FOO.TXT again in user 2.
struct FilesToChange : Bench {
    FilesToChange() : Bench(kDefaultType) {
        // Slots 0 to 3 in this order: the test reads BAR back from slot 1 and the user-2 FOO from
        // slot 3.
        Put(0, {foo0, EntryOf("BAR", "TXT", 0, 0, 8, {4}), foo1, EntryOf("FOO", "TXT", 2, 0, 8, {6})});
    }
    DirEntry foo0 = EntryOf("FOO", "TXT", 0, 0, 128, {2});
    DirEntry foo1 = testing::WithLastRecordBytes(EntryOf("FOO", "TXT", 0, 1, 3, {3}), 17);
};

// The entry with the user byte and bit 7 of T1, T2, T3 set as given.
DirEntry With(DirEntry e, const FileProperties& p) {
    e[0] = static_cast<std::uint8_t>(p.user);
    // Clearing bit 7 before setting it keeps the letter in the low seven bits; 'T' (0x54) with
    // read-only becomes 0xD4.
    e[9] = static_cast<std::uint8_t>((e[9] & ~kHigh) | (p.readOnly ? kHigh : 0));
    e[10] = static_cast<std::uint8_t>((e[10] & ~kHigh) | (p.system ? kHigh : 0));
    e[11] = static_cast<std::uint8_t>((e[11] & ~kHigh) | (p.archive ? kHigh : 0));
    return e;
}

struct PropertiesCase {
    const char* label;
    FileProperties wanted;
    Outcome::Kind outcome;
    std::vector<Shown> shown;
    std::string listedRow;  // FOO.TXT's row afterwards
};

class ChangeProperties : public ::testing::TestWithParam<PropertiesCase> {};

TEST_P(ChangeProperties, ChangesEveryExtentOrWritesNothing) {
    const PropertiesCase& c = GetParam();
    FilesToChange b;
    const Bytes before = b.Image().bytes();
    const DirEntry bar = b.Entry(1), foo2 = b.Entry(3);
    // Only user 0's FOO.TXT is named, so the user-2 copy in slot 3 must come out unchanged.
    EXPECT_EQ(ChangeFileProperties(b.state, "FOO.TXT", 0, c.wanted, b.state.implausibleWrites).kind, c.outcome);
    EXPECT_EQ(b.prompt.shown, c.shown);
    // Any outcome but Done must leave the image byte for byte as it was.
    if (c.outcome != Outcome::Done) {
        EXPECT_EQ(b.Image().bytes(), before);
        return;
    }
    EXPECT_EQ(b.Entries(0, 3), (std::vector<DirEntry>{With(b.foo0, c.wanted), bar, With(b.foo1, c.wanted), foo2}));
    const int row = b.RowOf("FOO.TXT");
    ASSERT_GE(row, 0);
    EXPECT_EQ(ImageListRows(b.state.disk, ListDirectory(b.state.disk, b.state.files), b.state.thousandsSeparator)[static_cast<std::size_t>(row)].text, c.listedRow);
}

// FOO.TXT's 131 records are the 128 of extent 0 and the 3 of extent 1, listed as 131 × 128 =
// 16,768 bytes; the flags column reads R, A, S in that order, so system alone shows --S.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeProperties,
    ::testing::Values(
        PropertiesCase{
            "ReadOnly", {true, false, false, 0}, Outcome::Done, {}, "FOO.TXT        131   (   16,768)  #0  R--"},
        PropertiesCase{
            "AllThree", {true, true, true, 0}, Outcome::Done, {}, "FOO.TXT        131   (   16,768)  #0  RAS"},
        PropertiesCase{"ToAnEmptyUserArea",
                       {false, true, false, 15},
                       Outcome::Done,
                       {},
                       "FOO.TXT        131   (   16,768)  #15 --S"},
        PropertiesCase{"IntoAUserAreaHoldingTheName",
                       {true, false, false, 2},
                       Outcome::Refused,
                       {{"message", "File 'FOO.TXT' already exists in user area 2", "Name Exists"}},
                       ""}),
    [](const ::testing::TestParamInfo<PropertiesCase>& info) { return std::string(info.param.label); });

TEST(ChangeProperties, PropertiesOfAListedFileAreItsFirstEntrysBits) {
    FilesToChange b;
    // BAR in slot 1 is rewritten with system and archive set, so its properties must read back as
    // exactly those bits.
    b.Put(1, {With(EntryOf("BAR", "TXT", 0, 0, 8, {4}), {false, true, true, 0})});
    const Listing listing = b.Listed();
    const ListedFile* bar = listing.FileNumbered(2);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(PropertiesOf(*bar), (FileProperties{false, true, true, 0}));
}

}  // namespace
}  // namespace morvane
