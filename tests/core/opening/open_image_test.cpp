#include "core/opening/open_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/listing.h"
#include "core/disk/listing_rows.h"
#include "core/host/host_list.h"
#include "core/opening/near_length.h"
#include "core/platform/host_files.h"
#include "core/session.h"
#include "core/tools/viewing_skew.h"
#include "core/transfer/import.h"
#include "support/fake_environment.h"
#include "support/filled_image.h"
#include "support/row_name.h"
#include "support/scripted_prompt.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"

namespace morvane {
namespace {

using testing::Shown;

// A catalogue entry line: numbers least significant byte first, as the file stores them.
std::string Line(std::uint32_t size, int spt, int bsh, int blm, int exm, int dsm, int drm, const char* al, int cks,
                 int off, const std::string& description) {
    auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int k = 0; k < bytes; ++k) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", (v >> (8 * k)) & 0xFF);
            out += hex;
        }
        return out;
    };
    return le(size, 4) + " " + le(static_cast<std::uint16_t>(spt), 2) + le(bsh, 1) + le(blm, 1) + le(exm, 1) +
           le(dsm, 2) + le(drm, 2) + al + le(cks, 2) + le(static_cast<std::uint16_t>(off), 2) + " = " + description;
}

const std::string kDefaultLine = "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD 77x26x128, 243K";

// Host files whose image opens read-only, or not at all.
class RestrictedHostFiles : public LocalHostFiles {
public:
    Result<std::unique_ptr<RecordFile>> OpenRecords(const std::string& path) override {
        if (refuse) return Status::Fail("File '" + path + "' cannot be opened: Permission denied");
        auto bytes = ReadFile(path);
        if (!bytes) return bytes.status();
        return std::unique_ptr<RecordFile>(new MemoryRecordFile(*bytes, true));
    }
    bool refuse = false;
};

class OpeningBench : public ::testing::Test, public morvane::testing::SessionRig<LocalHostFiles> {
protected:
    OpeningBench() { state.hostFolder = folder.Folder(); }

    void Catalogue(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        folder.Write("CPMDisks.txt", text);
        ReadCatalogue(state);
    }
    void Open(const std::string& name, const OpenOptions& options = {}) {
        caption = ImageCaption(OpenImage(state, folder.Path(name), options));
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (const auto& r : ImageListRows(state.disk, ListDirectory(state.disk, state.files), state.thousandsSeparator)) rows.push_back(r.text);
        return rows;
    }

    testing::TempFolder folder;
    std::string caption;  // the caption line of the last opening
};

TEST_F(OpeningBench, DefaultTypeOpensWithItsParametersAndListing) {
    Catalogue({"; comment", kDefaultLine});
    folder.WriteSized("CPM22.DSK", 256256);
    Open("CPM22.DSK");
    const OpenDisk& d = state.disk;
    ASSERT_TRUE(d.IsOpen());
    EXPECT_EQ(caption, folder.Folder() + "CPM22.DSK      8\" SSSD 77x26x128, 243K");
    EXPECT_EQ(d.imageName, "CPM22.DSK");
    EXPECT_EQ(d.imagePath, folder.Path("CPM22.DSK"));
    EXPECT_EQ((std::vector<int>{d.SPT, d.BSH, d.BLM, d.EXM, d.DSM, d.DRM, d.dirBlocks, d.CKS, d.OFF, d.blockRecords}),
              (std::vector<int>{26, 3, 7, 0, 242, 63, 2, 16, 2, 8}));
    EXPECT_TRUE(d.mapping.KeepsOrder());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"<No Files>"}));
    EXPECT_EQ(StatusLineText(ListDirectory(state.disk, state.files), state.thousandsSeparator), "Total Files =0  Free Space = 246,784");
    EXPECT_FALSE(d.imageFile->ReadOnly());
    EXPECT_TRUE(prompt.shown.empty());
}

struct NearLength {
    std::string name;
    std::size_t length;
    std::string row;    // as the host list shows the file
    bool chosenByHand;  // opened as type 1 by hand, not through the length question
    bool readOnly;      // and so captioned
};

class OpenedAsAType : public OpeningBench, public ::testing::WithParamInterface<NearLength> {};

