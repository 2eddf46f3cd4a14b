/*
 * Tests the measure of how well an image's bytes read as a CP/M directory under a given type and
 * skew, and the choices built on it. Those choices are ranking the catalogue's types for an image,
 * the skew or type hint offered after opening, and the read-only offer when an image's length
 * misses its type. Single-entry cases pin down what makes an entry sound or unsound. Other cases
 * check that scoring every skew from one read equals scoring each skew through its own sector
 * table. Hostile parameters and bytes must still give an answer within range.
 */
#include "core/disk/directory_plausibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/directory_hint.h"
#include "core/disk/type_candidates.h"
#include "core/opening/near_length.h"
#include "core/opening/open_image.h"
#include "core/session.h"
#include "core/tools/viewing_skew.h"
#include "support/filled_image.h"
#include "support/row_name.h"
#include "ui/window/window_state.h"

namespace morvane {
namespace {

using testing::BlankEntry;
using testing::entry;
using testing::FilledImage;
using testing::FilledNames;
using testing::kDefaultType;
using testing::kDshdType;
using testing::Range;
using testing::StoredAtSkew;
using Kind = DirectoryHint::Kind;

// Lines as CPMDisks.txt holds them; the text after the equals sign is the type's name, which the
// type hint quotes.
const std::string kSssd = "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD 77x26x128, 243K";
// The same image size with 2 KB blocks, 121 of them and 128 entries: an 8" image of kSssd read as
// this shows its first data blocks as directory and its files with more blocks than they fill.
const std::string kSssdTwoK = "00E90300 1A00040F0178007F00C00020000200 = 8\" SSSD 2K blocks";
const std::string kDshd = "00801600 4800040F00C602FF00F00040000200 = 3.5\" DSHD 160x18x512, 1,422K";

// Cut and WithTrailer shorten or pad an image by a byte count, giving lengths that match no
// catalogue line.
Bytes Cut(Bytes image, std::size_t bytes) {
    image.resize(image.size() - bytes);
    return image;
}
Bytes WithTrailer(Bytes image, std::size_t bytes) {
    image.resize(image.size() + bytes, 0);
    return image;
}

// The default SSSD image with 14 files written, laid out as detect reads it at skew 0.
Bytes Sssd() { return FilledImage(kDefaultType, 14); }

TEST(DirectoryPlausibility, FilledImagesHaveTheirTypesLength) {
    EXPECT_EQ(Sssd().size(), kDefaultType.size);
    EXPECT_EQ(FilledImage(kDshdType, 14).size(), kDshdType.size);
}

// An image as a user meets it: detect's first line, the hint after opening (the length question
// answered Yes where one comes), and the names once the hint is taken.
struct Met {
    // One row: the catalogue lines, the image, whether opening asks the length question, detect's
    // best type, skew and file count, the length difference, and the hint.
    std::string name;
    std::vector<std::string> catalogue;
    Bytes (*image)();
    bool lengthQuestion;
    int type, skew, files;  // detect's first line; its files are listed once the hint is taken
    // Image length minus the type's length: +128 for the trailer row, and −26 × 128 = −3,328 for
    // the image one track short.
    std::int64_t lengthDifference;
    Kind hint;
    int offered;  // the hint's skew or type
};

class DetectAndTheHint : public ::testing::TestWithParam<Met> {};

TEST_P(DetectAndTheHint, TellTheRightSkewAndType) {
    const Met& c = GetParam();
    const Bytes image = c.image();
    testing::Bench bench(kDefaultType);
    AppState& state = bench.state;
    std::string lines;
    // Lines end in CR LF, as the catalogue file is written.
    for (const std::string& line : c.catalogue) lines += line + "\r\n";
    bench.folder.Write("CPMDisks.txt", lines);
    bench.folder.Write("IMAGE.DSK", image);
    ReadCatalogue(state);

    MemoryRecordFile file(image);
    // Ranking reads the bytes directly, before any open, so detect's answer is checked apart from
    // the hint.
    const std::vector<TypeCandidate> ranked = RankTypeCandidates(state.catalogue, file);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked[0].type, c.type);
    EXPECT_EQ(ranked[0].skew, c.skew);
    EXPECT_EQ(ranked[0].reading.files, c.files);
    EXPECT_EQ(ranked[0].lengthDifference, c.lengthDifference);

