#include "core/opening/chosen_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/catalogue/catalogue_file.h"
#include "core/designer/created_layout.h"
#include "core/disk/listing_rows.h"
#include "core/opening/open_image.h"
#include "core/session.h"
#include "core/transfer/import.h"
#include "support/fake_environment.h"
#include "support/filled_image.h"
#include "support/row_name.h"
#include "support/scripted_prompt.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"
#include "ui/window/drag.h"
#include "ui/window/window_state.h"

namespace morvane {
namespace {

using Kind = ChosenFormat::Kind;

const std::string kDefaultLine = "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD 77x26x128, 243K";
const char* const kDefaultType = "8\" SSSD 77x26x128, 243K";
// The default type's length and tracks with twice the directory entries.
const char* const kWideDirectory = "00E90300 1A00030700F2007F00F00020000200";

// A format of the default type's length and directory with blocks of 2 KB, and one of another length.
const char* const kDiskDefinitions =
    "diskdef ibm-2k\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 2048\n  maxdir 64\n"
    "  boottrk 2\n  os 2.2\nend\n"
    "diskdef ibm-short\n  seclen 128\n  tracks 76\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n  boottrk 2\n"
    "  os 2.2\nend\n";

class RememberedOpening : public ::testing::Test, public morvane::testing::SessionRig<LocalHostFiles, AppState> {
protected:
    RememberedOpening() {
        env.variables["XDG_CONFIG_HOME"] = config.Path("");
        state.hostFolder = host.Folder();
        host.Write("CPMDisks.txt", kDefaultLine + "\r\n");
        host.Write("diskdefs", kDiskDefinitions);
        ReadCatalogue(state);
        image = host.WriteSized("DISK.IMG", 256256);
    }
    void Remember(const ChosenFormat& chosen, bool sameFile = true) {
        ImageKey key = *KeyOfImage(files, image);
        if (!sameFile) key.identity = FileIdentity{key.identity ? key.identity->device + 1 : 1, 0};
        ASSERT_TRUE(RememberFormat(env, files, key, chosen));
    }
    void Open() { caption = ImageCaption(OpenImage(state, host.Path("DISK.IMG"))); }

