// Convert: a raw image as a container and back gives the image's very bytes; a container's disk
// converts only when whole; a raw image converts only at a geometry that lays it out whole.
#include "core/tools/disk_convert.h"

#include <gtest/gtest.h>

#include "core/containers/container_check.h"
#include "core/containers/container_image.h"
#include "support/container_fixtures.h"
#include "support/disk_image.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

namespace morvane {
namespace {

using testing::ContainerFixtureFolder;
using testing::kDefaultType;
using testing::ReadFixture;

struct Conversion {
    std::string name;
    std::string raw;           // the fixture converted
    std::string libdskFormat;  // the format's libdsk:format; empty: the catalogue's 8" type
    ConvertTo to;
    ContainerKind kind;
    int firstSector;  // of every track, as the new container records it
};

class ConvertRoundTrip : public ::testing::TestWithParam<Conversion> {};

// A disk opened from `raw`: as the catalogue's 8" type, or as a format naming a libdsk format.
OpenDisk OpenedAs(const Conversion& c, Bytes raw) {
    OpenDisk disk;
    testing::LoadImage(disk, kDefaultType, std::move(raw));
    if (!c.libdskFormat.empty()) {
        DiskFormat format;
        format.sectorBytes = 512;
        format.sectorsPerTrack = 9;
        format.tracks = 40;
        format.libdskFormat = c.libdskFormat;
        disk.format = format;
    }
    return disk;
}

TEST_P(ConvertRoundTrip, RawToContainerAndBackIsByteIdentical) {
    const std::string fixtures = ContainerFixtureFolder();
    if (fixtures.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    const Conversion& c = GetParam();
    const Bytes raw = ReadFixture(fixtures + c.raw);
    const OpenDisk disk = OpenedAs(c, raw);
    const Result<Bytes> container = ConvertedDisk(disk, c.to);
    ASSERT_TRUE(container.ok()) << container.error();
    const auto layout = CheckContainer(c.kind, *container);
    ASSERT_TRUE(layout.ok()) << layout.error();
    for (const ContainerTrack& track : layout->tracks) ASSERT_EQ(track.sectors.front().id, c.firstSector);

    OpenDisk opened;
    auto inside = DiskInContainer("disk", std::make_unique<MemoryRecordFile>(*container));
    ASSERT_TRUE(inside.ok()) << inside.error();
    opened.imageFile = std::move(*inside);
    EXPECT_EQ(UsualConversion(opened), ConvertTo::Raw);
    const Result<Bytes> back = ConvertedDisk(opened, ConvertTo::Raw);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, raw);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ConvertRoundTrip,
    ::testing::Values(
        Conversion{"ExtendedDskOf8Inch", "ibm3740.raw", "", ConvertTo::ExtendedCpcDsk, ContainerKind::ExtendedCpcDsk,
                   1},
        Conversion{"ImageDiskOf8Inch", "ibm3740.raw", "", ConvertTo::ImageDisk, ContainerKind::ImageDisk, 1},
        Conversion{"ExtendedDskOfCpcData", "cpcdata.raw", "cpcdata", ConvertTo::ExtendedCpcDsk,
                   ContainerKind::ExtendedCpcDsk, 0xC1},
        Conversion{"ImageDiskOfCpcData", "cpcdata.raw", "cpcdata", ConvertTo::ImageDisk, ContainerKind::ImageDisk,
                   0xC1}),
    [](const auto& info) { return info.param.name; });

TEST(Convert, RefusedWhereTheResultWouldNotHoldTheDiskWhole) {
    const std::string fixtures = ContainerFixtureFolder();
    if (fixtures.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    // A libdsk format libdsk does not know, and one of another size than the image.
    for (const auto& [name, why] : std::vector<std::pair<std::string, std::string>>{
             {"nosuch", "libdsk knows no format 'nosuch'"},
             {"pcw720", "the image is not as large as libdsk's format 'pcw720'"}}) {
        const OpenDisk disk = OpenedAs({"", "", name, {}, {}, 0}, ReadFixture(fixtures + "cpcdata.raw"));
        EXPECT_EQ(ConvertedDisk(disk, ConvertTo::ImageDisk).error(), why);
    }
    // Half a track more than the 8" type's tracks.
    Bytes cut = ReadFixture(fixtures + "ibm3740.raw");
    cut.resize(cut.size() + 13 * 128, 0xE5);
    EXPECT_EQ(ConvertedDisk(OpenedAs({}, cut), ConvertTo::ExtendedCpcDsk).error(),
              "the image is not a whole number of its format's tracks");
    // A container whose cylinder 4 is recorded bad would give filler in its place.
    Bytes edsk = ReadFixture(fixtures + "ibm3740.edsk");
    for (std::size_t s = 0; s < 26; ++s) edsk[256 + 4 * 3584 + 0x18 + 8 * s + 4] = 0x20;
    OpenDisk bad;
    bad.imageFile = std::move(*DiskInContainer("bad.edsk", std::make_unique<MemoryRecordFile>(edsk)));
    EXPECT_EQ(ConvertedDisk(bad, ConvertTo::Raw).error(),
              "the container lacks 26 sectors of its disk or holds them bad");
}

// The 8" Extended DSK with a 27th sector on cylinder 5: the disk's geometry (26 sectors a track) does
// not hold it, so a conversion is refused naming it, or drops it when told and says how many.
TEST(Convert, ASectorOutsideTheGeometryRefusesUnlessDropped) {
    const std::string fixtures = ContainerFixtureFolder();
    if (fixtures.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    Bytes edsk = ReadFixture(fixtures + "ibm3740.edsk");
    const std::size_t track = 256 + 5 * 3584;
    ASSERT_EQ(edsk[0x34 + 5], 14);  // 3,584 bytes in 256-byte units
    edsk[0x34 + 5] = 15;
    edsk[track + 0x15] = 27;
    const std::size_t info = track + 0x18 + 8 * 26;
    edsk[info] = 5;        // cylinder
    edsk[info + 1] = 0;    // head
    edsk[info + 2] = 27;   // sector number
    edsk[info + 3] = 0;    // 128 bytes
    edsk[info + 6] = 128;  // stored length
    edsk.insert(edsk.begin() + static_cast<std::ptrdiff_t>(track + 3584), 256, 0x5A);
    OpenDisk disk;
    auto opened = DiskInContainer("extra.edsk", std::make_unique<MemoryRecordFile>(edsk));
    ASSERT_TRUE(opened.ok()) << opened.error();
    disk.imageFile = std::move(*opened);
    EXPECT_EQ(ConvertedDisk(disk, ConvertTo::Raw).error(),
              "sector 27 of cylinder 5, head 0 lies outside the disk's geometry and would be dropped");
    EXPECT_EQ(ConvertedDisk(disk, ConvertTo::ImageDisk).error(),
              "sector 27 of cylinder 5, head 0 lies outside the disk's geometry and would be dropped");

    testing::TempFolder out;
    LocalHostFiles files;
    testing::ScriptedPrompt prompt;
    const Outcome refused = ConvertOpenDisk(disk, ConvertTo::Raw, out.Path("x.raw"), files, prompt);
    EXPECT_EQ(refused.error, "Cannot write '" + out.Path("x.raw") +
                                 "': sector 27 of cylinder 5, head 0 lies outside the disk's geometry and would be "
                                 "dropped");
    EXPECT_FALSE(files.SomethingAt(out.Path("x.raw")));
    ASSERT_TRUE(ConvertOpenDisk(disk, ConvertTo::Raw, out.Path("x.raw"), files, prompt, true).done());
    EXPECT_EQ(out.Read("x.raw"), ReadFixture(fixtures + "ibm3740.raw"));
    EXPECT_EQ(prompt.shown,
              (std::vector<testing::Shown>{{"message", "1 sector outside the disk's geometry dropped", "Convert"}}));
}

}  // namespace
}  // namespace morvane
