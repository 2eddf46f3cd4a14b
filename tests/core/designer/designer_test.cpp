/*
 * Tests for the disk-type designer: loading saved types from the catalogue file CPMDisks.txt,
 * matching the inputs against them, choosing a type, editing the inputs and file size, saving a
 * designed type and confirming close. Bench writes any catalogue lines before a test runs.
 * Designer::Load has to come before ChooseSavedType has anything to choose. The view reference
 * from view() is read again after each call, so every check sees the state left by the latest
 * operation. CatalogueFiles makes appends fail or vanish, to reach the fallback to the user's own
 * catalogue and the read-back check.
 */
#include "core/designer/designer.h"

#include <gtest/gtest.h>

#include "core/catalogue/catalogue_file.h"
#include "core/designer/saved_types.h"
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

// The view's type code for the default inputs. It holds the same characters as kSsSdLine, grouped
// with spaces into fields.
constexpr const char* kDefaultCode = "00E90300 1A00 03 07 00 F200 3F00 C000 1000 0200";
constexpr const char* kSsSdLine = "00E90300 1A00030700F2003F00C00010000200";    // the defaults, as stored
constexpr const char* kKayproLine = "00200300 2800030700C2003F00F00010000100";  // 5.25" SSDD 40x10x512

// Local files whose appends to one path fail, as a catalogue in a system folder does for a user.
// Appends that vanish report success and write nothing, as a disk that loses what it is given.
class CatalogueFiles : public LocalHostFiles {
public:
    // The path check comes first, so a refused path fails even when appendsVanish is set; any
    // other path falls through to the real append.
    Status AppendLine(const std::string& path, const std::string& line) override {
        if (path == refuseAppendTo) return Status::Fail("Cannot open '" + path + "' for appending: Permission denied");
        if (appendsVanish) return Status::Ok();
        return LocalHostFiles::AppendLine(path, line);
    }
    std::string refuseAppendTo;
    // When set, each append not refused reports success but writes nothing, so a saved line never
    // reaches the file.
    bool appendsVanish = false;
};

// A host folder holding the catalogue lines given (none: no catalogue at all).
struct Bench : public morvane::testing::SessionRig<CatalogueFiles> {
    // Each line gets "\r\n" appended. An empty list writes no file at all, which differs from a
    // catalogue holding only a comment.
    explicit Bench(const std::vector<std::string>& lines = {}) {
        state.hostFolder = host.Folder();
        if (!lines.empty()) {
            std::string text;
            for (const auto& line : lines) text += line + "\r\n";
            host.Write("CPMDisks.txt", text);
        }
    }
    std::string Catalogue() const {
        const auto bytes = host.Read("CPMDisks.txt");
        return {bytes.begin(), bytes.end()};
    }

    TempFolder host;
    Designer designer;
};

// Copies the inputs and replaces only the blocks text, keeping every list position as given.
DesignInputs WithBlocks(DesignInputs in, const std::string& blocks) {
    in.blocksText = blocks;
    return in;
}

// With only a comment line there are no saved types. The view shows the default inputs, sizes
// derived from them, a " 256,256" file size and the default code, with no selection and Save
// enabled.
TEST(Designer, LoadWithoutSavedTypesShowsTheDesignDefaults) {
    Bench b({"; no types yet"});
    b.designer.Load(b.state);
    const DesignerView& v = b.designer.view();
    EXPECT_EQ(v.inputs, DesignInputs{});
    EXPECT_EQ(v.sizes, DeriveSizes(DesignInputs{}, ","));
    EXPECT_EQ(v.fileSize, " 256,256");
    EXPECT_EQ(v.typeCode, kDefaultCode);
    EXPECT_TRUE(v.savedTypes.empty());
    EXPECT_EQ(v.savedTypeSelected, kNoSelection);
    EXPECT_EQ(v.savedTypeSize, "");
    EXPECT_FALSE(v.sizeDiffers);
    EXPECT_EQ(v.sizeTypeDescription, "");
    EXPECT_TRUE(v.saveEnabled);
    EXPECT_TRUE(b.prompt.shown.empty());
}