// An image whose length names no type, opened read-only as a type near its length (or chosen by
// hand), is captioned with that type's description, as the host list names a file of its size, and
// "read-only"; an image of its type's size keeps its host row as the caption.
TEST_P(OpenedAsAType, OfAnotherSizeIsCaptionedWithItsTypeAndReadOnly) {
    const NearLength& c = GetParam();
    Catalogue({kDefaultLine});
    folder.WriteSized("IMAGE.DSK", c.length);
    if (!c.chosenByHand) prompt.Answer("Yes");
    Open("IMAGE.DSK", OpenOptions{{}, c.chosenByHand ? 1 : 0, {}});
    ASSERT_TRUE(state.disk.IsOpen());
    EXPECT_EQ(folder.Folder() + HostRowText("IMAGE.DSK", HostLengthText(state.catalogue, c.length)),
              folder.Folder() + c.row);
    EXPECT_EQ(caption,
              folder.Folder() + "IMAGE.DSK      8\" SSSD 77x26x128, 243K" + (c.readOnly ? " (read-only)" : ""));
    EXPECT_EQ(state.disk.imageFile->ReadOnly(), c.length != 256256);
    EXPECT_TRUE(prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(
    OpeningBench, OpenedAsAType,
    ::testing::Values(NearLength{"trailer_of_128_bytes", 256256 + 128, "IMAGE.DSK      250K", false, true},
                      NearLength{"cut_one_track_short", 256256 - 26 * 128, "IMAGE.DSK      247K", false, true},
                      NearLength{"chosen_by_hand", 256256 - 128, "IMAGE.DSK      250K", true, true},
                      NearLength{"type_of_its_size", 256256, "IMAGE.DSK      8\" SSSD 77x26x128, 243K", true, false}),
    testing::NameOfRow{});

// An image opened by its path from another folder than the host folder (as the command line opens
// one): the host folder stays, the caption names the image's own folder, and the diskdefs beside the
// image are read (without them the file would be a track short of the catalogue's type).
TEST_F(OpeningBench, AnImageElsewhereOpensByItsPathWithTheDefinitionsBesideIt) {
    Catalogue({kDefaultLine});
    testing::TempFolder elsewhere;
    elsewhere.Write("diskdefs",
                    "diskdef beside\n  seclen 128\n  tracks 76\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n"
                    "  boottrk 2\n  os 2.2\nend\n");
    elsewhere.WriteSized("AWAY.DSK", 76 * 26 * 128);
    const OpenedImage opened = OpenImage(state, elsewhere.Path("AWAY.DSK"));
    ASSERT_TRUE(state.disk.IsOpen());
    EXPECT_EQ(state.disk.formatName, "beside");
    EXPECT_EQ(state.disk.imagePath, elsewhere.Path("AWAY.DSK"));
    EXPECT_EQ(state.hostFolder, folder.Folder());
    EXPECT_EQ(ImageCaption(opened), elsewhere.Folder() + "AWAY.DSK       beside");
    EXPECT_TRUE(prompt.Clean());
}

struct WrittenAtSkew {
    std::string name;
    int storedAt;            // the skew the files were written at
    int viewingSkew;         // the viewing skew before the opening
    std::string formatName;  // the format that opens it; empty: the catalogue type
    int shownSkew;
};

class OpenedAtTheSkewWritten : public OpeningBench, public ::testing::WithParamInterface<WrittenAtSkew> {};

// A format of the image's length that differs from the catalogue's type only in its skew opens the
// image where it reads the directory clearly better than the type at the viewing skew; where the type
// reads it as well, the type keeps it.
TEST_P(OpenedAtTheSkewWritten, AsTheFormatReadingItClearlyBetter) {
    const WrittenAtSkew& c = GetParam();
    Catalogue({kDefaultLine});
    folder.Write("diskdefs",
                 "diskdef sssd6\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n"
                 "  skew 6\n  boottrk 2\n  os 2.2\nend\n");
    const Bytes plain = testing::FilledImage(testing::kDefaultType, 6);
    ASSERT_FALSE(plain.empty());
    const Bytes image = c.storedAt == 0 ? plain : testing::StoredAtSkew(plain, 26, c.storedAt);
    folder.Write("FILLED.DSK", image);
    state.disk.viewingSkew = c.viewingSkew;
    Open("FILLED.DSK");
    ASSERT_TRUE(state.disk.IsOpen());
    EXPECT_EQ(state.disk.formatName, c.formatName);
    EXPECT_EQ(ViewingSkewToShow(state.disk, c.viewingSkew), c.shownSkew);
    std::vector<std::string> names;
    for (const ListedFile& f : ListDirectory(state.disk, state.files).files) names.push_back(f.name);
    EXPECT_EQ(names, testing::FilledNames(6));
    EXPECT_TRUE(prompt.Clean());
}

INSTANTIATE_TEST_SUITE_P(Images, OpenedAtTheSkewWritten,
                         ::testing::Values(WrittenAtSkew{"written_at_6_viewed_at_0", 6, 0, "sssd6", 6},
                                           WrittenAtSkew{"written_at_6_viewed_at_6", 6, 6, "", 6},
                                           WrittenAtSkew{"written_at_0_viewed_at_0", 0, 0, "", 0}),
                         testing::NameOfRow{});

TEST_F(OpeningBench, HostNameWithABlankOpensThatFile) {
    Catalogue({kDefaultLine});
    folder.WriteSized("my disk.dsk", 256256);
    folder.WriteSized("my", 10);
    Open("my disk.dsk");
    EXPECT_TRUE(state.disk.IsOpen());
    EXPECT_EQ(state.disk.imagePath, folder.Path("my disk.dsk"));
}

TEST_F(OpeningBench, MissingFileIsARow) {
    Catalogue({kDefaultLine});
    Open("GONE.DSK");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"File '" + folder.Path("GONE.DSK") + "' Not exist"}));
    EXPECT_FALSE(state.disk.IsOpen());
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(OpeningBench, UnlistedSizeIsRefusedEachTime) {
    Catalogue({kDefaultLine});
    // More than a track (26 x 128 bytes) off the type: no question, only the refusal.
    folder.WriteSized("ODD.DSK", 256256 + 4096);
    const Shown refusal{
        "message",
        "File '" + folder.Path("ODD.DSK") + "' Not a listed disk image size in '" + folder.Path("CPMDisks.txt") + "'",
        "File Type Error"};
    for (int attempt = 0; attempt < 2; ++attempt) {
        Open("ODD.DSK");
        EXPECT_FALSE(state.disk.IsOpen());
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(caption, folder.Folder() + "ODD.DSK        254K");
    }
    EXPECT_EQ(prompt.shown, (std::vector<Shown>{refusal, refusal}));
}

