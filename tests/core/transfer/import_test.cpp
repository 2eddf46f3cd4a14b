#include "core/transfer/import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/disk/addressing.h"
#include "core/transfer/export.h"
#include "core/transfer/write_guard.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::BlankEntry;
using testing::EntryOf;
using testing::FailingImage;
using testing::Holding;
using testing::kDefaultType;
using testing::kDshdType;
using testing::kHardDiskType;
using testing::kKaypro4Type;
using testing::Pattern;
using testing::Range;
using testing::Shown;
using testing::WithLastRecordBytes;

Bytes Padded(Bytes data, std::size_t blocks, std::size_t blockBytes) {
    data.resize(blocks * blockBytes, 0x1A);
    return data;
}

struct WorkedCase {
    std::string name;
    std::uint64_t length;
    std::vector<DirEntry> entries;  // from slot 0 on; the next slot stays free
    std::vector<int> blocks;
    std::string row;
};

class ImportWorkedSizes : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(ImportWorkedSizes, OnOneKilobyteBlocks) {
    const WorkedCase& c = GetParam();
    Bench b(kDefaultType);
    const Bytes data = Pattern(c.length);
    b.folder.Write("file.dat", data);
    EXPECT_TRUE(ImportHostFile(b.state, "file.dat").done());
    std::vector<DirEntry> expected = c.entries;
    expected.push_back(BlankEntry());
    EXPECT_EQ(b.Entries(0, static_cast<int>(c.entries.size())), expected);
    EXPECT_EQ(b.Blocks(c.blocks), Padded(data, c.blocks.size(), 1024));
    EXPECT_EQ(b.RowTexts(), std::vector<std::string>{c.row});
    EXPECT_TRUE(b.prompt.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Import, ImportWorkedSizes,
    ::testing::Values(
        WorkedCase{
            "Empty", 0, {EntryOf("FILE", "DAT", 0, 0, 0, {2})}, {2}, "FILE.DAT       0     (        0)  #0  ---"},
        WorkedCase{"PartOfABlock",
                   1000,
                   {WithLastRecordBytes(EntryOf("FILE", "DAT", 0, 0, 8, {2}), 104)},
                   {2},
                   "FILE.DAT       8     (    1,024)  #0  ---"},
        WorkedCase{"OneFullExtent",
                   16384,
                   {EntryOf("FILE", "DAT", 0, 0, 128, Range(2, 17)), EntryOf("FILE", "DAT", 0, 1, 0, {})},
                   Range(2, 17),
                   "FILE.DAT       128   (   16,384)  #0  ---"},
        WorkedCase{"TwoExtents",
                   25600,
                   {EntryOf("FILE", "DAT", 0, 0, 128, Range(2, 17)), EntryOf("FILE", "DAT", 0, 1, 72, Range(18, 26))},
                   Range(2, 26),
                   "FILE.DAT       200   (   25,600)  #0  ---"}),
    testing::NameOfRow{});

TEST(Import, TwoKilobyteBlocksNumberAFullEntryByItsHighestExtent) {
    Bench b(kKaypro4Type);
    const Bytes data = Pattern(300 * 128);
    b.folder.Write("LONG.TXT", data);
    ASSERT_TRUE(ImportHostFile(b.state, "LONG.TXT").done());
    EXPECT_EQ(b.Entries(0, 2), (std::vector<DirEntry>{EntryOf("LONG", "TXT", 0, 1, 128, Range(2, 17)),
                                                      EntryOf("LONG", "TXT", 0, 2, 44, {18, 19, 20}), BlankEntry()}));
    EXPECT_EQ(b.Blocks(Range(2, 20)), Padded(data, 19, 2048));
}

TEST(Import, SixteenBitPointersLowByteFirst) {
    Bench b(kDshdType);
    b.Put(0, Holding("FILLER", "DAT", 4, 299, true));  // 37 entries; the next free block is 300
    b.folder.Write("wide.bin", Pattern(40000));
    ASSERT_TRUE(ImportHostFile(b.state, "wide.bin").done());
    const DirEntry first = b.Entry(37);
    EXPECT_EQ(std::vector<int>(first.begin() + 16, first.end()),
              (std::vector<int>{0x2C, 1, 0x2D, 1, 0x2E, 1, 0x2F, 1, 0x30, 1, 0x31, 1, 0x32, 1, 0x33, 1}));
    EXPECT_EQ(b.Entries(37, 40),
              (std::vector<DirEntry>{EntryOf("WIDE", "BIN", 0, 0, 128, Range(300, 307), true),
                                     EntryOf("WIDE", "BIN", 0, 1, 128, Range(308, 315), true),
                                     WithLastRecordBytes(EntryOf("WIDE", "BIN", 0, 2, 57, Range(316, 319), true), 64),
                                     BlankEntry()}));
}

// Beyond 512 KB an extent number passes 31: EX keeps the extent within its module, S2 the module.
TEST(Import, LargeFileNumbersExtentsThroughS2AndExportsBack) {
    Bench b(kDshdType);
    const Bytes data = Pattern(600 * 1024);
    b.folder.Write("BIG.DAT", data);
    ASSERT_TRUE(ImportHostFile(b.state, "BIG.DAT").done());
    EXPECT_EQ(b.Entry(31), EntryOf("BIG", "DAT", 0, 31, 128, Range(252, 259), true));
    EXPECT_EQ(b.Entry(32), EntryOf("BIG", "DAT", 0, 32, 128, Range(260, 267), true));  // EX 0, S2 1
    EXPECT_EQ(b.Entry(32)[12], 0);
    EXPECT_EQ(b.Entry(32)[14], 1);
    EXPECT_EQ(b.Entry(37), EntryOf("BIG", "DAT", 0, 37, 64, Range(300, 303), true));
    EXPECT_EQ(b.RowTexts(), std::vector<std::string>{"BIG.DAT        4800  (  614,400)  #0  ---"});

    b.folder.Write("BIG.DAT", Bytes{});
    b.prompt.Answer("Yes");
    ASSERT_TRUE(ExportImageFile(b.state, 0).done());
    EXPECT_EQ(b.folder.Read("BIG.DAT"), data);
    EXPECT_TRUE(b.prompt.Clean());
}

struct Room {
    std::string name;
    int lastUsed;  // blocks 2..lastUsed are taken
    std::uint64_t length;
    std::string refusal;  // empty: imported
};

class ImportRoom : public ::testing::TestWithParam<Room> {};

TEST_P(ImportRoom, ExactFitAndNoSpace) {
    const Room& c = GetParam();
    Bench b(kDefaultType);
    b.Put(0, Holding("FULL", "DAT", 2, c.lastUsed));
    b.folder.Write("NEW.DAT", Pattern(c.length));
    const auto before = b.Snapshot();
    const Outcome outcome = ImportHostFile(b.state, "NEW.DAT");
    if (c.refusal.empty()) {
        EXPECT_TRUE(outcome.done());
        EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).blockMap.find('.'), std::string::npos);
        EXPECT_TRUE(b.prompt.shown.empty());
    } else {
        EXPECT_EQ(outcome.kind, Outcome::Refused);
        EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"message", c.refusal, "No Space"}}));
        EXPECT_EQ(b.Snapshot(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Import, ImportRoom,
                         ::testing::Values(Room{"ThreeBlocksFillThree", 239, 3072, ""},
                                           Room{"OneByteTooMany", 239, 3073,
                                                "Not enough space\r\nFile: 3,073\r\nDisk: 3,072"},
                                           Room{"OneByteTooManyForTheLastBlock", 241, 1025,
                                                "Not enough space\r\nFile: 1,025\r\nDisk: 1,024"},
                                           // an empty file still needs its one block
                                           Room{"EmptyFileOnAFullDisk", 242, 0, "Not enough space\r\nFile: \r\nDisk: "},
                                           Room{"EmptyFileInTheLastBlock", 241, 0, ""}),
                         testing::NameOfRow{});

struct LastEntry {
    std::string name;
    std::uint64_t length;
    bool fits;
};

class ImportIntoTheLastEntry : public ::testing::TestWithParam<LastEntry> {};

// A record count that is an exact multiple of an entry's span needs one more, empty entry.
TEST_P(ImportIntoTheLastEntry, DirectoryFullCountsTheClosingEmptyEntry) {
    const LastEntry& c = GetParam();
    Bench b(kDefaultType);
    for (int de = 0; de < 63; ++de)
        b.Put(de, {EntryOf("F" + std::to_string(de), "DAT", 0, 0, 0, {})});  // slot 63 stays free
    b.folder.Write("NEW.DAT", Pattern(c.length));
    const auto before = b.Snapshot();
    const Outcome outcome = ImportHostFile(b.state, "NEW.DAT");
    if (c.fits) {
        EXPECT_TRUE(outcome.done());
        EXPECT_EQ(b.Entry(63), EntryOf("NEW", "DAT", 0, 0, 125, Range(2, 17)));
    } else {
        EXPECT_EQ(outcome.kind, Outcome::Refused);
        EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"message", "Not enough directory entries", "No Space"}}));
        EXPECT_EQ(b.Snapshot(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Import, ImportIntoTheLastEntry,
                         ::testing::Values(LastEntry{"LessThanAnExtent", 16000, true},
                                           LastEntry{"ExactlyAnExtent", 16384, false}),
                         testing::NameOfRow{});

const Shown kIllegal{"message", "Illegal Character in File Name", "Name Error"};
const Shown kNotEightThree{"message", "Filename must be 8.3 format", "Name Error"};

struct NameCase {
    std::string name;
    std::string host;
    std::string listed;  // empty: refused with `shown`
    std::vector<Shown> shown;
    std::size_t bytes = 4;
};

class ImportName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ImportName, Checks) {
    const NameCase& c = GetParam();
    Bench b(kDefaultType);
    b.folder.Write(c.host, Pattern(c.bytes));
    const auto before = b.Snapshot();
    const Outcome outcome = ImportHostFile(b.state, c.host);
    EXPECT_EQ(b.prompt.shown, c.shown);
    if (c.listed.empty()) {
        // Refused, the image and the host folder as they were.
        EXPECT_EQ(outcome.kind, Outcome::Refused);
        EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).files.size(), 0u);
        EXPECT_EQ(b.Snapshot(), before);
    } else {
        EXPECT_TRUE(outcome.done());
        EXPECT_EQ(testing::ListedNames(b.state.disk), (std::vector<std::string>{c.listed}));
        // A disk this import wrote reads as a CP/M directory: the next write asks nothing.
        EXPECT_TRUE(DirectoryWriteAllowed(b.state, ImplausibleWrites::Refuse));
        EXPECT_EQ(b.prompt.shown, c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Import, ImportName,
    ::testing::Values(
        NameCase{"LowerCase", "readme.txt", "README.TXT", {}}, NameCase{"NoType", "FOO", "FOO.", {}},
        NameCase{"BlankBaseName", ".ABC", ".ABC", {}},
        // eight entries of a blank name: the next write is still let through
        NameCase{"BlankBaseNameOfEightEntries", ".ABC", ".ABC", {}, 131072},
        NameCase{"Punctuation", "!@#.$%(", "!@#.$%(", {}}, NameCase{"EightThree", "ABCDEFGH.TXT", "ABCDEFGH.TXT", {}},
        NameCase{"NineLetterName", "ABCDEFGHI.TXT", "", {kNotEightThree}},
        NameCase{"FourLetterType", "NAME.TEXT", "", {kNotEightThree}}, NameCase{"SecondPoint", "A.B.C", "", {kIllegal}},
        NameCase{"Underscore", "UNDER_SC.TXT", "", {kIllegal}},
        NameCase{"Blank", "my disk.dsk", "", {kIllegal}},  // the real name, not "my"
        // Lengths count characters in UTF-8 names, bytes in others.
        NameCase{"FiveUtf8Characters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.txt", "", {kIllegal}},  // ten bytes
        NameCase{"NineUtf8Characters",
                 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.txt",
                 "",
                 {kNotEightThree}},
        NameCase{"FiveLatin1Bytes", "\xE9\xE9\xE9\xE9\xE9.txt", "", {kIllegal}},
        NameCase{"NineLatin1Bytes", "\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9.txt", "", {kNotEightThree}},
        NameCase{"TheOpenImagesName",
                 "DISK.IMG",
                 "",
                 {{"message", "Cannot add Disk File to itself, that's just silly", "ID-10-T error"}}}),
    testing::NameOfRow{});

TEST(Import, BlankBaseNameIsWrittenAsEightBlanks) {
    Bench b(kDefaultType);
    b.folder.Write(".abc", "x");
    ASSERT_TRUE(ImportHostFile(b.state, ".abc").done());
    EXPECT_EQ(b.Entry(0), WithLastRecordBytes(EntryOf("", "ABC", 0, 0, 1, {2}), 1));
}

// The user area written is the only one searched and changed: the same name elsewhere is another
// file and asks nothing.
TEST(Import, ReplacesOnlyWithinTheUserAreaItWrites) {
    {  // C.SUB into user 0, where there is none: no question, users 1 and 3 keep theirs
        testing::SameNameInThreeUserAreas b;
        const std::vector<DirEntry> before = b.Entries(0, 5);
        b.folder.Write("C.SUB", Pattern(300, 4));
        ASSERT_TRUE(ImportHostFile(b.state, "C.SUB").done());
        EXPECT_TRUE(b.prompt.shown.empty());
        EXPECT_EQ(b.Entries(0, 5), before);
        EXPECT_EQ(b.Entry(6), WithLastRecordBytes(EntryOf("C", "SUB", 0, 0, 3, {15}, true), 44));
    }
    {  // XREF.COM into user 3: asks, and replaces that one alone
        testing::SameNameInThreeUserAreas b;
        const std::vector<DirEntry> before = b.Entries(0, 5);
        const Bytes others = b.Blocks({8, 9, 10});
        b.state.importAttributes = 3;
        b.folder.Write("xref.com", Pattern(1500, 5));
        b.prompt.Answer("Yes");
        ASSERT_TRUE(ImportHostFile(b.state, "xref.com").done());
        EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"question", "File Exists, Overwrite File?", "Overwrite"}}));
        // The new file takes the old file's entry, its data a free block the old file does not hold:
        // until that one entry is written, the old file stays whole.
        EXPECT_EQ(b.Entries(0, 6),
                  (std::vector<DirEntry>{before[0], before[1], before[2], before[3],
                                         WithLastRecordBytes(EntryOf("XREF", "COM", 3, 0, 12, {15}, true), 92),
                                         before[5], BlankEntry()}));
        EXPECT_EQ(b.Blocks({8, 9, 10}), others);
        EXPECT_TRUE(b.prompt.Clean());
    }
}