// With no earlier choice, Load selects entry 0 and fills the inputs from it. Positions are offsets
// into the lists: the sectors-per-track list starts at 8 (as a message below states), so 40 sits
// at 32, and the directory list starts at 1, so 4 sits at 3.
TEST(Designer, LoadChoosesTheSavedTypeChosenLast) {
    Bench b({std::string(kKayproLine) + " = Kaypro II", std::string(kSsSdLine) + " = 8\" SSSD"});
    b.designer.Load(b.state);
    const DesignerView& v = b.designer.view();
    EXPECT_EQ(v.savedTypes, (std::vector<std::string>{"Kaypro II", "8\" SSSD"}));
    EXPECT_EQ(v.savedTypeSelected, 0);
    EXPECT_EQ(v.savedTypeSize, "204,800");
    EXPECT_EQ(v.inputs.sectorsPerTrackPosition, 40 - 8);
    EXPECT_EQ(v.inputs.blocksText, "195");
    EXPECT_EQ(v.inputs.directoryBlocksPosition, 4 - 1);  // F000
    EXPECT_EQ(v.inputs.reservedTracksPosition, 1);
    EXPECT_EQ(v.sizes.tracksNeeded, " 39");
    EXPECT_EQ(v.fileSize, " 204,800");
    // DRM is derived from the inputs, not taken from the saved type.
    EXPECT_EQ(v.typeCode, "00200300 2800 03 07 00 C200 7F00 F000 1000 0100");
    EXPECT_EQ(v.sizeTypeDescription, "Kaypro II");
    // Save is disabled because the inputs match a saved type.
    EXPECT_FALSE(v.saveEnabled);
    EXPECT_FALSE(v.sizeDiffers);

    // Chosen again on the next load, with whatever was edited in between replaced.
    b.designer.ChooseSavedType(b.state, 1);
    b.designer.SetInputs(b.state, WithBlocks(v.inputs, "100"));
    b.designer.Load(b.state);
    EXPECT_EQ(v.savedTypeSelected, 1);
    EXPECT_EQ(v.inputs, DesignInputs{});
    EXPECT_EQ(v.savedTypeSize, "256,256");
    EXPECT_TRUE(b.prompt.shown.empty());
}

// Two lines with the same inputs but different sizes. The selection follows the inputs to the
// later line, while the size shown is still that of the type chosen at load.
TEST(Designer, MatchingInputsSelectTheLaterTwinAndLeaveTheChosenSizeAlone) {
    // Two types with the defaults' inputs but different image sizes.
    Bench b({std::string(kSsSdLine) + " = first", "00940400 1A00030700F2003F00C00010000200 = second"});
    b.designer.Load(b.state);
    const DesignerView& v = b.designer.view();
    EXPECT_EQ(v.savedTypeSelected, 1);      // the later line wins
    EXPECT_EQ(v.savedTypeSize, "256,256");  // while the size shown stays the chosen one's
    EXPECT_FALSE(v.sizeDiffers);

    // Choosing "second" shows its 300,032 bytes against the 256,256 the inputs compute, so
    // sizeDiffers is set, and the computed size is described as "first".
    b.designer.ChooseSavedType(b.state, 1);
    EXPECT_EQ(v.savedTypeSize, "300,032");
    EXPECT_TRUE(v.sizeDiffers);  // the inputs make 256,256 bytes
    EXPECT_EQ(v.sizeTypeDescription, "first");

    // Away from every saved type: no selection, the size and its warning as they were.
    b.designer.SetInputs(b.state, WithBlocks(v.inputs, "244"));
    EXPECT_EQ(v.savedTypeSelected, kNoSelection);
    EXPECT_EQ(v.savedTypeSize, "300,032");
    EXPECT_TRUE(v.sizeDiffers);
    EXPECT_TRUE(v.saveEnabled);

    // A size typed by hand goes into the code and is looked up at once; the next input change
    // puts the computed size back.
    b.designer.SetInputs(b.state, WithBlocks(v.inputs, "243"));
    b.designer.SetFileSize(b.state, "300,032");
    EXPECT_EQ(v.typeCode, "00940400 1A00 03 07 00 F200 3F00 C000 1000 0200");
    EXPECT_EQ(v.sizeTypeDescription, "second");
    EXPECT_FALSE(v.saveEnabled);
    // Passing the inputs unchanged still counts as an input change and restores the computed size
    // and default code.
    b.designer.SetInputs(b.state, v.inputs);
    EXPECT_EQ(v.fileSize, " 256,256");
    EXPECT_EQ(v.typeCode, kDefaultCode);

    // Opening the list reads the catalogue again and reloads the type chosen last.
    b.designer.SetInputs(b.state, WithBlocks(v.inputs, "100"));
    // The re-read catalogue reloads the chosen type 1, so the blocks typed as "100" revert to 243.
    b.designer.RefreshSavedTypes(b.state);
    EXPECT_EQ(v.inputs.blocksText, "243");
    EXPECT_EQ(v.savedTypeSelected, 1);
    EXPECT_TRUE(b.prompt.shown.empty());
}