    testing::TempFolder host, config;
    std::string image;
    std::string caption;  // the caption line of the last opening
};

struct StillFits {
    std::string name;
    ChosenFormat chosen;
    std::string formatName;
    int catalogueType;
    std::string designCode;
    int DRM;
    std::string captioned;
};

class ChoiceThatStillFits : public RememberedOpening, public ::testing::WithParamInterface<StillFits> {};

TEST_P(ChoiceThatStillFits, OpensAsTheDisksFormat) {
    const StillFits& c = GetParam();
    Remember(c.chosen);
    Open();
    ASSERT_TRUE(state.disk.IsOpen());
    // Remembered, not named: the doubt checks still stand before a write, the memory deciding ties.
    EXPECT_FALSE(state.disk.formatNamed);
    EXPECT_EQ(state.disk.rememberedLayout, LayoutText(state.disk));
    EXPECT_TRUE(state.disk.memoryDoubt.empty());
    EXPECT_EQ(state.disk.formatName, c.formatName);
    EXPECT_EQ(state.disk.catalogueType, c.catalogueType);
    EXPECT_EQ(state.disk.designCode, c.designCode);
    EXPECT_EQ(state.disk.DRM, c.DRM);
    // The caption names the layout the image is read as, not the catalogue type of its length.
    EXPECT_EQ(caption, host.Folder() + "DISK.IMG       " + c.captioned);
    ASSERT_TRUE(ChoiceOfOpenDisk(state));
    EXPECT_EQ(ChoiceOfOpenDisk(state)->name, c.chosen.name);
    EXPECT_TRUE(prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(
    RememberedOpening, ChoiceThatStillFits,
    ::testing::Values(StillFits{"format", {Kind::Format, "ibm-2k", "diskdefs:1"}, "ibm-2k", 0, "", 63, "ibm-2k"},
                      StillFits{
                          "catalogue_type", {Kind::Type, kDefaultType, "CPMDisks.txt"}, "", 1, "", 63, kDefaultType},
                      StillFits{"design",
                                {Kind::Design, kWideDirectory, ""},
                                "",
                                0,
                                kWideDirectory,
                                127,
                                std::string("Designed disk (") + kWideDirectory + ")"}),
    testing::NameOfRow{});

struct NoLongerFits {
    std::string name;
    ChosenFormat chosen;
    bool sameFile;
    std::string whyNotUsed;
};

class ChoiceThatNoLongerFits : public RememberedOpening, public ::testing::WithParamInterface<NoLongerFits> {};

TEST_P(ChoiceThatNoLongerFits, IsNotUsedAndSaysWhy) {
    const NoLongerFits& c = GetParam();
    Remember(c.chosen, c.sameFile);
    const auto remembered = RememberedChoice(state, image);
    EXPECT_EQ(remembered.has_value(), c.sameFile);
    if (remembered) {
        EXPECT_EQ(remembered->whyNotUsed, c.whyNotUsed);
    }
    Open();
    // Opened as its length chooses: the catalogue's type, not taken as the disk's.
    ASSERT_TRUE(state.disk.IsOpen());
    EXPECT_FALSE(state.disk.formatNamed);
    EXPECT_EQ(state.disk.catalogueType, 1);
    EXPECT_TRUE(prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(
    RememberedOpening, ChoiceThatNoLongerFits,
    ::testing::Values(NoLongerFits{"format_no_longer_defined",
                                   {Kind::Format, "gone", "old:3"},
                                   true,
                                   "disk format 'gone' is no longer defined in any diskdefs file read"},
                      NoLongerFits{"format_of_another_length",
                                   {Kind::Format, "ibm-short", "diskdefs:11"},
                                   true,
                                   "disk format 'ibm-short' no longer has this image's length"},
                      NoLongerFits{"type_no_longer_in_catalogue",
                                   {Kind::Type, "Kaypro 4", "CPMDisks.txt"},
                                   true,
                                   "disk type 'Kaypro 4' of this image's length is no longer in the catalogue"},
                      NoLongerFits{"another_file_in_its_place", {Kind::Format, "ibm-2k", "diskdefs:1"}, false, ""}),
    testing::NameOfRow{});

// What the user picks when the format check asks for the format.
enum class Picked { Cancel, TheOneInUse, TwoKBlocks };

// The format check's pick over RememberedOpening's disk: what each answer reads, and what it remembers.
class FormatCheck : public RememberedOpening {
protected:
    std::string InUse() const { return std::string(kDefaultType) + " (" + state.catalogue.path + ")  (as read now)"; }
    std::string TwoK() const { return "ibm-2k (" + host.Path("diskdefs") + ":1)"; }
    std::string Answer(Picked picked) const {
        return picked == Picked::Cancel ? "Cancel" : picked == Picked::TheOneInUse ? InUse() : TwoK();
    }
    std::optional<ChosenFormat> Remembered(Picked picked) const {
        if (picked == Picked::TheOneInUse) return ChosenFormat{Kind::Type, kDefaultType, state.catalogue.path};
        if (picked == Picked::TwoKBlocks) return ChosenFormat{Kind::Format, "ibm-2k", host.Path("diskdefs") + ":1"};
        return std::nullopt;
    }
};

struct ImportPick {
    std::string name;
    Picked picked;
    Outcome::Kind imported;
    std::string formatName;
};

class FormatCheckOnImport : public FormatCheck, public ::testing::WithParamInterface<ImportPick> {};

// A file of one block reads alike in blocks of 1 KB and 2 KB, which place its data elsewhere: the window
// asks for the format before an import, offering the one in use first.
TEST_P(FormatCheckOnImport, AsksForTheFormatFirst) {
    const ImportPick& c = GetParam();
    const Bytes oneFile = testing::FilledImage(testing::kDefaultType, 1);
    host.Write("NEW.TXT", "new file\r\n");
    std::filesystem::remove(FormatMemoryPath(env));
    host.Write("DISK.IMG", oneFile);
    Open();
    ASSERT_FALSE(state.disk.formatNamed);
    prompt.shown.clear();
    prompt.offered.clear();
    prompt.Answer(Answer(c.picked));
    EXPECT_EQ(ImportHostFile(state, "NEW.TXT").kind, c.imported);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, "pick");
    EXPECT_EQ(prompt.shown[0].title, "Format Check");
    EXPECT_EQ(prompt.offered, (std::vector<std::vector<std::string>>{{InUse(), TwoK()}}));
    EXPECT_TRUE(prompt.Clean());
    EXPECT_EQ(host.Read("DISK.IMG") == oneFile, c.imported != Outcome::Done);
    EXPECT_EQ(state.disk.formatName, c.formatName);
    const std::optional<ChosenFormat> remembered = Remembered(c.picked);
    EXPECT_EQ(state.disk.formatNamed, remembered.has_value());
    EXPECT_EQ(RecallFormat(env, files, *KeyOfImage(files, image)), remembered);
}

INSTANTIATE_TEST_SUITE_P(RememberedOpening, FormatCheckOnImport,
                         ::testing::Values(ImportPick{"cancel", Picked::Cancel, Outcome::Refused, ""},
                                           ImportPick{"the_one_in_use", Picked::TheOneInUse, Outcome::Done, ""},
                                           ImportPick{"another_reopens_and_writes_nothing", Picked::TwoKBlocks,
                                                      Outcome::Refused, "ibm-2k"}),
                         testing::NameOfRow{});

struct ExportPick {
    std::string name;
    Picked picked;
    Outcome::Kind dropped;
    bool copiedOut;
};

class FormatCheckOnExport : public FormatCheck, public ::testing::WithParamInterface<ExportPick> {};

// Several files dragged out of a disk whose format is in doubt: the format is asked for once, before
// the first file; another format picked lists other files, so nothing is copied out.
TEST_P(FormatCheckOnExport, SeveralFilesDraggedOutAskForTheFormatOnce) {
    const ExportPick& c = GetParam();
    std::filesystem::remove(FormatMemoryPath(env));
    host.WriteSized("DISK.IMG", 256256);
    Open();
    // Two files of a block each, which read alike in blocks of 1 KB and 2 KB.
    state.implausibleWrites = ImplausibleWrites::Allow;
    for (const char* name : {"A.TXT", "B.TXT"}) {
        host.Write(name, std::string(name) + " holds a line\r\n");
        ASSERT_TRUE(ImportHostFile(state, name).done());
        std::filesystem::remove(host.Path(name));
    }
    state.implausibleWrites = ImplausibleWrites::Ask;
    Open();
    ASSERT_FALSE(state.disk.formatNamed);
    prompt.shown.clear();
    prompt.Answer(Answer(c.picked));
    ASSERT_TRUE(PickUpRows(state.drag, 0, {0, 1}, ImageListRows(state.disk, ListDirectory(state.disk, state.files), state.thousandsSeparator)));
    EXPECT_EQ(DropOnHostList(state, 0).kind, c.dropped);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, "pick");
    EXPECT_TRUE(prompt.Clean());
    EXPECT_EQ(std::filesystem::exists(host.Path("A.TXT")), c.copiedOut);
    EXPECT_EQ(std::filesystem::exists(host.Path("B.TXT")), c.copiedOut);
    // Picked only to read: that reading is served, nothing is remembered.
    EXPECT_EQ(RecallFormat(env, files, *KeyOfImage(files, image)), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(RememberedOpening, FormatCheckOnExport,
                         ::testing::Values(ExportPick{"the_one_in_use", Picked::TheOneInUse, Outcome::Done, true},
                                           ExportPick{"another", Picked::TwoKBlocks, Outcome::Refused, false}),
                         testing::NameOfRow{});

// What befell the disk between the run that remembered its format and this one.
enum class Between { CpmChangedFiles, AnotherDiskCopiedOver, NameRedefined, NothingSinceAnEarlierVersion };

struct MemoryRow {
    std::string name;
    Between between;
    std::string doubt;  // why the memory no longer holds, after the format's name; empty: it holds
};

class MemoryOfTheDisk : public RememberedOpening, public ::testing::WithParamInterface<MemoryRow> {
protected:
    // ibm-1k: the catalogue type's layout as a format; a file of one block reads alike in ibm-2k.
    void Define(const char* skew) {
        host.Write("diskdefs", std::string(kDiskDefinitions) + "diskdef ibm-1k\n  seclen 128\n  tracks 77\n  sectrk 26\n"
                                                               "  blocksize 1024\n  maxdir 64\n  skew " +
                                   skew + "\n  boottrk 2\n  os 2.2\nend\n");
    }
};

// The memory holds for its disk, whatever CP/M did to some files, and decides between the layouts that
// read alike; for another disk in its place, or its name defined otherwise, it is only a hint: a write
// asks first (No by default) and the image is opened as its length chooses.
TEST_P(MemoryOfTheDisk, HoldsForItsDiskAndIsOnlyAHintOtherwise) {
    const MemoryRow& c = GetParam();
    Define("0");
    Bytes disk = testing::FilledImage(testing::kDefaultType, 1);  // FILE01.TXT in one block
    host.Write("DISK.IMG", disk);
    host.Write("NEW.TXT", "new file\r\n");
    const ChosenFormat oneK{Kind::Format, "ibm-1k", host.Path("diskdefs") + ":19"};
    Remember(oneK);  // as an earlier version wrote it: nothing seen
    if (c.between != Between::NothingSinceAnEarlierVersion) {
        Open();  // the memory gains what it sees
        ASSERT_TRUE(state.disk.memoryDoubt.empty());
    }
    const std::size_t firstEntry = 2 * 26 * 128;
    switch (c.between) {
        case Between::CpmChangedFiles:  // another file added behind FILE01.TXT
            disk = testing::FilledImage(testing::kDefaultType, 2);
            break;
        case Between::AnotherDiskCopiedOver:  // the same blocks under another name
            disk[firstEntry + 1] = 'X';
            break;
        case Between::NameRedefined:
            Define("13");
            break;
        case Between::NothingSinceAnEarlierVersion:
            break;
    }
    host.Write("DISK.IMG", disk);
    Open();
    ASSERT_TRUE(state.disk.IsOpen());
    const std::string doubt = c.doubt.empty() ? "" : "the format remembered for it, " + ChoiceText(oneK) + ", " + c.doubt;
    EXPECT_EQ(state.disk.memoryDoubt, doubt);
    EXPECT_EQ(state.disk.formatName, c.doubt.empty() ? "ibm-1k" : "");  // a hint: the catalogue's type opens
    prompt.shown.clear();
    if (!c.doubt.empty()) prompt.Answer("No");
    EXPECT_EQ(ImportHostFile(state, "NEW.TXT").kind, c.doubt.empty() ? Outcome::Done : Outcome::Refused);
    if (c.doubt.empty()) {
        EXPECT_TRUE(prompt.shown.empty());
    } else {
        EXPECT_EQ(prompt.shown, (std::vector<testing::Shown>{
                                    {"question",
                                     "The disk's format is in doubt: " + doubt +
                                         ". Files written now may be written over others'. Go on anyway?",
                                     "Format Check"}}));
        EXPECT_EQ(prompt.defaultButtons, std::vector<std::string>{"No"});
        EXPECT_EQ(host.Read("DISK.IMG"), disk);
    }
    EXPECT_TRUE(prompt.Clean());
    // No line is dropped.
    EXPECT_EQ(RecallFormat(env, files, *KeyOfImage(files, image)), oneK);
}

INSTANTIATE_TEST_SUITE_P(
    RememberedOpening, MemoryOfTheDisk,
    ::testing::Values(MemoryRow{"cpm_changed_some_files", Between::CpmChangedFiles, ""},
                      MemoryRow{"another_disk_copied_over", Between::AnotherDiskCopiedOver,
                                "was chosen for another disk: no directory entry seen then is there now"},
                      MemoryRow{"name_redefined", Between::NameRedefined, "is defined otherwise now"},
                      MemoryRow{"line_of_an_earlier_version", Between::NothingSinceAnEarlierVersion, ""}),
    testing::NameOfRow{});

TEST(CreatedLayout, ACatalogueTypeWhereItIsTheDesignElseTheDesign) {
    Catalogue catalogue;
    catalogue.path = "/c/CPMDisks.txt";
    catalogue.types = {DecodeEntryLine(kDefaultLine)};
    const struct {
        const char* name;
        std::string typeCode;
        ChosenFormat chosen;
    } cases[] = {
        {"the_type_of_its_size",
         "00E90300 1A00030700F2003F00C00010000200",
         {Kind::Type, kDefaultType, "/c/CPMDisks.txt"}},
        {"other_values_at_that_size", kWideDirectory, {Kind::Design, kWideDirectory, ""}},
        {"no_type_of_its_size",
         "00EA0300 1A00030700F2003F00C00010000200",
         {Kind::Design, "00EA0300 1A00030700F2003F00C00010000200", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(CreatedLayout(catalogue, c.typeCode), c.chosen) << c.name;
}

}  // namespace
}  // namespace morvane
