// Writes to a container: a put and a delete through the ordinary paths land in the container file,
// which keeps its sector IDs, its comment and its other tracks; a write that fails anywhere (the
// host cuts it, the copy reads back otherwise, another program changed the file) leaves the file
// byte-identical and the disk in memory as the file holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/containers/container_check.h"
#include "core/containers/container_image.h"
#include "core/platform/disk_container.h"
#include "core/transfer/delete.h"
#include "core/transfer/export.h"
#include "core/transfer/import.h"
#include "support/container_fixtures.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::ContainerFixtureFolder;
using testing::kDefaultType;
using testing::Pattern;
using testing::ReadFixture;
using testing::RowName;

Bytes DiskOf(RecordFile& disk) { return disk.ReadRecords(1, disk.Length() / kRecordBytes); }

// A bench whose open disk is a copy of the 8" fixture `name` (ibm-3740: skew 6, two boot tracks),
// opened as opening opens it, with writes going back to the file.
struct ContainerBench {
    explicit ContainerBench(const std::string& name) : file(name) {
        const std::string fixtures = ContainerFixtureFolder();
        if (fixtures.empty()) return;
        original = ReadFixture(fixtures + name);
        path = b.folder.Write(name, original);
        testing::LoadImage(b.state.disk, kDefaultType, Bytes(), 6);
        auto opened = DiskInContainer(path, std::move(*b.files.OpenRecords(path)), &b.files);
        EXPECT_TRUE(opened.ok()) << opened.error();
        b.state.disk.imageFile = std::move(*opened);
        b.state.disk.imageName = name;
        b.state.disk.imagePath = path;
        ListDirectory(b.state.disk, b.files);
    }
    ContainerImageFile& Container() { return dynamic_cast<ContainerImageFile&>(*b.state.disk.imageFile); }
    Bytes OnHost() const { return b.folder.Read(file); }

    Bench b{kDefaultType};
    std::string file, path;
    Bytes original;
};

class ContainerWrite : public ::testing::TestWithParam<std::string> {};