const Shown kOverwrite{"question", "File Exists, Overwrite File?", "Overwrite"};

struct Replacement {
    std::string name;
    std::uint64_t length;
    std::string answer;
    bool replaced;
    std::vector<Shown> shown;
};

class ImportReplacing : public ::testing::TestWithParam<Replacement> {};

// The old file's blocks count as free, but it is deleted only once the new file is known to fit.
TEST_P(ImportReplacing, KeepsTheOldFileWhenTheNewOneDoesNotFit) {
    const Replacement& c = GetParam();
    Bench b(kDefaultType);
    b.Put(0, Holding("FULL", "DAT", 2, 240));
    b.Put(15, {EntryOf("OLD", "TXT", 0, 0, 8, {241})});  // block 242 is the only free one
    b.folder.Write("OLD.TXT", Pattern(c.length, 9));
    const auto before = b.Snapshot();
    b.prompt.Answer(c.answer);
    const Outcome outcome = ImportHostFile(b.state, "OLD.TXT");
    EXPECT_EQ(b.prompt.shown, c.shown);
    EXPECT_EQ(b.prompt.defaultButtons, std::vector<std::string>{"No"});
    if (c.replaced) {
        EXPECT_TRUE(outcome.done());
        EXPECT_EQ(b.Entry(15), EntryOf("OLD", "TXT", 0, 0, 16, {241, 242}));
    } else {
        EXPECT_EQ(outcome.kind, Outcome::Refused);
        EXPECT_EQ(b.Snapshot(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Import, ImportReplacing,
                         ::testing::Values(
                             // the old block and the one free block
                             Replacement{"FitsInTheOldAndTheFreeBlock", 2048, "Yes", true, {kOverwrite}},
                             Replacement{"OneByteTooMany",
                                         2049,
                                         "Yes",
                                         false,
                                         {kOverwrite,
                                          {"message", "Not enough space\r\nFile: 2,049\r\nDisk: 2,048", "No Space"}}},
                             Replacement{"AnsweredNo", 10, "No", false, {kOverwrite}}),
                         testing::NameOfRow{});

// Blocks that only the replaced file holds are written once its entries are gone: no entry ever
// points at data being overwritten, and the new file ends up whole.
TEST(Import, ReplacingIntoTheOldFilesBlockWritesItOnlyOnceItsEntryIsFree) {
    struct WatchedImage : MemoryRecordFile {
        using MemoryRecordFile::MemoryRecordFile;
        Status WriteRecord(std::int64_t n, const Record& record) override {
            if (beforeWrite) beforeWrite(n);
            return MemoryRecordFile::WriteRecord(n, record);
        }
        std::function<void(std::int64_t)> beforeWrite;
    };
    Bench b(kDefaultType);
    b.Put(0, Holding("FULL", "DAT", 2, 240));
    b.Put(15, {EntryOf("OLD", "TXT", 0, 0, 8, {241})});  // block 242 is the only free one
    auto image = std::make_unique<WatchedImage>(b.Image().bytes());
    WatchedImage& watched = *image;
    b.state.disk.imageFile = std::move(image);
    std::vector<std::int64_t> oldBlock;
    for (std::int64_t r = 0; r < 8; ++r) oldBlock.push_back(RecordOfSector(b.state.disk, 241 * 8 + r));
    int oldBlockWrites = 0;
    watched.beforeWrite = [&](std::int64_t n) {
        if (std::find(oldBlock.begin(), oldBlock.end(), n) == oldBlock.end()) return;
        ++oldBlockWrites;
        EXPECT_EQ(ReadDirEntry(b.state.disk, 15)[0], 0xE5) << "record " << n << " written under the old entry";
    };
    b.folder.Write("OLD.TXT", Pattern(2048, 9));
    b.prompt.Answer("Yes");
    ASSERT_TRUE(ImportHostFile(b.state, "OLD.TXT").done());
    EXPECT_EQ(oldBlockWrites, 8);
    EXPECT_EQ(b.Entry(15), EntryOf("OLD", "TXT", 0, 0, 16, {241, 242}));
    EXPECT_EQ(b.Blocks({241, 242}), Pattern(2048, 9));
}

struct ChangingLength {
    std::string name;
    std::size_t before, after, taken;
    DirEntry entry;
};

class ImportOfAChangingFile : public ::testing::TestWithParam<ChangingLength> {};

// A host file that another program lengthens or shortens once it is open: the image gets what the
// file holds when read to its end, and the entries describe exactly the data written.
TEST_P(ImportOfAChangingFile, IsTakenAsItHoldsWhenRead) {
    const ChangingLength& c = GetParam();
    Bench b(kDefaultType);
    b.folder.Write("LOG.TXT", Pattern(c.before));
    b.files.onOpen = [&] { b.folder.Write("LOG.TXT", Pattern(c.after)); };
    ASSERT_TRUE(ImportHostFile(b.state, "LOG.TXT").done());
    EXPECT_EQ(b.Entries(0, 1), (std::vector<DirEntry>{c.entry, BlankEntry()}));
    const std::size_t blocks = std::max<std::size_t>(1, (c.taken + 1023) / 1024);
    EXPECT_EQ(b.Blocks(Range(2, 1 + static_cast<int>(blocks))), Padded(Pattern(c.taken), blocks, 1024));
}

INSTANTIATE_TEST_SUITE_P(
    Import, ImportOfAChangingFile,
    ::testing::Values(ChangingLength{"Lengthened", 3000, 5000, 5000,
                                     WithLastRecordBytes(EntryOf("LOG", "TXT", 0, 0, 40, {2, 3, 4, 5, 6}), 8)},
                      ChangingLength{"Shortened", 3000, 1000, 1000,
                                     WithLastRecordBytes(EntryOf("LOG", "TXT", 0, 0, 8, {2}), 104)},
                      ChangingLength{"Emptied", 3000, 0, 0, EntryOf("LOG", "TXT", 0, 0, 0, {2})}),
    testing::NameOfRow{});

struct StatedSize {
    std::string name;
    std::uint64_t stated;
    bool textMode;
    std::size_t taken;  // the file holds 3,000 bytes, as text 3,000 bytes and a 0x1A
    DirEntry entry;
};

class ImportOfAFileStatingAnotherSize : public ::testing::TestWithParam<StatedSize> {};

// A file whose size reads 0 or less than it holds, as a procfs file's does: what it holds goes in.
TEST_P(ImportOfAFileStatingAnotherSize, TakesWhatItHolds) {
    const StatedSize& c = GetParam();
    Bench b(kDefaultType);
    const Bytes data(3000, 'x');
    b.folder.Write("STATUS", data);
    b.files.fakeLength = c.stated;
    b.state.textMode = c.textMode;
    ASSERT_TRUE(ImportHostFile(b.state, "STATUS").done());
    EXPECT_EQ(b.Entries(0, 1), (std::vector<DirEntry>{c.entry, BlankEntry()}));
    EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).files.at(0).ExactLength(), static_cast<std::int64_t>(c.taken));
    Bytes expected = data;
    if (c.textMode) expected.push_back(0x1A);
    EXPECT_EQ(b.Blocks({2, 3, 4}), Padded(expected, 3, 1024));
    EXPECT_TRUE(b.prompt.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Import, ImportOfAFileStatingAnotherSize,
    ::testing::Values(StatedSize{"states_nothing", 0, false, 3000,
                                 WithLastRecordBytes(EntryOf("STATUS", "", 0, 0, 24, {2, 3, 4}), 56)},
                      StatedSize{"states_less", 100, false, 3000,
                                 WithLastRecordBytes(EntryOf("STATUS", "", 0, 0, 24, {2, 3, 4}), 56)},
                      StatedSize{"states_nothing_in_text_mode", 0, true, 3001,
                                 WithLastRecordBytes(EntryOf("STATUS", "", 0, 0, 24, {2, 3, 4}), 57)}),
    testing::NameOfRow{});

// What a file stating 0 holds must fit like any other: too much for the room is refused, nothing written.
TEST(Import, FileStatingNothingButHoldingMoreThanTheRoomIsRefused) {
    Bench b(kDefaultType);
    b.folder.Write("BIG.DAT", Pattern(246785));
    b.files.fakeLength = 0;
    const auto before = b.Snapshot();
    EXPECT_EQ(ImportHostFile(b.state, "BIG.DAT").kind, Outcome::Refused);
    EXPECT_EQ(b.Snapshot(), before);
    EXPECT_EQ(b.prompt.shown,
              (std::vector<Shown>{{"message", "Not enough space\r\nFile: 246,785\r\nDisk: 246,784", "No Space"}}));
}

// A read that fails partway refuses the file with its reason; the image stays byte for byte as it was.
TEST(Import, ReadFailingMidwayWritesNothing) {
    for (const bool statesNothing : {false, true}) {
        SCOPED_TRACE(statesNothing ? "stating 0" : "stating its size");
        Bench b(kDefaultType);
        b.Put(0, {EntryOf("KEEP", "TXT", 0, 0, 8, {2})});
        b.folder.Write("NEW.TXT", Pattern(5000));
        if (statesNothing) b.files.fakeLength = 0;
        b.files.readFailsAfter = 2048;
        const auto before = b.Snapshot();
        const Outcome outcome = ImportHostFile(b.state, "NEW.TXT");
        EXPECT_EQ(outcome.kind, Outcome::Failed);
        EXPECT_EQ(outcome.error, "Cannot read '" + b.folder.Folder() + "NEW.TXT': Input/output error");
        EXPECT_EQ(b.Snapshot(), before);
        EXPECT_EQ(testing::ListedNames(b.state.disk), (std::vector<std::string>{"KEEP.TXT"}));
    }
}

// A file larger than a piece, its blocks broken by blocks of another file, goes in and comes back whole.
TEST(Import, FilesLargerThanAPieceGoInAndOutAroundUsedBlocks) {
    Bench b(kHardDiskType);
    std::vector<DirEntry> taken;
    for (int k = 0; k < 40; ++k)
        taken.push_back(EntryOf("USED" + std::to_string(k), "DAT", 0, 0, 32, {8 + 7 * k}, true));
    b.Put(0, taken);
    const Bytes data = Pattern(1536 * 1024 + 77, 4);
    b.folder.Write("BIG.DAT", data);
    ASSERT_TRUE(ImportHostFile(b.state, "BIG.DAT").done());
    EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).files.back().records, 12289);
    b.folder.Write("BIG.DAT", Bytes{});
    b.prompt.Answer("Yes");
    ASSERT_TRUE(ExportImageFile(b.state, b.RowOf("BIG.DAT")).done());
    EXPECT_EQ(b.folder.Read("BIG.DAT"), data);  // its exact length: the last record's byte count
}