// Values outside a list's range are named in one message and leave that list unselected, while the
// other values still load. With no sectors-per-track position, tracks needed shows " Div/0".
TEST(Designer, ASavedTypeTheListsCannotShowIsNamedAndLoadedAsFarAsItFits) {
    Bench b({"; types", std::string(kSsSdLine) + " = 8\" SSSD",
             // SPT 7, BSH 2, no directory blocks, OFF 16.
             "00E90300 0700020300F2003F00000010001000 = odd",
             // SPT 7 alone.
             "00E90300 0700030700F2003F00C00010000200 = seven"});
    b.designer.Load(b.state);
    b.designer.ChooseSavedType(b.state, 1);
    const DesignerView& v = b.designer.view();
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"message",
                                                   "The lists cannot show this saved type's\r\n"
                                                   "Sectors Per Track 7 (the list holds 8 to 256)\r\n"
                                                   "BSH 2 (the list holds 3 to 7)\r\n"
                                                   "Blocks For Directory 0 (the list holds 1 to 16)\r\n"
                                                   "Reserved Tracks 16 (the list holds 0 to 15)\r\n\r\n"
                                                   "Those lists are left empty.",
                                                   "Saved Types"}}));
    EXPECT_EQ(v.inputs.sectorsPerTrackPosition, kNoSelection);
    EXPECT_EQ(v.inputs.blockSizePosition, kNoSelection);
    EXPECT_EQ(v.inputs.directoryBlocksPosition, kNoSelection);
    EXPECT_EQ(v.inputs.reservedTracksPosition, kNoSelection);
    EXPECT_EQ(v.inputs.blocksText, "243");
    EXPECT_EQ(v.sizes.tracksNeeded, " Div/0");
    EXPECT_EQ(v.savedTypeSelected, kNoSelection);  // the inputs now match no saved type

    // An empty sectors-per-track list matches a saved SPT of 7.
    b.prompt.shown.clear();
    // Choosing the type whose only misfit is SPT 7 gives one message, and this time the selection
    // stays on it.
    b.designer.ChooseSavedType(b.state, 2);
    EXPECT_EQ(b.prompt.shown.size(), 1u);
    EXPECT_EQ(v.inputs.sectorsPerTrackPosition, kNoSelection);
    EXPECT_EQ(v.savedTypeSelected, 2);
}

TEST(Designer, AnInvalidBitmapDigitIsReportedOnlyWhenTheFirstValuesMatch) {
    Bench b({"00E90300 1A00030700F2003F00100010000200 = bad digit, defaults' first values",
             "00E90300 1B00030700F2003F00100010000200 = bad digit, other SPT"});
    b.designer.ChooseSavedType(b.state, 0);  // nothing listed yet: nothing happens
    EXPECT_TRUE(b.prompt.shown.empty());
    b.designer.Load(b.state);
    // Once on choosing the first entry (whose bitmap then counts no block), once as its values are
    // matched; the second entry's bitmap is never decoded.
    const Shown invalid{"message", "Invalid HEX code in Directory Allocation Block", "Error"};
    const Shown misfit{"message",
                       "The lists cannot show this saved type's\r\n"
                       "Blocks For Directory 0 (the list holds 1 to 16)\r\n\r\nThose lists are left empty.",
                       "Saved Types"};
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{invalid, misfit, invalid}));
}