// A put and a delete change the file, which opens again as the disk in memory, its tracks' sector
// IDs and (ImageDisk) its comment as they were; the files put and kept read back whole.
TEST_P(ContainerWrite, PutAndDeleteReachTheFileAndKeepWhatSurroundsTheSectors) {
    if (ContainerFixtureFolder().empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    ContainerBench c(GetParam());
    ASSERT_FALSE(c.Container().ReadOnly()) << c.Container().ReadOnlyReason();
    const Bytes put = Pattern(5000, 3);
    c.b.folder.Write("NEW.DAT", put);
    ASSERT_TRUE(ImportHostFile(c.b.state, "NEW.DAT").done());
    ASSERT_TRUE(DeleteImageFile(c.b.state, "B.TXT", 0).done());

    const Bytes now = c.OnHost();
    EXPECT_NE(now, c.original);
    // Each change replaced the file durably (flushed to the disk before the rename), never plainly.
    EXPECT_EQ(std::count(c.b.files.replacedDurably.begin(), c.b.files.replacedDurably.end(), c.path), 2);
    EXPECT_EQ(std::count(c.b.files.written.begin(), c.b.files.written.end(), c.path), 0);
    auto reopened = DiskInContainer(c.path, std::make_unique<MemoryRecordFile>(now));
    ASSERT_TRUE(reopened.ok()) << reopened.error();
    EXPECT_EQ(DiskOf(**reopened), DiskOf(c.Container()));
    const ContainerKind kind = c.Container().kind();
    const auto before = CheckContainer(kind, c.original), after = CheckContainer(kind, now);
    ASSERT_TRUE(before.ok() && after.ok());
    EXPECT_EQ(after->tracks, before->tracks);
    // The boot tracks (records 1 to 52) are as they were.
    auto was = DiskInContainer(c.path, std::make_unique<MemoryRecordFile>(c.original));
    EXPECT_EQ((*was)->ReadRecords(1, 52), (*reopened)->ReadRecords(1, 52));

    ASSERT_GE(c.b.RowOf("NEW.DAT"), 0);
    EXPECT_LT(c.b.RowOf("B.TXT"), 0);
    c.b.state.hostFolder = c.b.folder.Path("out") + "/";
    std::filesystem::create_directory(c.b.state.hostFolder);
    ASSERT_TRUE(ExportImageFile(c.b.state, c.b.RowOf("NEW.DAT")).done());
    Bytes got = ReadFixture(c.b.state.hostFolder + "NEW.DAT");
    got.resize(put.size());
    EXPECT_EQ(got, put);
}

INSTANTIATE_TEST_SUITE_P(KindsMorvaneWrites, ContainerWrite,
                         ::testing::Values("ibm3740.dsk", "ibm3740.edsk", "ibm3740.imd", "ibm3740.ldbs",
                                           "ibm3740.ydsk"),
                         [](const auto& info) { return RowName(info.param); });

TEST(ContainerWrite, AnImageDiskCommentSurvives) {
    const std::string fixtures = ContainerFixtureFolder();
    if (fixtures.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    // The comment between the first line and 0x1A, made longer than dsktrans writes it.
    Bytes file = ReadFixture(fixtures + "ibm3740.imd");
    const auto end = std::find(file.begin(), file.end(), std::uint8_t{0x1A});
    const std::string comment = "Archived boot disk\r\nside A\r\n";
    file.insert(end, comment.begin(), comment.end());
    Bench b(kDefaultType);
    const std::string path = b.folder.Write("c.imd", file);
    auto disk = DiskInContainer(path, std::move(*b.files.OpenRecords(path)), &b.files);
    ASSERT_TRUE(disk.ok()) << disk.error();
    Record record;
    record.fill(0x42);
    ASSERT_TRUE((*disk)->WriteRecord(60, record).ok());
    const Bytes now = b.folder.Read("c.imd");
    const std::string text(now.begin(), now.end());
    EXPECT_NE(text.find(comment + "\x1A"), std::string::npos);
    EXPECT_EQ((*DiskInContainer(path, std::make_unique<MemoryRecordFile>(now)))->ReadRecord(60), record);
}

// Where a write can go wrong, and what it leaves: the file byte-identical, the disk in memory as the
// file holds it, a message naming the file.
struct Fault {
    std::string name;
    std::function<void(ContainerBench&)> arrange;
    std::string says;  // the end of the message
};

// Each fault in each of these kinds of container.
class ContainerWriteFault : public ::testing::TestWithParam<std::tuple<Fault, std::string>> {};

TEST_P(ContainerWriteFault, LeavesTheFileByteIdentical) {
    if (ContainerFixtureFolder().empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    const auto& [fault, kind] = GetParam();
    ContainerBench c("ibm3740." + kind);
    fault.arrange(c);
    const Bytes onHost = c.OnHost();
    const Bytes disk = DiskOf(c.Container());
    const std::vector<std::string> rows = c.b.RowTexts();
    c.b.folder.Write("NEW.DAT", Pattern(20000, 5));
    const Outcome put = ImportHostFile(c.b.state, "NEW.DAT");
    EXPECT_EQ(put.kind, Outcome::Failed);
    EXPECT_EQ(put.error.rfind("Cannot write '" + c.path + "': ", 0), 0u) << put.error;
    EXPECT_TRUE(put.error.ends_with(fault.says)) << put.error;
    EXPECT_EQ(c.OnHost(), onHost);
    EXPECT_EQ(DiskOf(c.Container()), disk);
    EXPECT_EQ(c.b.RowTexts(), rows);
    // Nothing is left beside it: only the container and the file put.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(c.b.folder.Folder()), {}), 2);
    // A delete fails the same way and changes nothing either.
    EXPECT_EQ(DeleteImageFile(c.b.state, "A.BIN", 0).kind, Outcome::Failed);
    EXPECT_EQ(c.OnHost(), onHost);
    EXPECT_EQ(DiskOf(c.Container()), disk);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ContainerWriteFault,
    ::testing::Combine(
        ::testing::Values(Fault{"HostCutsTheWrite",
                                [](ContainerBench& c) { c.b.files.writeError = "No space left on device"; },
                                "No space left on device"},
                          // The copy written through libdsk holds one more changed sector than was meant (the first).
                          Fault{"CopyReadsBackOtherwise",
                                [](ContainerBench& c) {
                                    c.Container().WriteThrough(
                                        [](ContainerKind kind, std::span<const std::uint8_t> container,
                                           const ContainerGeometry& geometry, std::span<const std::uint8_t> disk,
                                           std::span<const std::int64_t> records) {
                                            Bytes wrong(disk.begin(), disk.end());
                                            wrong[0] ^= 0xFF;
                                            std::vector<std::int64_t> more(records.begin(), records.end());
                                            more.push_back(0);
                                            return WriteContainerSectors(kind, container, geometry, wrong, more);
                                        });
                                },
                                "the written copy does not read back as written; the file is left as it was"},
                          Fault{"ChangedByAnotherProgram",
                                [](ContainerBench& c) {
                                    Bytes other = c.original;
                                    other.push_back(0);  // a byte appended is enough
                                    c.b.folder.Write(c.file, other);
                                },
                                "the file was changed by another program since it was opened"}),
        ::testing::Values("edsk", "imd", "ydsk")),
    [](const auto& info) { return std::get<0>(info.param).name + "_" + std::get<1>(info.param); });

// Writes held for one operation reach the file only together; dropped, they never do.
TEST(ContainerWrite, HeldWritesReachTheFileTogetherOrNotAtAll) {
    if (ContainerFixtureFolder().empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    ContainerBench c("ibm3740.imd");
    ContainerImageFile& container = c.Container();
    Record x, y;
    x.fill(0x11);
    y.fill(0x22);

    container.HoldWrites();
    ASSERT_TRUE(container.WriteRecord(100, x).ok());
    ASSERT_TRUE(container.WriteRecord(2000, y).ok());
    EXPECT_EQ(container.ReadRecord(100), x);  // the disk in memory shows them at once
    EXPECT_EQ(c.OnHost(), c.original);
    container.DropHeld();
    EXPECT_NE(container.ReadRecord(100), x);
    EXPECT_EQ(c.OnHost(), c.original);

    container.HoldWrites();
    ASSERT_TRUE(container.WriteRecord(100, x).ok());
    ASSERT_TRUE(container.WriteRecord(2000, y).ok());
    ASSERT_TRUE(container.WriteHeld().ok());
    auto reopened = DiskInContainer(c.path, std::make_unique<MemoryRecordFile>(c.OnHost()));
    EXPECT_EQ((*reopened)->ReadRecord(100), x);
    EXPECT_EQ((*reopened)->ReadRecord(2000), y);
    EXPECT_EQ(container.AtPath(), FileAtPath::Same);  // the new file is the one followed now
}

TEST(ContainerWrite, KindsNotProvedStayReadOnlyAndSayWhy) {
    const std::string fixtures = ContainerFixtureFolder();
    if (fixtures.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    for (const auto& [file, why] : std::vector<std::pair<std::string, std::string>>{
             {"ibm3740.tele", "Morvane does not write Teledisk files; convert the disk first"},
             {"ibm3740.copyqm", "Morvane does not write CopyQM files; convert the disk first"},
             {"ibm3740.cfi", "Morvane does not write CFI files; convert the disk first"}}) {
        ContainerBench c(file);
        EXPECT_TRUE(c.Container().ReadOnly()) << file;
        EXPECT_EQ(c.Container().ReadOnlyReason(), why);
        EXPECT_EQ(c.Container().WriteRecord(60, Record{}).error(), why);
        EXPECT_EQ(c.OnHost(), c.original);
    }
}

}  // namespace
}  // namespace morvane