TEST(Import, TakesTheLowestFreeBlocksAndTheFirstFreeEntry) {
    Bench b(kDefaultType);
    b.Put(0, {EntryOf("A", "DAT", 0, 0, 16, {3, 5})});
    b.Put(2, {EntryOf("B", "DAT", 0, 0, 8, {7})});
    b.folder.Write("C.DAT", Pattern(4096));
    ASSERT_TRUE(ImportHostFile(b.state, "C.DAT").done());
    EXPECT_EQ(b.Entry(1), EntryOf("C", "DAT", 0, 0, 32, {2, 4, 6, 8}));
    EXPECT_EQ(b.Blocks({2, 4, 6, 8}), Pattern(4096));
}

struct Bitmap {
    std::string name;
    int dirBlocks;
};

class ImportBesideTheDirectory : public ::testing::TestWithParam<Bitmap> {};

// A type whose directory bitmap claims fewer blocks than its DRM+1 entries fill (as a bad bitmap digit
// leaves it): the blocks that hold entries still never take data, or the data would overwrite them.
TEST_P(ImportBesideTheDirectory, NeverWritesDataOverDirectoryEntriesTheBitmapLeftOut) {
    Bench b({256256, 26, 3, 7, 0, 242, 63, GetParam().dirBlocks, 16, 2});  // 64 entries fill blocks 0 and 1
    for (int de = 0; de < 40; ++de) b.Put(de, {EntryOf("F" + std::to_string(de), "DAT", 0, 0, 0, {})});
    const DirEntry keep = EntryOf("KEEP", "TXT", 0, 0, 8, {5});  // entry 40 lies in block 1
    b.Put(40, {keep});
    b.folder.Write("NEW.TXT", Pattern(2048));
    ASSERT_TRUE(ImportHostFile(b.state, "NEW.TXT").done());
    EXPECT_EQ(b.Entry(40), keep);
    EXPECT_EQ(b.Entry(41), EntryOf("NEW", "TXT", 0, 0, 16, {2, 3}));
    EXPECT_EQ(b.Blocks({2, 3}), Pattern(2048));
    EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).files.size(), 42u);
}