// Saving asks for a description, naming the catalogue path, and appends the line with "\r\n" after
// the existing text. The new type is then listed and chosen, and Save is disabled.
TEST(Designer, SaveAppendsTheLineAndListsTheNewTypeChosen) {
    Bench b({"; types"});
    b.designer.Load(b.state);
    b.prompt.Answer("8\" SSSD, mine");
    ASSERT_TRUE(b.designer.SaveType(b.state).done());
    EXPECT_EQ(b.prompt.shown,
              (std::vector<Shown>{{"input",
                                   "This will save the defined Disk File Type in the '" + b.host.Path("CPMDisks.txt") +
                                       "' file.\r\n\r\nEnter Description of Disk Type or Leave blank to abort",
                                   "Enter Disk Type"}}));
    EXPECT_EQ(b.Catalogue(), "; types\r\n00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD, mine\r\n");
    const DesignerView& v = b.designer.view();
    EXPECT_EQ(v.savedTypes, (std::vector<std::string>{"8\" SSSD, mine"}));
    EXPECT_EQ(v.savedTypeSelected, 0);
    EXPECT_EQ(v.savedTypeSize, "256,256");
    EXPECT_EQ(v.sizeTypeDescription, "8\" SSSD, mine");
    EXPECT_FALSE(v.saveEnabled);
    // Nothing left unsaved: closing asks nothing.
    EXPECT_TRUE(ConfirmClosingDesigner(v, b.prompt));
    EXPECT_TRUE(b.prompt.Clean());
}

// A catalogue of one comment line and one saved type of 204,800 bytes, which the last refusal row
// collides with.
std::string KayproCatalogue() { return "; types\r\n" + std::string(kKayproLine) + " = Kaypro II\r\n"; }

// A refusal row: answer is queued only when present, and shown lists the prompts expected in
// order.
struct SaveRefusal {
    std::string name;
    DesignInputs inputs;
    std::string fileSize;
    std::optional<std::string> answer;  // none: the description is not asked for
    std::vector<Shown> shown;
};

class DesignerSaveRefusal : public ::testing::TestWithParam<SaveRefusal> {};

// Each row calls SaveDesignedType directly after ReadCatalogue, without a Designer, and must leave
// the catalogue byte for byte as written.
TEST_P(DesignerSaveRefusal, WritesNothing) {
    const SaveRefusal& c = GetParam();
    const std::string catalogue = KayproCatalogue();
    Bench b;
    b.host.Write("CPMDisks.txt", catalogue);
    ReadCatalogue(b.state);
    if (c.answer) b.prompt.Answer(*c.answer);
    EXPECT_EQ(SaveDesignedType(b.state, c.inputs, FileSizeOfText(c.fileSize, ",")).outcome.kind, Outcome::Refused);
    ASSERT_EQ(b.prompt.shown.size(), c.shown.size());
    for (std::size_t k = 0; k < c.shown.size(); ++k) {
        EXPECT_EQ(b.prompt.shown[k].kind, c.shown[k].kind);
        EXPECT_EQ(b.prompt.shown[k].title, c.shown[k].title);
        // An input prompt's text holds the temporary catalogue path, so only its kind and title
        // are compared.
        if (c.shown[k].kind != "input") {
            EXPECT_EQ(b.prompt.shown[k].text, c.shown[k].text);
        }
    }
    EXPECT_EQ(b.Catalogue(), catalogue);
    EXPECT_TRUE(b.prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(
    Designer, DesignerSaveRefusal,
    ::testing::Values(
        SaveRefusal{"NoExtentMask",
                    WithBlocks({}, "257"),
                    " 256,256",
                    std::nullopt,
                    {{"message", "There is an illegal Extent Mask value of XX\r\n\r\nCan not save", "ERROR"}}},
        SaveRefusal{"EmptyDescription", {}, " 256,256", "", {{"input", "", "Enter Disk Type"}}},
        SaveRefusal{"DescriptionOfTwoLines",
                    {},
                    " 256,256",
                    "one\ntwo",
                    {{"input", "", "Enter Disk Type"},
                     {"message", "The description must be one line: it can not hold a line break.\r\n\r\nCan not save",
                      "ERROR"}}},
        SaveRefusal{
            "SizeBeyondTheRange",
            {},
            "3,000,000,000",
            std::nullopt,
            {{"message", "The file size is too large: an image holds at most 2,147,483,647 bytes.", "File Size"}}},
        SaveRefusal{
            "SizeNotAMultipleOf128",
            {},
            "1,000",
            std::nullopt,
            {{"message", "The file size must be a positive multiple of 128 bytes: 1,000 is not.\r\n\r\nCan not save",
              "File Size"}}},
        SaveRefusal{
            "NegativeSize",
            {},
            "-256",
            std::nullopt,
            {{"message", "The file size must be a positive multiple of 128 bytes: -256 is not.\r\n\r\nCan not save",
              "File Size"}}},
        SaveRefusal{
            "NoSize",
            {},
            "",
            std::nullopt,
            {{"message", "The file size must be a positive multiple of 128 bytes: 0 is not.\r\n\r\nCan not save",
              "File Size"}}},
        SaveRefusal{
            "SizeAlreadyCatalogued",
            {},
            "204,800",
            std::nullopt,
            {{"message", "The catalogue already holds a disk type of this size:\r\nKaypro II\r\n\r\nCan not save",
              "ERROR"}}}),
    testing::NameOfRow{});

// Neither "Create" nor "Save Disk Type" takes a design the type code cannot hold; the XX refusal of
// 65,537 blocks of 1 KB is not what stops it.
struct BeyondTypeCode {
    std::string name;
    DesignInputs inputs;
    // The text expected both from WhyNotCreatable and as the one ERROR message from SaveType.
    std::string refusal;
};

class DesignerBeyondTypeCode : public ::testing::TestWithParam<BeyondTypeCode> {};

// Each design is reported as not creatable and refused on save with a single message. No image
// file appears and the catalogue keeps only its comment line.
TEST_P(DesignerBeyondTypeCode, IsNeitherCreatedNorSaved) {
    const BeyondTypeCode& c = GetParam();
    Bench b({"; types"});
    b.designer.Load(b.state);
    b.designer.SetInputs(b.state, c.inputs);
    EXPECT_EQ(b.designer.WhyNotCreatable(), std::optional<std::string>(c.refusal));
    EXPECT_EQ(b.designer.SaveType(b.state).kind, Outcome::Refused);
    const Shown refused{"message", c.refusal, "ERROR"};
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{refused}));
    EXPECT_FALSE(std::filesystem::exists(b.host.Path("NEW.IMG")));
    EXPECT_EQ(b.Catalogue(), "; types\r\n");
    EXPECT_TRUE(b.prompt.Clean());
}