TEST_F(OpeningBench, LaterLineOfTheSameSizeWins) {
    Catalogue({kDefaultLine, Line(256256, 26, 4, 15, 1, 120, 127, "C000", 32, 2, "same size, 2K blocks")});
    folder.WriteSized("TWO.DSK", 256256);
    Open("TWO.DSK");
    EXPECT_EQ(state.disk.BSH, 4);
    EXPECT_EQ(state.disk.DRM, 127);
    EXPECT_EQ(StatusLineText(ListDirectory(state.disk, state.files), state.thousandsSeparator),
              "Total Files =0  Free Space = 243,712");  // 119 blocks of 2 KB
}

TEST_F(OpeningBench, TypeLargerThanItsSizeIsNotBigEnough) {
    Catalogue({Line(256256, 26, 3, 7, 0, 250, 63, "C000", 16, 2, "too many blocks")});
    folder.WriteSized("SHORT.DSK", 256256);
    Open("SHORT.DSK");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"File '" + folder.Path("SHORT.DSK") + "' Not Big Enough"}));
    EXPECT_FALSE(state.disk.IsOpen());
}

TEST_F(OpeningBench, TypesThatCannotAddressAnImageAreRefused) {
    const struct {
        std::string line;
        std::string reason;
    } cases[] = {
        {Line(1024, 0, 3, 7, 0, 0, 3, "8000", 0, 0, "no sectors"), "has SPT 0: sectors per track must be 1 to 256"},
        {Line(1024, 257, 3, 7, 0, 0, 3, "8000", 0, 0, "wide"), "has SPT 257: sectors per track must be 1 to 256"},
        {Line(1024, -26, 3, 7, 0, 0, 3, "8000", 0, 0, "negative"), "has SPT -26: sectors per track must be 1 to 256"},
        {Line(1024, 8, 3, 7, 0, 0, 3, "8000", 0, -1, "off"), "has OFF -1: reserved tracks cannot be negative"},
        {Line(1024, 8, 24, 0xFF, 0, 0, 3, "8000", 0, 0, "huge"),
         "has BSH 24: its blocks are too large to count in 32 bits"},
        {Line(1024, 8, 255, 0xFF, 0, 0, 3, "8000", 0, 0, "shift"),
         "has BSH 255: its blocks are too large to count in 32 bits"},
        {Line(1024, 256, 16, 0xFF, 0, 65535, 3, "8000", 0, 0, "far"),
         "needs 549,755,813,888 bytes: more than 32-bit record and byte numbers reach"},
        {Line(1024, 256, 8, 0xFF, 0, 65535, 3, "8000", 0, 32767, "tracks"),
         "needs 3,221,192,704 bytes: more than 32-bit record and byte numbers reach"},
    };
    for (const auto& c : cases) {
        // An image already listed keeps its parameters when the next type is refused.
        Catalogue({kDefaultLine, c.line});
        folder.WriteSized("GOOD.DSK", 256256);
        Open("GOOD.DSK");
        ASSERT_TRUE(state.disk.IsOpen());
        state.disk.imageFile.reset();

        folder.WriteSized("BAD.DSK", 1024);
        prompt.shown.clear();
        Open("BAD.DSK");
        EXPECT_FALSE(state.disk.IsOpen()) << c.reason;
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(prompt.shown,
                  (std::vector<Shown>{{"message",
                                       "File '" + folder.Path("BAD.DSK") + "' cannot be opened: disk type 2 in '" +
                                           folder.Path("CPMDisks.txt") + "' " + c.reason,
                                       "File Type Error"}}));
        EXPECT_EQ(state.disk.SPT, 26);
    }
}