INSTANTIATE_TEST_SUITE_P(Import, ImportBesideTheDirectory,
                         ::testing::Values(Bitmap{"NoDirectoryBlocks", 0}, Bitmap{"OneOfTwoDirectoryBlocks", 1}),
                         testing::NameOfRow{});

// Read at skew 6, a type whose last track is cut short places part of its last block beyond the
// image's end: that block is no room, and an import never grows the image (a fuzzing finding).
TEST(Import, NeverWritesBeyondTheImagesEndAtAViewingSkew) {
    Bench b({132 * 128, 26, 3, 7, 0, 9, 63, 2, 16, 2});  // 5 tracks and 2 records; blocks 2..8 inside
    testing::LoadBlankImage(b.state.disk, {132 * 128, 26, 3, 7, 0, 9, 63, 2, 16, 2}, 6);
    b.folder.Write("SEVEN.DAT", Pattern(7 * 1024));
    ASSERT_TRUE(ImportHostFile(b.state, "SEVEN.DAT").done());
    EXPECT_EQ(b.Entry(0), EntryOf("SEVEN", "DAT", 0, 0, 56, {2, 3, 4, 5, 6, 7, 8}));
    b.folder.Write("ONE.DAT", "x");
    EXPECT_EQ(ImportHostFile(b.state, "ONE.DAT").kind, Outcome::Refused);
    EXPECT_EQ(b.Image().Length(), 132 * 128);
}