// The rows go one past each limit: 65,537 blocks against 65,536, three directory blocks against
// two blocks on disk, and a check size of 70000 against 65,535.
INSTANTIATE_TEST_SUITE_P(
    Designer, DesignerBeyondTypeCode,
    ::testing::Values(BeyondTypeCode{"Blocks65537", WithBlocks({}, "65537"),
                                     "Blocks on Disk must be a whole number from 1 to 65,536, not 65537."},
                      BeyondTypeCode{"MoreDirectoryBlocksThanBlocks", DesignInputs{18, 0, "2", 2, "16", 2},
                                     "Blocks For Directory must be from 1 to 2 (the Blocks on Disk), not 3."},
                      BeyondTypeCode{"CheckSize70000", DesignInputs{18, 0, "243", 1, "70000", 2},
                                     "Check Size must be a whole number from 0 to 65,535, not 70000."}),
    testing::NameOfRow{});

TEST(Designer, ATypeThatDoesNotReadBackIsNotSaved) {
    Bench b({"; types"});
    b.files.appendsVanish = true;
    ReadCatalogue(b.state);
    // The description is passed in, so nothing is asked. Because appends vanish, the line written
    // is not found when the catalogue is read back, and the save fails with an empty path.
    const SavedTypeOutcome saved = SaveDesignedType(b.state, DesignInputs{}, FileSizeOfText(" 256,256", ","), "lost");
    EXPECT_EQ(saved.outcome.kind, Outcome::Failed);
    EXPECT_EQ(saved.outcome.error,
              "The disk type written to '" + b.host.Path("CPMDisks.txt") + "' does not read back from it.");
    EXPECT_EQ(saved.path, "");
    EXPECT_TRUE(b.prompt.Clean());
}

