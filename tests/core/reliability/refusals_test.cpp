// Every refusal of export, delete, create and skewed copy, and an import at a viewing skew that cannot
// write: the message the user sees, and the image and the host folder byte for byte as they were. The
// import's other refusals are pinned beside their rule, in the import tests, with the same check.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/designer/blank_image.h"
#include "core/designer/size_derivation.h"
#include "core/host/host_list.h"
#include "core/tools/skewed_copy.h"
#include "core/tools/viewing_skew.h"
#include "core/transfer/delete.h"
#include "core/transfer/export.h"
#include "core/transfer/import.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"
#include "ui/window/host_rows.h"
#include "ui/window/waste_bin.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::DiskGeometry;
using testing::EntryOf;
using testing::kDefaultType;
using testing::Pattern;
using testing::Shown;

// FNV-1a over the bytes: a short fingerprint to compare before and after.
std::uint64_t Fingerprint(const std::vector<unsigned char>& bytes, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Every file of the folder, hidden ones too: its name and its bytes.
std::map<std::string, std::uint64_t> FolderFingerprints(const Bench& b) {
    std::map<std::string, std::uint64_t> prints;
    for (const auto& entry : std::filesystem::directory_iterator(b.folder.Path("")))
        prints[entry.path().filename().string()] = Fingerprint(b.folder.Read(entry.path().filename().string()));
    return prints;
}

struct Refusal {
    std::string name;
    std::function<Outcome(Bench&)> act;
    std::vector<std::string> answers;
    std::vector<Shown> shown;  // what the user sees, in order
    DiskGeometry type = kDefaultType;
    bool readOnly = false;
    std::function<void(Bench&)> setUp = nullptr;
};

Outcome Import(Bench& b, const std::string& name) { return ImportHostFile(b.state, name); }
Outcome DropImageFile(Bench& b, const std::string& name) {
    b.state.drag = {DragSource::ImageList, 0, 0, 0, {name, 0}};
    return DropOnWasteBin(b.state);
}
Outcome DropHostFile(Bench& b, const std::string& name) {
    b.state.drag = {DragSource::HostList, 0, 0, 0, {name, 0}};
    return DropOnWasteBin(b.state);
}
Outcome Create(Bench& b, const std::string& name, const std::string& size = "256,256") {
    return CreateBlankImage(BlankImagePlaceOf(b.state), b.state.files, b.state.prompt, name,
                            ImageSizeOf(size, ","))
        .outcome;
}

Shown Message(std::string text, std::string title) { return {"message", std::move(text), std::move(title)}; }
Shown Question(std::string text, std::string title) { return {"question", std::move(text), std::move(title)}; }

const std::string kReadOnly = "is read-only: files cannot be added or deleted";
const std::string kSkewTooWide =
    "The viewing skew puts two sectors of a track in one place: files cannot be added or deleted until it is "
    "set to 0 to 26";

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, ChangeNeitherTheImageNorTheHostFolder) {
    const Refusal& r = GetParam();
    Bench b(r.type);
    b.folder.Write("KEEP.TXT", Pattern(1000));
    b.folder.Write("HOST.TXT", "host file\n");
    b.folder.Write("HUGE.DAT", Pattern(300000));
    b.folder.Write("DISK.IMG", "the open image's host file\n");
    b.folder.Write("DISK.IMG.6", "an earlier copy\n");
    if (r.type.DSM <= 255) {
        ASSERT_TRUE(ImportHostFile(b.state, "KEEP.TXT").done());
    }
    if (r.setUp) r.setUp(b);
    if (r.readOnly) {
        b.state.disk.imageFile = std::make_unique<MemoryRecordFile>(b.Image().bytes(), true);
        ListDirectory(b.state.disk, b.state.files);
    }
    ASSERT_TRUE(RefreshHostRows(b.state).ok());
    const auto image = Fingerprint(static_cast<MemoryRecordFile&>(*b.state.disk.imageFile).bytes());
    const auto folder = FolderFingerprints(b);
    b.prompt.shown.clear();
    for (const std::string& a : r.answers) b.prompt.Answer(a);

    const Outcome outcome = r.act(b);
    EXPECT_EQ(outcome.kind, Outcome::Refused) << outcome.error;
    std::vector<Shown> shown = r.shown;  // "{image}" stands for the image's path
    for (Shown& m : shown)
        if (const auto at = m.text.find("{image}"); at != std::string::npos)
            m.text.replace(at, 7, b.state.disk.imagePath);
    EXPECT_EQ(b.prompt.shown, shown);
    EXPECT_TRUE(b.prompt.Clean());
    EXPECT_EQ(Fingerprint(static_cast<MemoryRecordFile&>(*b.state.disk.imageFile).bytes()), image);
    EXPECT_EQ(FolderFingerprints(b), folder);
}