TEST(Import, UserAreaAndAttributesFromImportAttr) {
    Bench b(kDefaultType);
    b.state.importAttributes = 0x703;  // user 3, read-only, archive, system
    b.folder.Write("ATTR.TXT", "x");
    ASSERT_TRUE(ImportHostFile(b.state, "ATTR.TXT").done());
    DirEntry expected = WithLastRecordBytes(EntryOf("ATTR", "TXT", 3, 0, 1, {2}), 1);
    expected[9] |= 0x80;   // read-only
    expected[10] |= 0x80;  // system
    expected[11] |= 0x80;  // archive
    EXPECT_EQ(b.Entry(0), expected);
    EXPECT_EQ(b.RowTexts(), std::vector<std::string>{"ATTR.TXT       1     (      128)  #3  RAS"});
}

TEST(Import, RefusedOnAReadOnlyImage) {
    Bench b(kDefaultType, /*readOnly=*/true);
    b.folder.Write("A.TXT", "x");
    const auto before = b.Snapshot();
    EXPECT_EQ(ImportHostFile(b.state, "A.TXT").kind, Outcome::Refused);
    EXPECT_EQ(b.Snapshot(), before);
    EXPECT_EQ(b.prompt.shown,
              (std::vector<Shown>{
                  {"message", "File '" + b.folder.Folder() + "DISK.IMG' is read-only: files cannot be added or deleted",
                   "Read Only"}}));
}