    // Queued before OpenImage, which asks its length question during the open.
    if (c.lengthQuestion) bench.prompt.Answer("Yes");
    // Dropping the bench's own image makes IsOpen below depend on this open alone.
    state.disk.imageFile.reset();
    OpenImage(state, bench.folder.Path("IMAGE.DSK"));
    ASSERT_TRUE(state.disk.IsOpen());
    // An image opened through the length question is read-only; one of exact length is not.
    EXPECT_EQ(state.disk.imageFile->ReadOnly(), c.lengthQuestion);
    const DirectoryHint hint = FindDirectoryHint(state.disk, state.catalogue);
    EXPECT_EQ(hint.kind, c.hint);
    if (c.hint == Kind::Skew) {
        EXPECT_EQ(hint.skew, c.offered);
        EXPECT_EQ(hint.text, "Directory reads better at skew " + std::to_string(c.offered));
        EXPECT_EQ(hint.button, "Use skew " + std::to_string(c.offered));
        // Taking the hint must make the listing below show every file, and leave no further hint.
        ApplyViewingSkew(state, hint.skew);
    } else if (c.hint == Kind::Type) {
        EXPECT_EQ(hint.type, c.offered);
        EXPECT_EQ(hint.text, "Type '8\" SSSD 77x26x128, 243K' reads this directory better");
        EXPECT_EQ(hint.button, "Use this type");
        ReopenImageAsType(state, hint.type);
    }
    EXPECT_EQ(testing::ListedNames(state.disk), FilledNames(c.files));
    EXPECT_EQ(FindDirectoryHint(state.disk, state.catalogue).kind, Kind::None) << "the hint stands after it was taken";
    // Neither taking a skew nor reopening as another type may change the image file's length.
    EXPECT_EQ(bench.folder.Read("IMAGE.DSK").size(), image.size());
    EXPECT_TRUE(bench.prompt.Clean());
}

// Types are catalogue line numbers from 1: in dshd_filled, type 2 is its second line.
INSTANTIATE_TEST_SUITE_P(
    DirectoryPlausibility, DetectAndTheHint,
    ::testing::Values(
        Met{"sssd_at_skew_0", {kSssd}, Sssd, false, 1, 0, 14, 0, Kind::None, 0},
        Met{"sssd_at_skew_3", {kSssd}, [] { return StoredAtSkew(Sssd(), 26, 3); }, false, 1, 3, 14, 0, Kind::Skew, 3},
        Met{"sssd_at_skew_6", {kSssd}, [] { return StoredAtSkew(Sssd(), 26, 6); }, false, 1, 6, 14, 0, Kind::Skew, 6},
        Met{"dshd_filled",
            {kSssd, kDshd},
            [] { return FilledImage(kDshdType, 14); },
            false,
            2,
            0,
            14,
            0,
            Kind::None,
            0},
        Met{"sssd_empty", {kSssd}, [] { return Bytes(kDefaultType.size, 0xE5); }, false, 1, 0, 0, 0, Kind::None, 0},
        // Opening takes the later line of the size, the wrong one here.
        Met{"equal_lengths_first_right", {kSssd, kSssdTwoK}, Sssd, false, 1, 0, 14, 0, Kind::Type, 1},
        Met{"trailer_of_128_bytes",
            {kSssd},
            [] { return WithTrailer(Sssd(), 128); },
            true,
            1,
            0,
            14,
            128,
            Kind::None,
            0},
        Met{"cut_one_track_short",
            {kSssd},
            [] { return Cut(Sssd(), 26 * 128); },
            true,
            1,
            0,
            14,
            -26 * 128,
            Kind::None,
            0}),
    testing::NameOfRow{});

// Answering No refuses the open. The refusal message then follows the question and names both the
// image and the catalogue file. 26 × 128 = 3,328 bytes missing.
TEST(DirectoryPlausibility, TheLengthQuestionNamesTheDifferenceAndNoKeepsTheRefusal) {
    testing::Bench bench(kDefaultType);
    bench.folder.Write("CPMDisks.txt", kSssd + "\r\n");
    bench.folder.Write("SHORT.DSK", Cut(Bytes(kDefaultType.size, 0xE5), 26 * 128));
    ReadCatalogue(bench.state);
    bench.state.disk.imageFile.reset();
    bench.prompt.Answer("No");
    OpenImage(bench.state, bench.folder.Path("SHORT.DSK"));
    EXPECT_FALSE(bench.state.disk.IsOpen());
    EXPECT_EQ(bench.prompt.shown,
              (std::vector<testing::Shown>{
                  {"question",
                   "This image is 3,328 bytes shorter than '8\" SSSD 77x26x128, 243K'. Open it read-only as that type?",
                   "Image Length"},
                  {"message",
                   "File '" + bench.folder.Path("SHORT.DSK") + "' Not a listed disk image size in '" +
                       bench.folder.Path("CPMDisks.txt") + "'",
                   "File Type Error"}}));
}

// Entries at directory slots 0.. of an 8" disk (DSM 242, 2 directory blocks); the rest free.
DirectoryScore Score(const std::vector<DirEntry>& entries) {
    Bytes directory;
    for (const DirEntry& e : entries) directory.insert(directory.end(), e.begin(), e.end());
    const auto& g = kDefaultType;
    // Parameters in DiskParameters' order, the same one ParametersOf uses below.
    return ScoreDirectoryBytes(directory, {g.SPT, g.BSH, g.BLM, g.EXM, g.DSM, g.DRM, g.dirBlocks, g.CKS, g.OFF});
}

DirEntry WithByte(DirEntry e, int at, std::uint8_t value) {
    e[static_cast<std::size_t>(at)] = value;
    return e;
}

// 41 records at 8 records a block need 6 blocks, 2 to 7, the first blocks after the two directory
// blocks.
DirEntry Stat() { return entry("STAT", "COM", 0, 0, 41, {2, 3, 4, 5, 6, 7}); }
// Byte 0 of 0x20 marks a label. With 0x21 in the row below it is a time-stamp entry, and neither
// counts as sound or unsound.
DirEntry Label() {
    DirEntry label = BlankEntry();
    label[0] = 0x20;
    return label;
}

// Expected score and counts for one directory. The rows fit a score of 100 × sound ÷ (sound +
// unsound), with an empty directory at 100.
struct Sounding {
    std::string name;
    std::vector<DirEntry> entries;
    int score, sound, unsound, files;
};

class EntrySoundness : public ::testing::TestWithParam<Sounding> {};

TEST_P(EntrySoundness, WhatMakesAnEntrySoundOrUnsound) {
    const Sounding& c = GetParam();
    const DirectoryScore s = Score(c.entries);
    EXPECT_TRUE(s.addressable);
    EXPECT_EQ((std::vector<int>{s.score, s.soundEntries, s.unsoundEntries, s.files}),
              (std::vector<int>{c.score, c.sound, c.unsound, c.files}));
}

// Pointer 1 falls in the directory's blocks and 243 past DSM. A shared block 4, or a repeated
// name, user and extent, makes one of the two entries unsound. The same name under another user is
// a second file.
INSTANTIATE_TEST_SUITE_P(
    DirectoryPlausibility, EntrySoundness,
    ::testing::Values(
        Sounding{"empty_directory", {}, 100, 0, 0, 0}, Sounding{"one_sound_file", {Stat()}, 100, 1, 0, 1},
        Sounding{"label_and_time_stamps_are_neither", {Label(), WithByte(Label(), 0, 0x21), Stat()}, 100, 1, 0, 1},
        Sounding{"padding_of_a_text_file", {WithByte(Stat(), 0, 0x1A)}, 0, 0, 1, 0},
        Sounding{"read_only_and_system_bits_allowed",
                 {WithByte(WithByte(Stat(), 9, 'C' | 0x80), 10, 'O' | 0x80)},
                 100,
                 1,
                 0,
                 1},
        Sounding{"user_byte_of_text", {WithByte(Stat(), 0, 'f')}, 0, 0, 1, 0},
        Sounding{"control_character_in_name", {WithByte(Stat(), 3, 0x01)}, 0, 0, 1, 0},
        Sounding{"name_starting_with_a_blank", {WithByte(Stat(), 1, ' ')}, 0, 0, 1, 0},
        Sounding{
            "blank_name_with_a_type", {entry("", "ABC", 15, 0, 8, {9})}, 100, 1, 0, 1},  // as the import writes ".ABC"
        Sounding{"blank_name_and_type", {entry("", "", 0, 0, 8, {9})}, 0, 0, 1, 0},
        Sounding{"rc_above_128", {WithByte(Stat(), 15, 129)}, 0, 0, 1, 0},
        Sounding{"ex_above_31", {WithByte(Stat(), 12, 32)}, 0, 0, 1, 0},
        Sounding{"pointer_into_directory", {entry("A", "COM", 0, 0, 8, {1})}, 0, 0, 1, 0},
        Sounding{"pointer_beyond_dsm", {entry("A", "COM", 0, 0, 8, {243})}, 0, 0, 1, 0},
        Sounding{"more_blocks_than_records_fill", {entry("A", "COM", 0, 0, 8, {9, 10})}, 0, 0, 1, 0},
        Sounding{"empty_file_holding_one_block", {entry("A", "COM", 0, 0, 0, {9})}, 100, 1, 0, 1},
        Sounding{"cross_linked_block", {Stat(), entry("A", "COM", 0, 0, 8, {4})}, 50, 1, 1, 1},
        Sounding{
            "extent_stored_twice", {entry("A", "COM", 0, 0, 8, {9}), entry("A", "COM", 0, 0, 8, {10})}, 50, 1, 1, 1},
        Sounding{"same_name_in_two_user_areas",
                 {entry("A", "COM", 0, 0, 8, {9}), entry("A", "COM", 1, 0, 8, {10})},
                 100,
                 2,
                 0,
                 2},
        Sounding{"file_of_two_extents",
                 {entry("B", "COM", 0, 0, 128, Range(9, 24)), entry("B", "COM", 0, 1, 8, {25})},
                 100,
                 2,
                 0,
                 1}),
    testing::NameOfRow{});

// Crowded directories: few names, users, extents and blocks, so entries cross-link and repeat
// extents all over, and which of two is met first changes from skew to skew.
Bytes CrowdedTracks(std::size_t records, std::int32_t dsm, unsigned seed) {
    // Seeded, so each fixture builds the same bytes on every run. Each 32-byte slot is free 1 time
    // in 8, random bytes 1 time in 8, and otherwise an entry with 0 to 3 pointers drawn from 0 to
    // DSM + 3, so some point past DSM.
    Bytes bytes(records * 128, 0xE5);
    std::uint32_t state = seed;
    const auto next = [&](std::uint32_t range) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
    // Disks of more than 255 blocks get two-byte pointers.
    const bool wide = dsm > 255;
    for (std::size_t at = 0; at + 32 <= bytes.size(); at += 32) {
        const std::uint32_t kind = next(8);
        if (kind == 0) continue;  // free
        if (kind == 1) {          // data, or a misread field
            for (std::size_t k = 0; k < 32; ++k) bytes[at + k] = static_cast<std::uint8_t>(next(256));
            continue;
        }
        std::vector<int> blocks;
        for (std::uint32_t k = next(4); k > 0; --k)
            blocks.push_back(static_cast<int>(next(static_cast<std::uint32_t>(dsm) + 4)));
        // Names A to C, users and extents 0 to 2, records 0, 60 or 120: small ranges, so entries
        // collide.
        const std::string name(1, static_cast<char>('A' + next(3)));
        // Drawn one by one: the order a call's arguments are worked out in is the compiler's.
        const int records = static_cast<int>(next(3) * 60);
        const int extent = static_cast<int>(next(3));
        const int user = static_cast<int>(next(3));
        const DirEntry e = entry(name, "COM", user, extent, records, blocks, wide);
        std::copy(e.begin(), e.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return bytes;
}

// Copies a geometry into DiskParameters in the order SPT, BSH, BLM, EXM, DSM, DRM, directory
// blocks, CKS, OFF.
constexpr DiskParameters ParametersOf(const testing::DiskGeometry& g) {
    return {g.SPT, g.BSH, g.BLM, g.EXM, g.DSM, g.DRM, g.dirBlocks, g.CKS, g.OFF};
}
constexpr DiskParameters kSssdParameters = ParametersOf(kDefaultType);
constexpr DiskParameters kDshdParameters = ParametersOf(kDshdType);
// 63 entries: the last record holds one entry past DRM. Eight sectors a track: a directory of
// several tracks.
constexpr DiskParameters kOddDrm{26, 3, 7, 0, 242, 62, 2, 16, 2};
// DRM 127 means 128 entries in 32 records, so four tracks of 8 sectors after the one reserved
// track.
constexpr DiskParameters kShortTracks{8, 3, 7, 0, 120, 127, 4, 32, 1};

// Prepends off × spt records of 0xE5 as the reserved tracks, so the generated directory starts
// where the parameters put it.
Bytes AtTrack(const Bytes& tracks, std::int32_t off, std::int32_t spt) {
    Bytes image(static_cast<std::size_t>(off * spt) * 128, 0xE5);
    image.insert(image.end(), tracks.begin(), tracks.end());
    return image;
}

struct Scored {
    std::string name;
    DiskParameters p;
    Bytes (*image)();
};

class EachSkewScores : public ::testing::TestWithParam<Scored> {};

// Every skew is scored from one read of the tracks: each score must be the directory read through
// that skew's own table, entry by entry.
TEST_P(EachSkewScores, AsTheDirectoryReadThroughItsTable) {
    const Scored& c = GetParam();
    const Bytes bytes = c.image();
    MemoryRecordFile image(bytes);
    // All SPT skews are scored from one read of the tracks.
    const std::vector<DirectoryScore> every = ScoreEverySkew(image, c.p);
    ASSERT_EQ(every.size(), static_cast<std::size_t>(c.p.SPT));
    // No skew may read more sound entries than MostSoundEntries reports.
    const int most = MostSoundEntries(image, c.p);
    bool differ = false;
    for (std::int32_t skew = 0; skew < c.p.SPT; ++skew) {
        const DirectoryScore direct = ScoreDirectory(image, c.p, MappingAtSkew(c.p.SPT, c.p.OFF, skew));
        EXPECT_EQ(every[static_cast<std::size_t>(skew)], direct) << "skew " << skew;
        differ = differ || !(direct == every[0]);
        EXPECT_LE(direct.soundEntries, most) << "skew " << skew;
    }
    // The check before a write, which skips scoring every skew when no skew can read better.
    OpenDisk disk;
    // Loaded at skew 0, so every[0] is the disk's current reading, the one BetterSkew compares
    // against.
    LoadDiskParameters(disk, c.p, 0);
    disk.imageFile = std::make_unique<MemoryRecordFile>(bytes);
    EXPECT_EQ(ReadCurrentDirectory(disk).betterSkew, BetterSkew(every, every[0], c.p.SPT));
    // The hostile pattern may read alike at every skew, so only that fixture is spared the check
    // that skews differ.
    if (c.name != "hostile_bytes") {
        EXPECT_TRUE(differ) << "a fixture that reads alike at every skew tells nothing";
    }
}

// The crowded rows put two reserved tracks before 26 or 72 records. directory_tracks_cut_short
// gives 20 records where its directory needs 32, so the image ends inside the directory.
INSTANTIATE_TEST_SUITE_P(
    DirectoryPlausibility, EachSkewScores,
    ::testing::Values(
        Scored{"sssd_filled", kSssdParameters, Sssd},
        Scored{"sssd_filled_stored_at_skew_6", kSssdParameters, [] { return StoredAtSkew(Sssd(), 26, 6); }},
        Scored{"dshd_filled_data_after_the_directory", kDshdParameters, [] { return FilledImage(kDshdType, 14); }},
        Scored{"sssd_crowded", kSssdParameters, [] { return AtTrack(CrowdedTracks(26, 242, 1), 2, 26); }},
        Scored{"dshd_crowded_wide_pointers", kDshdParameters, [] { return AtTrack(CrowdedTracks(72, 710, 2), 2, 72); }},
        Scored{"entry_past_drm_in_the_last_record", kOddDrm, [] { return AtTrack(CrowdedTracks(26, 242, 3), 2, 26); }},
        Scored{"directory_over_four_tracks", kShortTracks, [] { return AtTrack(CrowdedTracks(40, 120, 4), 1, 8); }},
        Scored{"directory_tracks_cut_short", kShortTracks, [] { return AtTrack(CrowdedTracks(20, 120, 5), 1, 8); }},
        Scored{"hostile_bytes", kDshdParameters, [] { return testing::Pattern(40000, 7); }}),
    testing::NameOfRow{});

// The measure runs inside a fuzz harness: any bytes and any values give an answer, quickly.
TEST(DirectoryPlausibility, NeverFailsOnHostileBytesOrTypes) {
    // SPT of 0, −5, 256 and 257, BSH 23 and 40, negative DSM, DRM, OFF and directory blocks, and
    // sizes past 65535. The last type has DSM 710, so its pointers are two bytes.
    const std::vector<DiskParameters> types = {
        {26, 3, 7, 0, 242, 63, 2, 16, 2},
        {0, 3, 7, 0, 242, 63, 2, 16, 2},
        {-5, 3, 7, 0, 242, 63, 2, 16, 2},
        {257, 3, 7, 0, 242, 63, 2, 16, 2},
        {8, 23, 0, 0, 65535, 65535, 99999, 0, 65535},
        {256, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 0, 0, 0, 0, 0, -7, 0, 0},
        {26, 40, 7, 0, 242, 63, 2, 16, 2},
        {26, 3, 7, 0, -1, 63, 2, 16, 2},
        {26, 3, 7, 0, 242, -1, 2, 16, 2},
        {26, 3, 7, 0, 70000, 63, 2, 16, -3},
        {72, 4, 15, 0, 710, 255, 4, 64, 2},
    };
    const Bytes hostile = testing::Pattern(40000, 7);
    for (const DiskParameters& p : types) {
        // Each type meets empty bytes, ten zero bytes and a 40,000-byte pattern.
        for (const Bytes& bytes : {Bytes{}, Bytes(10, 0x00), hostile}) {
            const DirectoryScore direct = ScoreDirectoryBytes(bytes, p);
            // addressable tells whether the parameters could be used at all, and must agree with
            // CanScoreDirectory.
            EXPECT_EQ(direct.addressable, CanScoreDirectory(p));
            EXPECT_GE(direct.score, 0);
            EXPECT_LE(direct.score, 100);
            MemoryRecordFile image(bytes);
            const std::vector<DirectoryScore> every = ScoreEverySkew(image, p);
            // One score per skew, or none when CanScoreEverySkew refuses the type. BestSkew then
            // only has to return, even on an empty list.
            EXPECT_EQ(every.size(), CanScoreEverySkew(p) ? static_cast<std::size_t>(p.SPT) : 0u);
            (void)BestSkew(every, p.SPT);
        }
    }
}

}  // namespace
}  // namespace morvane
