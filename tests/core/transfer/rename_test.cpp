#include "core/transfer/rename.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/transfer/file_properties.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;
using testing::Shown;

constexpr std::uint8_t kHigh = 0x80;

// FOO.TXT of two extents, with f1' and read-only and system (bit 7 of F1, T1 and T2), beside BAR.TXT in the same user
// area and BAZ.COM and FOO.TXT in user 1.
struct FilesToChange : Bench {
    FilesToChange() : Bench(kDefaultType) {
        Put(0, {foo0, EntryOf("BAR", "TXT", 0, 0, 8, {4}), foo1, EntryOf("BAZ", "COM", 1, 0, 8, {5}),
                EntryOf("FOO", "TXT", 1, 0, 8, {6})});
    }
    static DirEntry Marked(DirEntry e) {
        e[1] |= kHigh;  // f1', as cpmchattr sets it: the name is still FOO.TXT
        e[9] |= kHigh;
        e[10] |= kHigh;
        return e;
    }
    // The entry with the name and type bytes of `name`, bit 7 of each kept.
    static DirEntry Named(DirEntry e, const std::string& field11) {
        for (std::size_t k = 0; k < 11; ++k)
            e[1 + k] = static_cast<std::uint8_t>((e[1 + k] & kHigh) | static_cast<std::uint8_t>(field11[k]));
        return e;
    }
    const DirEntry foo0 = Marked(EntryOf("FOO", "TXT", 0, 0, 128, {2}));
    const DirEntry foo1 = testing::WithLastRecordBytes(Marked(EntryOf("FOO", "TXT", 0, 1, 3, {3})), 17);
};

struct RenameCase {
    const char* label;
    std::string name;
    int user;
    std::string newName;
    Outcome::Kind outcome;
    std::vector<Shown> shown;
    std::string field11;  // FOO.TXT's name bytes afterwards (bit 7 aside); "" when nothing changes
};

class RenameFile : public ::testing::TestWithParam<RenameCase> {};

TEST_P(RenameFile, RenamesEveryExtentOrWritesNothing) {
    const RenameCase& c = GetParam();
    FilesToChange b;
    const Bytes before = b.Image().bytes();
    EXPECT_EQ(RenameImageFile(b.state, c.name, c.user, c.newName, b.state.implausibleWrites).kind, c.outcome);
    EXPECT_EQ(b.prompt.shown, c.shown);
    if (c.field11.empty()) {
        EXPECT_EQ(b.Image().bytes(), before);
        return;
    }
    // Only the name bytes of the file's own extents change; attributes, extents, byte 13 and the
    // other files stay.
    EXPECT_EQ(b.Entry(0), FilesToChange::Named(b.foo0, c.field11));
    EXPECT_EQ(b.Entry(2), FilesToChange::Named(b.foo1, c.field11));
    EXPECT_EQ(b.Entry(1), EntryOf("BAR", "TXT", 0, 0, 8, {4}));
    EXPECT_EQ(b.Entry(3), EntryOf("BAZ", "COM", 1, 0, 8, {5}));
    EXPECT_EQ(b.Entry(4), EntryOf("FOO", "TXT", 1, 0, 8, {6}));
}

const Shown kNameError{"message", "Filename must be 8.3 format", "Name Error"};
const Shown kIllegal{"message", "Illegal Character in File Name", "Name Error"};

INSTANTIATE_TEST_SUITE_P(
    Cases, RenameFile,
    ::testing::Values(
        RenameCase{"LowerCaseNameIsUpperCased", "FOO.TXT", 0, "new.doc", Outcome::Done, {}, "NEW     DOC"},
        RenameCase{"NameWithoutType", "FOO.TXT", 0, "README", Outcome::Done, {}, "README     "},
        RenameCase{"NameOfAFileInAnotherUserArea", "FOO.TXT", 0, "BAZ.COM", Outcome::Done, {}, "BAZ     COM"},
        RenameCase{"ItsOwnNameInAnotherCase", "FOO.TXT", 0, "Foo.Txt", Outcome::Done, {}, "FOO     TXT"},
        RenameCase{"NameStandingInTheUserArea",
                   "FOO.TXT",
                   0,
                   "bar.txt",
                   Outcome::Refused,
                   {{"message", "File 'BAR.TXT' already exists in user area 0", "Name Exists"}},
                   ""},
        RenameCase{"NameLongerThan8", "FOO.TXT", 0, "LONGERNAME.TXT", Outcome::Refused, {kNameError}, ""},
        RenameCase{"TypeLongerThan3", "FOO.TXT", 0, "FOO.TEXT", Outcome::Refused, {kNameError}, ""},
        RenameCase{"WildcardCharacter", "FOO.TXT", 0, "F*.TXT", Outcome::Refused, {kIllegal}, ""},
        RenameCase{"BlankInside", "FOO.TXT", 0, "A B.TXT", Outcome::Refused, {kIllegal}, ""}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.label); });

TEST(RenameFile, RefusedOnAReadOnlyImageBeforeTheName) {
    FilesToChange b;
    b.state.disk.imageFile = std::make_unique<MemoryRecordFile>(b.Image().bytes(), true);
    const Bytes before = b.Image().bytes();
    EXPECT_EQ(RenameImageFile(b.state, "FOO.TXT", 0, "NEW.TXT", b.state.implausibleWrites).kind, Outcome::Refused);
    EXPECT_EQ(b.Image().bytes(), before);
    ASSERT_EQ(b.prompt.shown.size(), 1u);
    EXPECT_EQ(b.prompt.shown[0].title, "Read Only");
}

// The window asks for the name: an empty answer renames nothing, a name renames the file and lists again.
TEST(RenameFile, AsksForTheNewName) {
    FilesToChange b;
    const Bytes before = b.Image().bytes();
    b.prompt.Answer("");
    EXPECT_EQ(AskAndRenameImageFile(b.state, "BAR.TXT", 0, b.state.implausibleWrites).kind, Outcome::Refused);
    EXPECT_EQ(b.Image().bytes(), before);
    b.prompt.Answer(" notes.doc ");
    EXPECT_TRUE(AskAndRenameImageFile(b.state, "BAR.TXT", 0, b.state.implausibleWrites).done());
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"input", "New name for 'BAR.TXT'", "Rename"},
                                                  {"input", "New name for 'BAR.TXT'", "Rename"}}));
    EXPECT_EQ(b.Entry(1), EntryOf("NOTES", "DOC", 0, 0, 8, {4}));
    EXPECT_EQ(testing::ListedNames(b.state.disk),
              (std::vector<std::string>{"FOO.TXT", "NOTES.DOC", "BAZ.COM", "FOO.TXT"}));
}

}  // namespace
}  // namespace morvane