// 1 KB blocks with 16-bit pointers: an entry spans 64 records, less than one extent.
TEST(Import, RefusedOnADiskTypeWithoutAValidExtentMask) {
    Bench b({314880, 26, 3, 7, 0, 300, 63, 2, 16, 2});
    b.folder.Write("A.TXT", "x");
    const auto before = b.Snapshot();
    EXPECT_EQ(ImportHostFile(b.state, "A.TXT").kind, Outcome::Refused);
    EXPECT_EQ(b.Snapshot(), before);
    EXPECT_EQ(b.prompt.shown, (std::vector<Shown>{{"message",
                                                   "Files cannot be added to this disk type: a directory entry of 8 "
                                                   "blocks of 1024 bytes holds less than one extent",
                                                   "Disk Type Error"}}));
    EXPECT_EQ(b.Entry(0), BlankEntry());
}

// S2 holds at most 63 modules of 32 extents: 262,143 records are the most a file can have.
TEST(Import, FileTooBigForTheExtentNumbersIsRefusedBeforeReading) {
    Bench b({40976384, 128, 7, 127, 7, 2500, 1023, 2, 0, 0});  // 40 MB, 16 KB blocks
    b.files.readError = "must not be read";
    b.files.fakeLength = 33554305;
    EXPECT_EQ(ImportHostFile(b.state, "HUGE.DAT").kind, Outcome::Refused);
    EXPECT_EQ(
        b.prompt.shown,
        (std::vector<Shown>{{"message", "File too big for a CP/M directory\r\nFile: 33,554,305\r\nLimit: 33,554,304",
                             "File Too Big"}}));
    b.prompt.shown.clear();
    b.files.fakeLength = 33554304;  // passes every check and goes on to read the file
    EXPECT_EQ(ImportHostFile(b.state, "HUGE.DAT").kind, Outcome::Failed);
    EXPECT_TRUE(b.prompt.shown.empty());
}

