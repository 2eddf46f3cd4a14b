// Convert: a raw image as a container and back gives the image's very bytes; a container's disk
// converts only when whole; a raw image converts only at a geometry that lays it out whole.
#include "core/tools/disk_convert.h"

#include <gtest/gtest.h>

#include "core/containers/container_check.h"
#include "core/containers/container_image.h"
#include "support/container_fixtures.h"
#include "support/disk_image.h"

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

}  // namespace
}  // namespace morvane
