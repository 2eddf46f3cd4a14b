/*
 * Tests that opening one image after another in a single session leaves the second image reading
 * exactly as a fresh session reads it. The fixture writes a one-line catalogue, a diskdefs file
 * and two host files into a temporary folder. It then builds each image by opening it as a format,
 * a type or a design and importing both files. Opener wraps a session over those folders: Open
 * answers any queued question, opens the image and applies an optional viewing skew, and Read
 * takes a Reading of what the open disk shows. Each Sequence is opened as `then` in a fresh Opener
 * and compared with an Opener that opened `first` beforehand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/format_memory.h"
#include "core/disk/listing_rows.h"
#include "core/opening/chosen_format.h"
#include "core/opening/open_image.h"
#include "core/session.h"
#include "core/tools/viewing_skew.h"
#include "core/transfer/export.h"
#include "core/transfer/import.h"
#include "support/container_fixtures.h"
#include "support/row_name.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"

namespace morvane {
namespace {

// Written with a CRLF as the whole of CPMDisks.txt, so every Opener's ReadCatalogue sees this one
// line.
const std::string kDefaultLine = "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD 77x26x128, 243K";
// The default type's length and tracks with twice the directory entries.
const char* const kWideDirectory = "00E90300 1A00030700F2007F00F00020000200";

// Two formats of the default type's length: one whose byte 13 counts a last record's unused bytes, one
// whose sectors lie at a skew of 6.
const char* const kDiskDefinitions =
    "diskdef isx-8\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n"
    "  boottrk 2\n  os isx\nend\n"
    "diskdef skew-8\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n"
    "  skew 6\n  boottrk 2\n  os 2.2\nend\n";

// A file whose last record is partly used, and one of several blocks.
const std::string kTiny = "eighteen bytes !\r\n";
// TINY.TXT's 18 bytes fill less than one 128-byte record; LONGER.TXT's 3000 bytes need 24 records,
// which at the diskdefs' 1024-byte blocks spread over 3 blocks.
const std::string kLonger(3000, 'L');

// One opening as the user makes it: the image, what was named for it, the answer to the question it
// asks, and a viewing skew the user then reads it at.
struct Opening {
    std::string image;
    // Left default, the image is opened with nothing named, so it is found by its length or by a
    // format remembered for the file.
    OpenOptions options{};
    // Queued with prompt.Answer before the open when non-empty; the NEAR.IMG openings answer
    // "Yes".
    std::string answer{};
    // Applied only after the open, so it changes the reading of a disk already opened.
    std::optional<int> viewingSkew{};
};

// What an open disk reads as, as far as the user sees it or a copy depends on it.
struct Reading {
    // When this stays false, Read fills only the caption and leaves every other field at its
    // default.
    bool open = false;
    std::string caption;
    std::vector<std::string> rows;
    std::vector<std::int64_t> lengths;
    std::string formatName;
    int catalogueType = 0;
    std::string designCode;
    bool formatNamed = false;
    bool reversedByteCount = false;
    std::int32_t tableSkew = 0;
    bool skewFixed = false;
    bool readOnly = false;
    std::string memoryDoubt;
    // Stays empty when the disk has no TINY.TXT or its export is not done.
    std::vector<unsigned char> tinyExported;
};

// Uses EXPECT rather than ASSERT, so one run reports every field that differs, not just the first.
void ExpectSameReading(const Reading& after, const Reading& fresh) {
    EXPECT_EQ(after.open, fresh.open);
    EXPECT_EQ(after.caption, fresh.caption);
    EXPECT_EQ(after.rows, fresh.rows);
    EXPECT_EQ(after.lengths, fresh.lengths);
    EXPECT_EQ(after.formatName, fresh.formatName);
    EXPECT_EQ(after.catalogueType, fresh.catalogueType);
    EXPECT_EQ(after.designCode, fresh.designCode);
    EXPECT_EQ(after.formatNamed, fresh.formatNamed);
    EXPECT_EQ(after.reversedByteCount, fresh.reversedByteCount);
    EXPECT_EQ(after.tableSkew, fresh.tableSkew);
    EXPECT_EQ(after.skewFixed, fresh.skewFixed);
    EXPECT_EQ(after.readOnly, fresh.readOnly);
    EXPECT_EQ(after.memoryDoubt, fresh.memoryDoubt);
    EXPECT_EQ(after.tinyExported, fresh.tinyExported);
}

// A session over the host folder and the user's config folder the images were made in.
struct Opener : morvane::testing::SessionRig<LocalHostFiles> {
    // XDG_CONFIG_HOME points at the config folder where the fixture remembered WIDE.IMG's design.
    // hostFolder is set before ReadCatalogue runs, and that folder holds CPMDisks.txt and
    // diskdefs.
    Opener(const testing::TempFolder& host, const testing::TempFolder& config) : host(host), out() {
        env.variables["XDG_CONFIG_HOME"] = config.Path("");
        state.hostFolder = host.Folder();
        ReadCatalogue(state);
    }
    void Open(const Opening& opening) {
        if (!opening.answer.empty()) prompt.Answer(opening.answer);
        // Overwritten on each Open, so after two opens the caption is that of the second.
        caption = ImageCaption(OpenImage(state, host.Path(opening.image), opening.options));
        if (opening.viewingSkew) ApplyViewingSkew(state, *opening.viewingSkew);
    }
    Reading Read() {
        const OpenDisk& disk = state.disk;
        Reading r;
        r.open = disk.IsOpen();
        r.caption = caption;
        if (!r.open) return r;
        const Listing listing = ListDirectory(state.disk, state.files);
        // Row text uses the session's thousands separator, so the two sessions compare alike only
        // while that setting matches.
        for (const auto& row : ImageListRows(disk, listing, state.thousandsSeparator)) r.rows.push_back(row.text);
        for (const ListedFile& f : listing.files) r.lengths.push_back(f.ExactLength());
        r.formatName = disk.formatName;
        r.catalogueType = disk.catalogueType;
        r.designCode = disk.designCode;
        r.formatNamed = disk.formatNamed;
        r.reversedByteCount = disk.reversedByteCount;
        r.tableSkew = disk.tableSkew;
        r.skewFixed = disk.skewFixed;
        r.readOnly = disk.imageFile->ReadOnly();
        r.memoryDoubt = disk.memoryDoubt;
        // Only TINY.TXT is exported, into this Opener's own out folder, so the bytes reflect how
        // its partly used last record is cut.
        for (const ListedFile& f : listing.files)
            if (f.name == "TINY.TXT" && ExportFile(state, f, out.Folder()).done())
                r.tinyExported = out.Read("TINY.TXT");
        return r;
    }

    // Held by reference, so the fixture's host folder must outlive the Opener.
    const testing::TempFolder& host;
    testing::TempFolder out;
    std::string caption;
};

// Images that hold TINY.TXT and LONGER.TXT as written by their own format, type or design, and one a
// record short of the default type's length.
class OpeningAfterOpening : public ::testing::Test {
protected:
    OpeningAfterOpening() {
        host.Write("CPMDisks.txt", kDefaultLine + "\r\n");
        host.Write("diskdefs", kDiskDefinitions);
        host.Write("TINY.TXT", kTiny);
        host.Write("LONGER.TXT", kLonger);
        Make("ISX.IMG", [](Session& s, std::unique_ptr<RecordFile> file) {
            OpenImageFileAsFormat(s, std::move(file), *FindKnownFormat(s, "isx-8"), true);
        });
        Make("SKEW.IMG", [](Session& s, std::unique_ptr<RecordFile> file) {
            OpenImageFileAsFormat(s, std::move(file), *FindKnownFormat(s, "skew-8"), true);
        });
        Make("TYPE.IMG",
             [](Session& s, std::unique_ptr<RecordFile> file) { OpenImageFileAsType(s, std::move(file), 1); });
        Make("WIDE.IMG", [](Session& s, std::unique_ptr<RecordFile> file) {
            OpenImageFileAsDesign(s, std::move(file), kWideDirectory);
        });
        // NEAR.IMG is TYPE.IMG less its last record, 256256 − 128 = 256128 bytes.
        std::vector<unsigned char> near = host.Read("TYPE.IMG");
        near.resize(near.size() - 128);
        host.Write("NEAR.IMG", near);
        // The design is what the user created WIDE.IMG at, remembered for the file.
        Opener rig(host, config);
        const auto key = KeyOfImage(rig.files, host.Path("WIDE.IMG"));
        // The && makes RememberFormat run only when a key was found.
        EXPECT_TRUE(key && RememberFormat(rig.env, rig.files, *key, {ChosenFormat::Kind::Design, kWideDirectory, ""}));
        const std::string containers = testing::ContainerFixtureFolder();
        // Copied only when the container fixtures are available; otherwise the sequences that need
        // them skip.
        if (!containers.empty()) std::filesystem::copy_file(containers + "ibm3740.imd", host.Path("IBM3740.IMD"));
    }

    template <class OpenAs>
    void Make(const std::string& name, OpenAs openAs) {
        // 77 tracks × 26 sectors × 128 bytes from the diskdefs gives 256256 bytes.
        host.WriteSized(name, 256256);
        Opener rig(host, config);
        ImageFileOpened opened = OpenImageFile(rig.state, host.Path(name));
        openAs(rig.state, std::move(opened.file));
        // A failure returns from this Make only, and the message carries the image's name.
        ASSERT_TRUE(rig.state.disk.IsOpen()) << name;
        const FileChoices allow{ImplausibleWrites::Allow};
        for (const char* file : {"TINY.TXT", "LONGER.TXT"})
            ASSERT_TRUE(ImportHostFile(rig.state, host.Path(file), 0, allow).done()) << name << " " << file;
    }

    testing::TempFolder host, config;
};

// The name becomes the row's test name through NameOfRow.
struct Sequence {
    std::string name;
    Opening first, then;
    bool needsContainers = false;
};

class EachOpeningAfterAnother : public OpeningAfterOpening, public ::testing::WithParamInterface<Sequence> {};

TEST_P(EachOpeningAfterAnother, ReadsAsAFreshSessionReadsIt) {
    const Sequence& c = GetParam();
    if (c.needsContainers && !std::filesystem::exists(host.Path("IBM3740.IMD")))
        GTEST_SKIP() << "no container fixtures";
    // Gives the expected reading: `then` opened in a session that has opened nothing else.
    Opener fresh(host, config);
    fresh.Open(c.then);
    const Reading expected = fresh.Read();
    ASSERT_TRUE(expected.open);
    // A clean prompt shows the open left no question unanswered.
    ASSERT_TRUE(fresh.prompt.Clean());

    // Both Openers share the host and config folders but not their out folders.
    Opener after(host, config);
    after.Open(c.first);
    ASSERT_TRUE(after.state.disk.IsOpen());
    // `first` stays open here, so this open has to replace it completely for the readings to
    // match.
    after.Open(c.then);
    ExpectSameReading(after.Read(), expected);
    EXPECT_TRUE(after.prompt.Clean());
}

OpenOptions NamedFormat(const std::string& name) {
    OpenOptions options;
    options.formatName = name;
    return options;
}
OpenOptions NamedType(int type) {
    OpenOptions options;
    options.catalogueType = type;
    return options;
}
// Built once at namespace scope and copied into each Sequence's Opening.
const OpenOptions kIsx = NamedFormat("isx-8");
const OpenOptions kSkew = NamedFormat("skew-8");
const OpenOptions kType = NamedType(1);

// The cases cross format, design and type openings both ways. They also open with a viewing skew
// first, read NEAR.IMG after a "Yes", use an IMD container on either side and open the same image
// twice. A bare {"WIDE.IMG"} relies on the remembered design, and a bare {"TYPE.IMG"} on its
// length.
INSTANTIATE_TEST_SUITE_P(
    OpeningAfterOpening, EachOpeningAfterAnother,
    ::testing::Values(Sequence{"format_then_design", {"ISX.IMG", kIsx}, {"WIDE.IMG"}},
                      Sequence{"design_then_format", {"WIDE.IMG"}, {"ISX.IMG", kIsx}},
                      Sequence{"type_then_format", {"TYPE.IMG", kType}, {"SKEW.IMG", kSkew}},
                      Sequence{"format_then_type_by_length", {"SKEW.IMG", kSkew}, {"TYPE.IMG"}},
                      Sequence{"design_then_type_named", {"WIDE.IMG"}, {"TYPE.IMG", kType}},
                      Sequence{"type_at_a_viewing_skew_then_design", {"TYPE.IMG", {}, "", 6}, {"WIDE.IMG"}},
                      Sequence{"format_at_a_viewing_skew_then_type", {"SKEW.IMG", kSkew, "", 3}, {"TYPE.IMG", kType}},
                      Sequence{"read_only_near_length_then_type", {"NEAR.IMG", {}, "Yes"}, {"TYPE.IMG"}},
                      Sequence{"format_then_near_length", {"ISX.IMG", kIsx}, {"NEAR.IMG", {}, "Yes"}},
                      Sequence{"container_then_raw_image", {"IBM3740.IMD"}, {"ISX.IMG", kIsx}, true},
                      Sequence{"design_then_container", {"WIDE.IMG"}, {"IBM3740.IMD"}, true},
                      Sequence{"the_same_image_again", {"ISX.IMG", kIsx}, {"ISX.IMG", kIsx}}),
    testing::NameOfRow{});

}  // namespace
}  // namespace morvane