INSTANTIATE_TEST_SUITE_P(
    EveryRefusal, Refusals,
    ::testing::Values(
        // Import: its name, room, read-only and disk-type refusals are pinned by the import's own tests.
        Refusal{"ImportAtAViewingSkewBeyondSpt",
                [](Bench& b) { return Import(b, "HOST.TXT"); },
                {},
                {Message(kSkewTooWide, "Viewing Skew")},
                kDefaultType,
                false,
                [](Bench& b) { ApplyViewingSkew(b.state, 30); }},
        Refusal{"DeleteAtAViewingSkewBeyondSpt",
                [](Bench& b) { return DropImageFile(b, "KEEP.TXT"); },
                {},
                {Message(kSkewTooWide, "Viewing Skew")},
                kDefaultType,
                false,
                [](Bench& b) { ApplyViewingSkew(b.state, 30); }},
        // Export.
        Refusal{"ExportOfACpmFileNamedLikeTheImage",
                [](Bench& b) { return ExportImageFile(b.state, b.RowOf("DISK.IMG")); },
                {},
                {Message("Cannot copy file over Disk Image file 'DISK.IMG'", "Error")},
                kDefaultType,
                false,
                [](Bench& b) { b.Put(1, {EntryOf("DISK", "IMG", 0, 0, 1, {3})}); }},
        Refusal{"ExportOverAHostFileAnsweredNo",
                [](Bench& b) { return ExportImageFile(b.state, b.RowOf("KEEP.TXT")); },
                {"No"},
                {Question("File 'KEEP.TXT' Exists\r\nOverwrite ?", "File Exists")}},
        Refusal{"ExportOfAMessageRow",
                [](Bench& b) { return ExportImageFile(b.state, 0); },
                {},
                {},
                kDefaultType,
                false,
                [](Bench& b) { (void)DeleteImageFile(b.state, "KEEP.TXT", 0); }},
        // Delete.
        Refusal{"DeleteOfACpmFileAnsweredNo",
                [](Bench& b) { return DropImageFile(b, "KEEP.TXT"); },
                {"No"},
                {Question("Delete File 'KEEP.TXT'", "DELETE?")}},
        Refusal{"DeleteFromAReadOnlyImage",
                [](Bench& b) { return DropImageFile(b, "KEEP.TXT"); },
                {},
                {Message("File '{image}' " + kReadOnly, "Read Only")},
                kDefaultType,
                true},
        Refusal{"DeleteOfTheOpenImagesHostFile",
                [](Bench& b) { return DropHostFile(b, "DISK.IMG"); },
                {},
                {Message("Cannot Delete File, must close file first", "Delete ERROR")}},
        Refusal{"DeleteOfAHostFileAnsweredNo",
                [](Bench& b) { return DropHostFile(b, "HOST.TXT"); },
                {"No"},
                {Question("Delete File 'HOST.TXT'", "DELETE?")}},
        // Create.
        Refusal{"CreateWithAnEmptyName", [](Bench& b) { return Create(b, "  "); }, {}, {}},
        Refusal{"CreateWithTheUntouchedName",
                [](Bench& b) { return Create(b, " 8.3 "); },
                {},
                {Message("Enter File Name first", "Data Missing")}},
        Refusal{"CreateOfASizeBeyondTheRange",
                [](Bench& b) { return Create(b, "NEW.IMG", "3,000,000,000"); },
                {},
                {Message(kSizeTooLargeText, kFileSizeTitle)}},
        Refusal{
            "CreateUnderTheOpenImagesName",
            [](Bench& b) { return Create(b, "DISK.IMG"); },
            {},
            {Message("'DISK.IMG' is the image open in the main window.\r\nClose it first to create a new image under "
                     "its name.",
                     "Image Open")}},
        Refusal{"CreateOverAnExistingFileAnsweredNo",
                [](Bench& b) { return Create(b, "HOST.TXT"); },
                {"No"},
                {Question("File Exists, Overwrite File?", "Overwrite")}},
        // Skewed copy.
        Refusal{"SkewedCopyForAnEmptyAnswer", [](Bench& b) { return SaveSkewedCopyForAnswer(b.state, " "); }, {}, {}},
        Refusal{"SkewedCopyForAnAnswerThatIsNoNumber",
                [](Bench& b) { return SaveSkewedCopyForAnswer(b.state, "six"); },
                {},
                {}},
        Refusal{"SkewedCopyAtASkewBeyondSpt",
                [](Bench& b) { return SaveSkewedCopyForAnswer(b.state, "99"); },
                {},
                {Message("Skew 99 is outside the allowed range 0 to 26 (the sectors per track of this disk)",
                         "Save Skewed file")}},
        Refusal{"SkewedCopyForAnAnswerLeadingIntoAnotherFolder",
                [](Bench& b) { return SaveSkewedCopyForAnswer(b.state, "3/../x"); },
                {},
                {Message("The answer '3/../x' cannot end a file name: it holds a path separator or a control character",
                         "Save Skewed file")}},
        Refusal{"SkewedCopyOverAnExistingCopyAnsweredNo",
                [](Bench& b) { return SaveSkewedCopyForAnswer(b.state, "6"); },
                {"No"},
                {Question("File 'DISK.IMG.6' Exists\r\nOverwrite ?", "File Exists")}}),
    testing::NameOfRow{});

}  // namespace
}  // namespace morvane
