#include "core/platform/record_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/row_name.h"
#include "support/temp_folder.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

// One piece equals the records read one by one: inside, across and beyond the end, and below record 1.
TEST(RecordFile, RecordsInOnePieceReadAsOneByOne) {
    testing::TempFolder folder;
    const Bytes bytes = testing::Pattern(10 * kRecordBytes + 50);  // ten whole records and a partial one
    folder.Write("IMAGE.DSK", bytes);
    auto host = HostRecordFile::Open(folder.Path("IMAGE.DSK"));
    ASSERT_TRUE(host.ok()) << host.error();
    MemoryRecordFile memory(bytes);

    const struct {
        std::int64_t first, count;
    } ranges[] = {{1, 1}, {1, 10}, {3, 4}, {9, 3}, {11, 1}, {12, 5}, {40, 2}, {0, 3}, {-2, 4}, {5, 0}};
    for (RecordFile* file : {static_cast<RecordFile*>(host->get()), static_cast<RecordFile*>(&memory)}) {
        for (const auto& r : ranges) {
            Bytes expected;
            for (std::int64_t n = r.first; n < r.first + r.count; ++n) {
                const Record record = file->ReadRecord(n);
                expected.insert(expected.end(), record.begin(), record.end());
            }
            EXPECT_EQ(file->ReadRecords(r.first, r.count), expected) << r.first << "+" << r.count;
        }
    }
    // The partial record: its bytes, then 0xE5.
    const Bytes last = host.value()->ReadRecords(11, 1);
    EXPECT_TRUE(std::equal(bytes.begin() + 10 * kRecordBytes, bytes.end(), last.begin()));
    EXPECT_EQ(last[50], 0xE5);
    EXPECT_EQ(host.value()->Length(), static_cast<std::int64_t>(bytes.size()));  // reads never extend the file
}

// A run written in one piece leaves the same file as its records written one by one, growing it past
// the end where it reaches; a read-only file refuses the run.
TEST(RecordFile, RecordsWrittenInOnePieceWriteAsOneByOne) {
    testing::TempFolder folder;
    const Bytes start = testing::Pattern(6 * kRecordBytes + 50, 3);
    const Bytes run = testing::Pattern(4 * kRecordBytes, 8);
    const std::string runPath = folder.Path("RUN.DSK"), onePath = folder.Path("ONE.DSK");
    folder.Write("RUN.DSK", start);
    folder.Write("ONE.DSK", start);
    auto byRun = HostRecordFile::Open(runPath);
    auto byOne = HostRecordFile::Open(onePath);
    ASSERT_TRUE(byRun.ok() && byOne.ok());
    MemoryRecordFile memory(start);
    for (const std::int64_t first : {2, 5}) {  // inside, then across the partial last record and beyond
        ASSERT_TRUE(byRun.value()->WriteRecords(first, run.data(), 4).ok());
        ASSERT_TRUE(memory.WriteRecords(first, run.data(), 4).ok());
        for (std::int64_t k = 0; k < 4; ++k) {
            Record record;
            std::copy_n(run.begin() + k * kRecordBytes, kRecordBytes, record.begin());
            ASSERT_TRUE(byOne.value()->WriteRecord(first + k, record).ok());
        }
    }
    byRun->reset();
    byOne->reset();
    EXPECT_EQ(folder.Read("RUN.DSK"), folder.Read("ONE.DSK"));
    EXPECT_EQ(folder.Read("RUN.DSK"), memory.bytes());
    EXPECT_EQ(memory.bytes().size(), 8u * kRecordBytes);

    MemoryRecordFile readOnly(start, true);
    EXPECT_FALSE(readOnly.WriteRecords(1, run.data(), 4).ok());
    EXPECT_EQ(readOnly.bytes(), start);
}

Record Filled(std::uint8_t byte) {
    Record r;
    r.fill(byte);
    return r;
}

// Writes the bytes at the offset as another program would, through a handle of its own.
void WriteElsewhere(const std::string& path, std::int64_t offset, const Record& record) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out.write(reinterpret_cast<const char*>(record.data()), kRecordBytes);
}

struct RecordAt {
    std::string name;
    std::int64_t n;
};

class WrittenMeanwhile : public ::testing::TestWithParam<RecordAt> {};

// Another program's writes show at the next read, wherever they fall: no buffer keeps old bytes.
TEST_P(WrittenMeanwhile, HostRecordFileReadsWhatAnotherProgramWrote) {
    testing::TempFolder folder;
    const std::string path = folder.WriteSized("DISK.IMG", 409600);  // a Kaypro II image
    auto opened = HostRecordFile::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.error();
    RecordFile& file = **opened;
    const std::int64_t n = GetParam().n;
    ASSERT_EQ(file.ReadRecord(n), Filled(0xE5));
    WriteElsewhere(path, (n - 1) * kRecordBytes, Filled(0x21));
    EXPECT_EQ(file.ReadRecord(n), Filled(0x21));
    ASSERT_TRUE(file.WriteRecord(n, Filled(0x42)).ok());
    EXPECT_EQ(folder.Read("DISK.IMG")[static_cast<std::size_t>((n - 1) * kRecordBytes)], 0x42);
}

INSTANTIATE_TEST_SUITE_P(HostRecordFile, WrittenMeanwhile,
                         ::testing::Values(RecordAt{"FirstRecord", 1}, RecordAt{"KayproIIDirectory", 401},
                                           RecordAt{"LastRecord", 3200}),
                         testing::NameOfRow{});

// The length and the file behind the path are looked at each time they are asked for.
TEST(HostRecordFile, SeesTheFileShrinkVanishOrBeReplaced) {
    testing::TempFolder folder;
    const std::string path = folder.WriteSized("DISK.IMG", 4096);
    auto opened = HostRecordFile::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.error();
    RecordFile& file = **opened;
    EXPECT_EQ(file.Length(), 4096);
    EXPECT_EQ(file.AtPath(), FileAtPath::Same);

    std::filesystem::resize_file(path, 1000);
    EXPECT_EQ(file.Length(), 1000);
    EXPECT_EQ(file.ReadRecord(8), Filled(0xE5));  // beyond the end now
    EXPECT_EQ(file.AtPath(), FileAtPath::Same);

    folder.WriteSized("NEW.IMG", 4096, 0x00);
    std::filesystem::rename(folder.Path("NEW.IMG"), path);  // an atomic replace
    EXPECT_EQ(file.AtPath(), FileAtPath::Replaced);

    std::filesystem::remove(path);
    EXPECT_EQ(file.AtPath(), FileAtPath::Gone);
}

}  // namespace
}  // namespace morvane
