// What an import and a delete do to the date stamps of a disk that keeps them.
#include <gtest/gtest.h>
#include <utime.h>

#include <string>
#include <vector>

#include "core/disk/date_stamps.h"
#include "core/disk/directory.h"
#include "core/transfer/delete.h"
#include "core/transfer/import.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;
using testing::Pattern;
using testing::Range;

constexpr std::int64_t kModified = 1'600'000'000;  // seconds since the epoch
const FileStamps kOld{{100, 0x08, 0x30}, {200, 0x17, 0x45}};

DirEntry EmptyStampEntry() {
    DirEntry e;
    e.fill(kFreeEntry);
    e[0] = kStampEntry;
    return e;
}

// A CP/M 3 directory of the default type: a label, and a stamp entry fourth in each record with every
// slot holding old stamps (a file deleted earlier left them).
void MakeStamped(Bench& b) {
    DirEntry label = EntryOf("DISK", "", 0, 0, 0, {});
    label[0] = kLabelEntry;
    label[12] = 0x31;
    b.Put(0, {label});
    for (std::int32_t de = 3; de < 64; de += 4) b.Put(de, {EmptyStampEntry()});
    Directory directory = Directory::Read(b.state.disk);
    for (std::int32_t de = 0; de < 64; ++de) SetEntryStamps(directory, de, kOld);
    ASSERT_TRUE(directory.WriteChanged(b.state.disk).ok());
}

std::string WriteModified(Bench& b, const std::string& name, std::size_t bytes) {
    const std::string path = b.folder.Write(name, Pattern(bytes));
    const utimbuf times{static_cast<time_t>(kModified), static_cast<time_t>(kModified)};
    EXPECT_EQ(::utime(path.c_str(), &times), 0);
    return path;
}

TEST(StampsOnWrite, AnImportStampsEveryEntryOfTheNewFileWithTheHostFilesTime) {
    Bench b(kDefaultType);
    MakeStamped(b);
    WriteModified(b, "two.dat", 20000);  // two entries: slots 1 and 2
    ASSERT_TRUE(ImportHostFile(b.state, "two.dat").done());
    const DateStamp modified = StampAt(LocalCalendarTime(kModified * 1'000'000'000));
    const Directory directory = Directory::Read(b.state.disk);
    EXPECT_EQ(EntryStamps(directory, 1), (FileStamps{modified, modified}));
    EXPECT_EQ(EntryStamps(directory, 2), (FileStamps{modified, modified}));
    EXPECT_EQ(EntryStamps(directory, 4), kOld);  // a free slot keeps what it held
    ASSERT_EQ(ListDirectory(b.state.disk, b.state.files).files.size(), 1u);
    EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).files[0].stamps, (FileStamps{modified, modified}));
}

TEST(StampsOnWrite, AnImportIntoADiskWithoutStampEntriesAddsNone) {
    Bench b(kDefaultType);
    WriteModified(b, "four.dat", 16384 * 3 + 1);  // four entries, the fourth in a stamp entry's place
    ASSERT_TRUE(ImportHostFile(b.state, "four.dat").done());
    EXPECT_EQ(b.Entry(3), testing::WithLastRecordBytes(EntryOf("FOUR", "DAT", 0, 3, 1, {50}), 1));
}

TEST(StampsOnWrite, ADeleteLeavesTheStampsAsOtherToolsDo) {
    Bench b(kDefaultType);
    MakeStamped(b);
    b.Put(1, {EntryOf("GONE", "TXT", 0, 0, 8, {2})});
    const DirEntry before = b.Entry(3);
    ASSERT_TRUE(DeleteImageFile(b.state, "GONE.TXT", 0).done());
    EXPECT_EQ(b.Entry(1)[0], kFreeEntry);
    EXPECT_EQ(b.Entry(3), before);
}

}  // namespace
}  // namespace morvane