TEST_F(OpeningBench, InvalidDirectoryDigitIsReportedAndOpeningGoesOn) {
    Catalogue({Line(256256, 26, 3, 7, 0, 242, 63, "1000", 16, 2, "bad AL0")});
    folder.WriteSized("AL.DSK", 256256);
    Open("AL.DSK");
    EXPECT_TRUE(state.disk.IsOpen());
    EXPECT_EQ(state.disk.dirBlocks, 0);
    EXPECT_EQ(prompt.shown,
              (std::vector<Shown>{{"message", "Invalid HEX code in Directory Allocation Block", "Error"}}));
    EXPECT_EQ(StatusLineText(ListDirectory(state.disk, state.files), state.thousandsSeparator), "Total Files =0  Free Space = 248,832");
}

// Kaypro II: 5.25" SSDD 40x10x512, one reserved track.
const std::string kKayproLine = Line(204800, 40, 3, 7, 0, 194, 63, "C000", 16, 1, "Kaypro II");

// Another program (morvane-cli, or any other) puts a file into the open image: the next listing shows
// it, and the window's own import reads the directory afresh, so it takes another entry.
TEST_F(OpeningBench, FilesPutByAnotherProgramShowAndAreNeverOverwritten) {
    Catalogue({kKayproLine});
    folder.WriteSized("KAYPRO.DSK", 204800);
    folder.Write("ONE.TXT", "one");
    folder.Write("TWO.TXT", "two");
    Open("KAYPRO.DSK");
    ASSERT_EQ(Rows(), (std::vector<std::string>{"<No Files>"}));

    testing::ScriptedPrompt otherPrompt;
    Session other{otherPrompt, env, files};
    other.hostFolder = folder.Folder();
    ReadCatalogue(other);
    OpenImage(other, folder.Path("KAYPRO.DSK"));
    ASSERT_TRUE(ImportHostFile(other, folder.Path("ONE.TXT"), 0, {}).done());

    ASSERT_TRUE(ImportHostFile(state, folder.Path("TWO.TXT"), 0, {}).done());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ONE.TXT        1     (      128)  #0  ---",
                                                "TWO.TXT        1     (      128)  #0  ---"}));
    EXPECT_TRUE(prompt.shown.empty());
}