// When the installed catalogue refuses appends, the type goes into the user's catalogue under
// XDG_CONFIG_HOME, and a message names where it went.
TEST(Designer, ACatalogueThatCannotBeWrittenGetsTheTypeIntoTheUsersOwn) {
    Bench b({"; installed", std::string(kKayproLine) + " = Kaypro II"});
    TempFolder config;
    // The user's configuration folder is redirected to a temporary folder; no morvane folder is
    // made there beforehand.
    b.env.variables["XDG_CONFIG_HOME"] = config.Path("");
    b.files.refuseAppendTo = b.host.Path("CPMDisks.txt");
    b.designer.Load(b.state);
    b.designer.SetInputs(b.state, DesignInputs{});
    b.prompt.Answer("mine");
    ASSERT_TRUE(b.designer.SaveType(b.state).done());

    const std::string users = config.Path("morvane/CPMDisks.txt");
    EXPECT_EQ(b.prompt.shown.back(),
              (Shown{"message",
                     "The catalogue in use can not be written, so the disk type was saved in your own catalogue\r\n" +
                         users + "\r\nwhose types are read after those of any catalogue in use.",
                     "Save Disk Type"}));
    const auto bytes = config.Read("morvane/CPMDisks.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(kSsSdLine) + " = mine\r\n");
    // The installed catalogue is left exactly as it was written.
    EXPECT_EQ(b.Catalogue(), "; installed\r\n" + std::string(kKayproLine) + " = Kaypro II\r\n");
    // The installed catalogue stays in use, and the new type is listed after its types, chosen.
    EXPECT_EQ(b.state.catalogue.path, b.host.Path("CPMDisks.txt"));
    EXPECT_EQ(b.designer.view().savedTypes, (std::vector<std::string>{"Kaypro II", "mine"}));
    EXPECT_EQ(b.designer.view().savedTypeSelected, 1);
    EXPECT_TRUE(b.prompt.Clean());
}

// The user's own catalogue already holds a type and the installed one accepts appends. The new
// line goes into the installed catalogue and is listed after its types but before the user's,
// chosen at index 1.
TEST(Designer, ATypeSavedBeforeTheUsersOwnTypesIsListedChosen) {
    Bench b({"; folder", std::string(kKayproLine) + " = Kaypro II"});
    TempFolder config;
    b.env.variables["XDG_CONFIG_HOME"] = config.Path("");
    std::filesystem::create_directories(config.Path("morvane"));
    config.Write("morvane/CPMDisks.txt", "00801600 4800040F00C602FF00F00040000200 = 3.5\" DSHD, mine\r\n");
    b.designer.Load(b.state);
    b.designer.SetInputs(b.state, DesignInputs{});
    b.prompt.Answer("8\" SSSD");
    ASSERT_TRUE(b.designer.SaveType(b.state).done());

    EXPECT_EQ(b.Catalogue(),
              "; folder\r\n" + std::string(kKayproLine) + " = Kaypro II\r\n" + kSsSdLine + " = 8\" SSSD\r\n");
    const DesignerView& v = b.designer.view();
    EXPECT_EQ(v.savedTypes, (std::vector<std::string>{"Kaypro II", "8\" SSSD", "3.5\" DSHD, mine"}));
    EXPECT_EQ(v.savedTypeSelected, 1);
    EXPECT_EQ(v.savedTypeSize, "256,256");
    EXPECT_FALSE(v.saveEnabled);
    EXPECT_TRUE(b.prompt.Clean());
}

// A default view asks before closing: "No" keeps the designer open and "Yes" lets it close. A view
// with Save disabled closes without asking, so the count of questions stays at two.
TEST(Designer, ClosingWithAnUnsavedTypeAsks) {
    ScriptedPrompt prompt;
    DesignerView unsaved;
    prompt.Answer("No").Answer("Yes");
    EXPECT_FALSE(ConfirmClosingDesigner(unsaved, prompt));
    EXPECT_TRUE(ConfirmClosingDesigner(unsaved, prompt));
    const Shown question{"question", "Disk Type not saved.\r\nDo you wish to exit?", "Unfinished Business"};
    EXPECT_EQ(prompt.shown, (std::vector<Shown>{question, question}));
    DesignerView catalogued;
    catalogued.saveEnabled = false;
    EXPECT_TRUE(ConfirmClosingDesigner(catalogued, prompt));
    EXPECT_EQ(prompt.shown.size(), 2u);
}

}  // namespace
}  // namespace morvane