TEST(Import, HostFailuresChangeNothing) {
    {
        Bench b(kDefaultType);
        const Outcome outcome = ImportHostFile(b.state, "GONE.TXT");
        EXPECT_EQ(outcome.kind, Outcome::Failed);
        EXPECT_NE(outcome.error.find(b.folder.Folder() + "GONE.TXT"), std::string::npos);
        EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).files.size(), 0u);
    }
    {
        Bench b(kDefaultType);
        b.folder.Write("A.TXT", "x");
        b.files.readError = "Input/output error";
        const Outcome outcome = ImportHostFile(b.state, "A.TXT");
        EXPECT_EQ(outcome.kind, Outcome::Failed);
        EXPECT_EQ(outcome.error, "Cannot read '" + b.folder.Folder() + "A.TXT': Input/output error");
        EXPECT_EQ(b.Entry(0), BlankEntry());
    }
}

// A write that fails part-way through the data leaves the directory as it was.
TEST(Import, FailedImageWriteLeavesExistingFilesIntact) {
    Bench b(kDefaultType);
    b.Put(0, {EntryOf("KEEP", "TXT", 0, 0, 8, {2})});
    const Bytes before = b.Image().bytes();
    b.state.disk.imageFile = std::make_unique<FailingImage>(before, 3);
    b.folder.Write("NEW.TXT", Pattern(4096));
    const Outcome outcome = ImportHostFile(b.state, "NEW.TXT");
    EXPECT_EQ(outcome.kind, Outcome::Failed);
    EXPECT_EQ(outcome.error, "Cannot write to 'DISK.IMG': Input/output error");
    EXPECT_EQ(b.Entries(0, 1), (std::vector<DirEntry>{EntryOf("KEEP", "TXT", 0, 0, 8, {2}), BlankEntry()}));
    EXPECT_EQ(testing::ListedNames(b.state.disk), (std::vector<std::string>{"KEEP.TXT"}));
}

}  // namespace
}  // namespace morvane