// The open image's file shrinks, is replaced by another file of its name, or vanishes: each next
// listing follows the file at the path and says when it can no longer list it.
TEST_F(OpeningBench, ImageShrunkReplacedOrRemovedWhileOpen) {
    Catalogue({kDefaultLine});
    const std::string path = folder.WriteSized("CPM22.DSK", 256256);
    Open("CPM22.DSK");
    ASSERT_TRUE(state.disk.IsOpen());

    // Written beside it and renamed over it, as editors and copy tools do: the new file is listed.
    std::vector<unsigned char> image(256256, 0xE5);
    const std::string name = "NEW     TXT";
    std::fill(image.begin() + 52 * 128, image.begin() + 52 * 128 + 32, 0);
    std::copy(name.begin(), name.end(), image.begin() + 52 * 128 + 1);
    image[52 * 128 + 15] = 1;
    folder.Write("CPM22.NEW", image);
    std::filesystem::rename(folder.Path("CPM22.NEW"), path);
    Listing listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"NEW.TXT        1     (      128)  #0  ---"}));
    folder.Write("MORE.TXT", "more");
    ASSERT_TRUE(ImportHostFile(state, folder.Path("MORE.TXT"), 0, {}).done());
    EXPECT_EQ(folder.Read("CPM22.DSK")[52 * 128 + 32 + 1], 'M');  // into the file now at the path

    std::filesystem::resize_file(path, 200000);
    listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"File '" + path + "' Not Big Enough"}));
    EXPECT_FALSE(state.disk.IsOpen());

    std::filesystem::resize_file(path, 256256);
    Open("CPM22.DSK");
    ASSERT_TRUE(state.disk.IsOpen());
    std::filesystem::remove(path);
    listed = ListDirectory(state.disk, state.files);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"File '" + path + "' Not exist"}));
    EXPECT_FALSE(state.disk.IsOpen());
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(OpenImageReadOnly, ImageThatRefusesWritingIsListed) {
    testing::TempFolder folder;
    testing::SessionRig<RestrictedHostFiles> rig;
    auto& [prompt, env, files, state] = rig;
    state.hostFolder = folder.Folder();
    folder.Write("CPMDisks.txt", kDefaultLine + "\r\n");
    ReadCatalogue(state);
    std::vector<unsigned char> image(256256, 0xE5);
    const std::string name = "STAT    COM";
    std::fill(image.begin() + 52 * 128, image.begin() + 52 * 128 + 32, 0);
    std::copy(name.begin(), name.end(), image.begin() + 52 * 128 + 1);
    image[52 * 128 + 15] = 41;
    folder.Write("RO.DSK", image);

    OpenImage(state, folder.Path("RO.DSK"));
    ASSERT_TRUE(state.disk.IsOpen());
    EXPECT_TRUE(state.disk.imageFile->ReadOnly());
    ASSERT_EQ(ImageListRows(state.disk, ListDirectory(state.disk, state.files), state.thousandsSeparator).size(), 1u);
    EXPECT_EQ(ImageListRows(state.disk, ListDirectory(state.disk, state.files), state.thousandsSeparator)[0].text, "STAT.COM       41    (    5,248)  #0  ---");

    state.disk.imageFile.reset();
    files.refuse = true;
    OpenImage(state, folder.Path("RO.DSK"));
    EXPECT_FALSE(state.disk.IsOpen());
    EXPECT_EQ(
        prompt.shown,
        (std::vector<Shown>{
            {"message", "File '" + folder.Path("RO.DSK") + "' cannot be opened: Permission denied", "File Error"}}));
}

TEST(OpenImageReadOnly, HostFileWithoutWritePermissionOpensReadOnly) {
    testing::TempFolder folder;
    const std::string path = folder.WriteSized("RO.DSK", 256256);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    if (access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write to any file";
    testing::SessionRig<LocalHostFiles> rig;
    auto& [prompt, env, files, state] = rig;
    state.hostFolder = folder.Folder();
    folder.Write("CPMDisks.txt", kDefaultLine + "\r\n");
    ReadCatalogue(state);
    OpenImage(state, folder.Path("RO.DSK"));
    ASSERT_TRUE(state.disk.IsOpen());
    EXPECT_TRUE(state.disk.imageFile->ReadOnly());
    EXPECT_EQ(StatusLineText(ListDirectory(state.disk, state.files), state.thousandsSeparator), "Total Files =0  Free Space = 246,784");
}

}  // namespace
}  // namespace morvane
