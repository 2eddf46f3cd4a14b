/*
 * Checks how catalogue entry lines decode into disk types and how the catalogue file is found,
 * read and appended to. Lines are decoded directly, through CatalogueOf or DecodeEntryLine, to pin
 * down each field's byte order, width and sign, the allocation map walk and its problems, and
 * lookups by image size. RecordingFiles answers existence checks from a set, which exposes the
 * order FindCatalogue searches in. FolderFixture points the session's host folder at a temporary
 * folder, so ReadCatalogue and AppendDiskType work on real files. Each test builds its own rig, so
 * no state passes between tests.
 */
#include "core/catalogue/catalogue_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/platform/host_path.h"
#include "core/session.h"
#include "support/fake_environment.h"
#include "support/row_name.h"
#include "support/scripted_prompt.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"

namespace morvane {
namespace {

using testing::FakeEnvironment;
using testing::ScriptedPrompt;
using testing::Shown;
using testing::TempFolder;

// Real files, but FileExists answers from a set and records every path asked about.
class RecordingFiles : public LocalHostFiles {
public:
    // Records each path in the order asked and answers true only for those in existing; asked is
    // mutable because the override must stay const.
    bool FileExists(const std::string& path) const override {
        asked.push_back(path);
        return existing.count(path) != 0;
    }
    mutable std::vector<std::string> asked;
    std::set<std::string> existing;
};

// The catalogue as ReadCatalogue would hold it after reading these lines.
Catalogue CatalogueOf(const std::vector<std::string>& lines) {
    Catalogue catalogue;
    // Decodes every given line as an entry, comments and blank lines included.
    for (const auto& line : lines) catalogue.types.push_back(DecodeEntryLine(line));
    return catalogue;
}

TEST(Catalogue, AllocNibbleBitsAndDirBitmap) {
    const struct {
        char c;
        int bits;
    } digits[] = {
        {'F', 4},  {'f', 4}, {'E', 3}, {'e', 3}, {'C', 2}, {'c', 2}, {'8', 1},
        {'0', -1}, {'1', 0}, {'9', 0}, {'A', 0}, {'x', 0}, {' ', 0}, {'\0', 0},
    };
    // A digit counts the leading 1 bits of its four: F (1111) gives 4, C (1100) gives 2, 8 gives
    // 1. '0' gives -1. A digit with a 1 after a 0 (1, 9, A) and any non-hex character give 0.
    for (const auto& d : digits) EXPECT_EQ(LeadingBitsOfHexDigit(static_cast<unsigned char>(d.c)), d.bits) << d.c;
    EXPECT_EQ(LeadingBitsOfHexDigit(0xFF), 0);

    const struct {
        int n;
        std::uint16_t bitmap;
    } counts[] = {
        {-1, 0}, {0, 0}, {1, 0x8000}, {2, 0xC000}, {5, 0xF800}, {8, 0xFF00}, {15, 0xFFFE}, {16, 0xFFFF}, {40, 0xFFFF},
    };
    // Sets the n highest of 16 bits, so 5 gives 0xF800. A count below 1 gives 0, and one above 16
    // is held at 0xFFFF.
    for (const auto& c : counts) EXPECT_EQ(DirBitmap(c.n), c.bitmap) << c.n;
}

// The 8000/0080 rows: bytes "80 00" read 0x0080, bytes "00 80" read 0x8000.
const std::vector<std::string> kFieldLines = {
    "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD",  // the designer's default type
    "00000080 8000FFFFFF80008000FFFF80008000 = bytes 80 00", "00E90300 008000000000800080FF0000800080 = bytes 00 80",
    "0a0b0c0d 1g00f0e0d0fF01c0",  // lower case, a bad digit, a short line
};

struct Fields {
    std::string name;
    int type;  // its entry in kFieldLines, from 1
    std::int32_t size, spt, bsh, blm, exm, dsm, drm, cks, off;
    std::string description;
};

class DecodedFields : public ::testing::TestWithParam<Fields> {};

TEST_P(DecodedFields, EachWithItsWidthAndSign) {
    const Catalogue catalogue = CatalogueOf(kFieldLines);
    // All four lines become entries, including the short malformed one.
    ASSERT_EQ(catalogue.Count(), 4);
    const Fields& e = GetParam();
    const DiskType& type = catalogue.Type(e.type);
    EXPECT_EQ(type.imageSize, e.size);
    EXPECT_EQ(type.SPT, e.spt);
    EXPECT_EQ(type.BSH, e.bsh);
    EXPECT_EQ(type.BLM, e.blm);
    EXPECT_EQ(type.EXM, e.exm);
    EXPECT_EQ(type.DSM, e.dsm);
    EXPECT_EQ(type.DRM, e.drm);
    EXPECT_EQ(type.CKS, e.cks);
    EXPECT_EQ(type.OFF, e.off);
    EXPECT_EQ(type.description, e.description);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, DecodedFields,
    ::testing::Values(Fields{"DesignDefault", 1, 256256, 26, 3, 7, 0, 242, 63, 16, 2, "8\" SSSD"},
                      Fields{"HighByteSet", 2, INT32_MIN, 128, 255, 255, 255, 128, 128, 128, 128, "bytes 80 00"},
                      Fields{"LowByteSet", 3, 256256, -32768, 0, 0, 0, 32768, 32768, 32768, -32768, "bytes 00 80"},
                      Fields{"LowerCaseBadDigitShortLine", 4, 0x0d0c0b0a, 1, 0xf0, 0xe0, 0xd0, 0x1fF, 0, 0, 0, ""}),
    testing::NameOfRow{});

TEST(Catalogue, ShortLinesGiveZerosNotShiftedDigits) {
    // Each line ends inside a field: the part present must not slide into the field's high digits.
    const Catalogue catalogue = CatalogueOf({
        "00E9",                                       // size cut after its two low bytes
        "00E90300 1A00030700F2003F00C0001",           // CKS cut inside its first byte
        "00E90300 1A00030700F2003F00C000100002",      // OFF cut inside its high byte
        "00E90300 1A00030700F2003F00C00010000200 =",  // complete numbers, no description
    });
    EXPECT_EQ(catalogue.Type(1).imageSize, 0);
    EXPECT_EQ(catalogue.Type(2).CKS, 0);
    EXPECT_EQ(catalogue.Type(3).OFF, 0);
    // The CKS field before the cut OFF is whole and still reads 16.
    EXPECT_EQ(catalogue.Type(3).CKS, 16);
    // With every field whole, a trailing "=" alone leaves the description empty.
    EXPECT_EQ(catalogue.Type(4).OFF, 2);
    EXPECT_EQ(catalogue.Type(4).description, "");
}

struct AllocationCase {
    std::string name;
    std::string al;
    int blocks;
    int messages;
};

class DirBlocks : public ::testing::TestWithParam<AllocationCase> {};

TEST_P(DirBlocks, WalkTheBitmapAndBadDigitsAreProblems) {
    const AllocationCase& c = GetParam();
    // The fixed prefix covers size through DRM, so c.al starts at the allocation field; 7 is the
    // line number each problem carries.
    const DiskType type = DecodeEntryLine("00E90300 1A00030700F2003F00" + c.al, 7);
    // Counts leading 1 bits across the digits: "ffe0" gives 4+4+3 = 11, and "F0F0" gives 4, with
    // the later F not counted. A gap inside a digit, as in "1000", and a non-hex digit each add
    // one problem, so "1X00" has two.
    EXPECT_EQ(type.dirBlocks, c.blocks);
    EXPECT_EQ(type.directoryProblems,
              std::vector<CatalogueProblem>(static_cast<std::size_t>(c.messages),
                                            {7, "Invalid HEX code in Directory Allocation Block", "Error"}));
    // Told only when the caller tells them: once per bad digit.
    ScriptedPrompt prompt;
    // Decoding alone shows nothing; TellProblems shows one error message per recorded problem.
    TellProblems(type.directoryProblems, prompt);
    ASSERT_EQ(prompt.shown.size(), static_cast<std::size_t>(c.messages));
    for (const auto& s : prompt.shown)
        EXPECT_EQ(s, (Shown{"message", "Invalid HEX code in Directory Allocation Block", "Error"}));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DirBlocks,
                         ::testing::Values(AllocationCase{"C000", "C000", 2, 0}, AllocationCase{"F000", "F000", 4, 0},
                                           AllocationCase{"FF00", "FF00", 8, 0}, AllocationCase{"FFFF", "FFFF", 16, 0},
                                           AllocationCase{"F800", "F800", 5, 0}, AllocationCase{"F0F0", "F0F0", 4, 0},
                                           AllocationCase{"NoBlocks", "0000", 0, 0},
                                           AllocationCase{"LowerCase", "ffe0", 11, 0},
                                           AllocationCase{"GapAfterNoBlock", "1000", 0, 1},
                                           AllocationCase{"GapAfterSixBlocks", "FAC0", 6, 1},
                                           AllocationCase{"GapAndBadDigit", "1X00", 0, 2},
                                           // Short lines: missing digits end the walk like a "0".
                                           AllocationCase{"TwoDigits", "FF", 8, 0},
                                           AllocationCase{"OneDigit", "F", 4, 0}, AllocationCase{"NoDigits", "", 0, 0}),
                         testing::NameOfRow{});

TEST(Catalogue, IndicesOutsideTheCatalogueGiveNothing) {
    const Catalogue empty;
    const Catalogue one = CatalogueOf({"00E90300 1A00030700F2003F00C00010000200 = x"});
    for (const Catalogue* c : {&empty, &one}) {
        // Any index outside 1..Count, including 0 and negatives, returns a type of zeros with no
        // description and no problems.
        for (int i : {-1, 0, 2, 64}) {
            EXPECT_EQ(c->Type(i).imageSize, 0);
            EXPECT_EQ(c->Type(i).SPT, 0);
            EXPECT_EQ(c->Type(i).OFF, 0);
            EXPECT_EQ(c->Type(i).dirBlocks, 0);
            EXPECT_EQ(c->Type(i).description, "");
            EXPECT_TRUE(c->Type(i).directoryProblems.empty());
        }
    }
    // 0 is the index meaning no match, even on an empty catalogue.
    EXPECT_EQ(FindTypeBySize(empty, 0), 0);
}

TEST(Catalogue, DuplicateSizesOpeningTakesTheLastListTheFirst) {
    const Catalogue catalogue = CatalogueOf({
        "00E90300 1A00030700F2003F00C00010000200 = first",
        "00200300 2800030700C2003F00F00010000100 = other",
        "00E90300 1A00040F00F2003F00C00010000200 = second",
    });
    // Sizes come from the first field: 00E90300 is 256256 and 00200300 is 204800. Opening takes
    // the last entry of a size, listing takes the first, and 0 means none.
    EXPECT_EQ(FindTypeBySize(catalogue, 256256), 3);
    EXPECT_EQ(FindFirstTypeBySize(catalogue, 256256), 1);
    EXPECT_EQ(FindTypeBySize(catalogue, 204800), 2);
    EXPECT_EQ(FindFirstTypeBySize(catalogue, 204800), 2);
    EXPECT_EQ(FindTypeBySize(catalogue, 256257), 0);
    EXPECT_EQ(FindFirstTypeBySize(catalogue, 256257), 0);
    // A host file beyond 32 bits must not match the entry its low 32 bits equal.
    EXPECT_EQ(FindTypeBySize(catalogue, (std::int64_t{1} << 32) + 256256), 0);
    EXPECT_EQ(FindFirstTypeBySize(catalogue, (std::int64_t{1} << 32) + 256256), 0);
}

struct SearchFixture : public morvane::testing::SessionRig<RecordingFiles> {};

TEST(Catalogue, SearchOrderHostProgramDataPathThenBareName) {
    SearchFixture f;
    f.state.hostFolder = "/host/";
    f.env.programFolder = "/prog";
    f.env.dataFolder = "/usr/share/morvane";
    // PATH has spaces around its first entry and an empty entry between the two separators.
    f.env.variables[kPathVariable] = std::string(" /p1 ") + kPathListSeparator + kPathListSeparator + "/p2/";
    FindCatalogue(f.state);
    // Searched in this order: host folder, program folder, data folder, then each PATH entry. Each
    // entry is trimmed, a trailing slash is not doubled, and the empty entry becomes the root.
    // When no place has the file, the bare name is kept as the path.
    const std::vector<std::string> expected = {
        "/host/CPMDisks.txt", "/prog/CPMDisks.txt", "/usr/share/morvane/CPMDisks.txt",
        "/p1/CPMDisks.txt",   "/CPMDisks.txt",      "/p2/CPMDisks.txt",
    };
    EXPECT_EQ(f.files.asked, expected);
    EXPECT_EQ(f.state.catalogue.path, "CPMDisks.txt");

    // No data folder is skipped; an empty variable tries the root folder once.
    f.files.asked.clear();
    f.env.dataFolder.clear();
    f.env.variables.clear();
    FindCatalogue(f.state);
    EXPECT_EQ(f.files.asked, (std::vector<std::string>{"/host/CPMDisks.txt", "/prog/CPMDisks.txt", "/CPMDisks.txt"}));

    // The first place that has the file wins and ends the search.
    f.files.asked.clear();
    f.files.existing = {"/prog/CPMDisks.txt", "/CPMDisks.txt"};
    FindCatalogue(f.state);
    EXPECT_EQ(f.files.asked.size(), 2u);
    EXPECT_EQ(f.state.catalogue.path, "/prog/CPMDisks.txt");
}

struct FolderFixture : public morvane::testing::SessionRig<> {
    TempFolder host;
    // Each fixture gets its own temporary host folder, which is the first place FindCatalogue
    // looks.
    FolderFixture() { state.hostFolder = host.Folder(); }
};

struct LineEnd {
    std::string name;
    std::string end;
};

class EntryLinesEnded : public ::testing::TestWithParam<LineEnd> {};

TEST_P(EntryLinesEnded, AreRead) {
    const std::vector<std::string> lines = {
        "; comment",
        "# heading",
        " 00E90300 1A00030700F2003F00C00010000200 = led by a blank",
        "",
        "Size list",
        "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD",
        "9",
        "00200300 2800030700C2003F00F00010000100 = Kaypro II",
    };
    FolderFixture f;
    std::string text;
    // Every line, the last included, ends with the row's line end.
    for (const auto& line : lines) text += line + GetParam().end;
    f.host.Write("CPMDisks.txt", text);
    ReadCatalogue(f.state);
    EXPECT_EQ(f.state.catalogue.path, f.host.Path("CPMDisks.txt"));
    // The comment, heading, blank line, the line led by a space and "Size list" are skipped; only
    // the three lines here that start with a digit become entries.
    ASSERT_EQ(f.state.catalogue.Count(), 3);
    EXPECT_EQ(f.state.catalogue.Type(1), DecodeEntryLine(lines[5], 6));
    EXPECT_EQ(f.state.catalogue.Type(1).description, "8\" SSSD");
    EXPECT_EQ(f.state.catalogue.Type(1).dirBlocks, 2);
    // A lone digit is an entry of zeros.
    EXPECT_EQ(f.state.catalogue.Type(2), (DiskType{.line = 7}));
    EXPECT_EQ(f.state.catalogue.Type(3).imageSize, 204800);
    EXPECT_EQ(f.state.catalogue.Type(3).description, "Kaypro II");
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EntryLinesEnded, ::testing::Values(LineEnd{"CrLf", "\r\n"}, LineEnd{"Lf", "\n"}),
                         testing::NameOfRow{});

TEST(Catalogue, ReadingTellsNothingAndProblemsKeepTheirLineNumber) {
    FolderFixture f;
    f.host.Write("CPMDisks.txt",
                 "; types\r\n"
                 "00E90300 1A00030700F2003F00C00010000200 = good\r\n"
                 "00200300 2800030700C2003F00F1X010000100 = two bad digits\r\n");
    ReadCatalogue(f.state);
    ASSERT_EQ(f.state.catalogue.Count(), 2);
    EXPECT_TRUE(f.prompt.shown.empty());
    const DiskType& bad = f.state.catalogue.Type(2);
    EXPECT_EQ(bad.line, 3);
    EXPECT_EQ(bad.dirBlocks, 4);
    EXPECT_EQ(bad.directoryProblems,
              std::vector<CatalogueProblem>(2, {3, "Invalid HEX code in Directory Allocation Block", "Error"}));
}

TEST(Catalogue, AByteOrderMarkDoesNotHideTheFirstEntry) {
    FolderFixture f;
    f.host.Write("CPMDisks.txt",
                 "\xEF\xBB\xBF"
                 "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD\r\n");
    // The three bytes before the first entry are passed over, so its size still decodes whole.
    ReadCatalogue(f.state);
    ASSERT_EQ(f.state.catalogue.Count(), 1);
    EXPECT_EQ(f.state.catalogue.Type(1).imageSize, 256256);
}

TEST(Catalogue, KeepsEveryEntryBeyondSixtyThree) {
    FolderFixture f;
    std::string text;
    for (int i = 1; i <= 70; ++i)
        text += "00E90300 1A00030700F2003F00C00010000200 = type " + std::to_string(i) + "\r\n";
    f.host.Write("CPMDisks.txt", text);
    ReadCatalogue(f.state);
    // No limit applies at 63 entries, and the last of seventy same-size types is the one an image
    // of that size opens as.
    ASSERT_EQ(f.state.catalogue.Count(), 70);
    EXPECT_EQ(f.state.catalogue.Type(70).description, "type 70");
    EXPECT_EQ(FindTypeBySize(f.state.catalogue, 256256), 70);
}

TEST(Catalogue, WithoutAFileTheCatalogueKeepsWhatItHeld) {
    FolderFixture f;
    // With an empty current folder, a search that finds nothing leaves only the bare name as the
    // path.
    const testing::InEmptyCurrentFolder current;
    f.host.Write("CPMDisks.txt", "00E90300 1A00030700F2003F00C00010000200 = here\r\n");
    ReadCatalogue(f.state);
    ASSERT_EQ(f.state.catalogue.Count(), 1);

    TempFolder elsewhere;  // the user moves to a folder without a catalogue
    f.state.hostFolder = elsewhere.Folder();
    ReadCatalogue(f.state);
    // The path falls back to the bare name, while the types read earlier stay.
    EXPECT_EQ(f.state.catalogue.path, "CPMDisks.txt");
    EXPECT_EQ(f.state.catalogue.Type(1).description, "here");

    // A catalogue in the newly selected folder takes over at the next read.
    elsewhere.Write("CPMDisks.txt", "; none yet\r\n");
    ReadCatalogue(f.state);
    // A file holding only a comment replaces the old list with an empty one.
    EXPECT_EQ(f.state.catalogue.Count(), 0);
}

TEST(Catalogue, AppendWritesTheEntryLayoutAndReadsBack) {
    FolderFixture f;
    f.state.catalogue.path = f.host.Path("CPMDisks.txt");  // not there yet: created
    // Spaces in the code are dropped, and the line is written as the code, " = ", the description
    // and CRLF; the file is created on the first append.
    ASSERT_TRUE(AppendDiskType(f.state, "00E90300 1A00 03 07 00 F200 3F00 C000 1000 0200", "8\" SSSD"));
    // An empty description still writes " = ".
    ASSERT_TRUE(AppendDiskType(f.state, "00200300 2800 03 07 00 C200 3F00 F000 1000 0100", ""));
    const std::string written(reinterpret_cast<const char*>(f.host.Read("CPMDisks.txt").data()),
                              f.host.Read("CPMDisks.txt").size());
    EXPECT_EQ(written,
              "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD\r\n"
              "00200300 2800030700C2003F00F00010000100 = \r\n");

    ReadCatalogue(f.state);
    ASSERT_EQ(f.state.catalogue.Count(), 2);
    const Catalogue& c = f.state.catalogue;
    EXPECT_EQ(c.Type(1).imageSize, 256256);
    EXPECT_EQ(c.Type(1).SPT, 26);
    EXPECT_EQ(c.Type(1).DSM, 242);
    EXPECT_EQ(c.Type(1).dirBlocks, 2);
    EXPECT_EQ(c.Type(1).CKS, 16);
    EXPECT_EQ(c.Type(1).OFF, 2);
    EXPECT_EQ(c.Type(1).description, "8\" SSSD");
    // The second entry's map F000 counts 4 blocks.
    EXPECT_EQ(c.Type(2).dirBlocks, 4);
    EXPECT_TRUE(c.Type(1).directoryProblems.empty());
}

TEST(Catalogue, AppendWithoutACatalogueSearchesThenCreatesInTheCurrentFolder) {
    FolderFixture f;
    testing::InEmptyCurrentFolder current;
    // With no catalogue path set and none found, the entry goes to a file created under the bare
    // name in the current folder.
    const Status status = AppendDiskType(f.state, "00E90300 1A00030700F2003F00C00010000200", "new");
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(f.state.catalogue.path, "CPMDisks.txt");
    EXPECT_EQ(current.folder.Read("CPMDisks.txt").size(),
              std::string("00E90300 1A00030700F2003F00C00010000200 = new\r\n").size());

    // An empty name runs the search first, which finds the host folder's catalogue; its last line,
    // edited by hand without a line end, stays an entry of its own.
    FolderFixture g;
    // The last line has no line end.
    g.host.Write("CPMDisks.txt", "; types\n00200300 2800030700C2003F00F00010000100 = by hand");
    ASSERT_TRUE(AppendDiskType(g.state, "00E90300 1A00030700F2003F00C00010000200", "found"));
    EXPECT_EQ(g.state.catalogue.path, g.host.Path("CPMDisks.txt"));
    ReadCatalogue(g.state);
    ASSERT_EQ(g.state.catalogue.Count(), 2);
    EXPECT_EQ(g.state.catalogue.Type(1).description, "by hand");
    EXPECT_EQ(g.state.catalogue.Type(2).description, "found");
}

}  // namespace
}  // namespace morvane
