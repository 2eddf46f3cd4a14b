#include "core/platform/record_file.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace morvane
