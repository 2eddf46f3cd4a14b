/*
 * Checks LibdskSidesLayout, which takes a DiskFormat naming a libdsk geometry and returns the
 * order and per-side track count of its sides. Naming builds a format with only sector size,
 * sectors per track, tracks and libdsk name set.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/platform/disk_container.h"

namespace morvane {
namespace {

// A definition of the image's own sectors that names a libdsk geometry.
DiskFormat Naming(const std::string& libdsk, int sectorBytes, int sectorsPerTrack, int tracks) {
    DiskFormat format;
    format.sectorBytes = sectorBytes;
    format.sectorsPerTrack = sectorsPerTrack;
    format.tracks = tracks;
    format.libdskFormat = libdsk;
    return format;
}

struct SidesCase {
    const char* name;
    DiskFormat format;
    SidesLayout layout;
};

class LibdskSides : public ::testing::TestWithParam<SidesCase> {};

TEST_P(LibdskSides, TakenFromTheGeometryOnlyWhereItDescribesTheDefinitionsImage) {
    // SidesLayout is compared as a whole, so the order and the per-side count must both match.
    EXPECT_EQ(LibdskSidesLayout(GetParam().format), GetParam().layout);
}

// ibm1440 and acorn640 at their own 160-track geometries give a side order with 80 tracks a side.
// pcw720 gives the default layout even when it matches. A name whose sectors or tracks differ from
// the format's, an unknown name or no name also gives the default.
INSTANTIATE_TEST_SUITE_P(LibdskSidesLayout, LibdskSides,
                         ::testing::Values(
                             // cpm86-144feat: 144FEAT's CP/M-86 disks come back in on side 1.
                             SidesCase{
                                 "ibm1440OutAndBack", Naming("ibm1440", 512, 18, 160), {SidesOrder::OutAndBack, 80}},
                             SidesCase{"acorn640OutOut", Naming("acorn640", 256, 16, 160), {SidesOrder::OutOut, 80}},
                             SidesCase{"pcw720SideAfterSide", Naming("pcw720", 512, 9, 160), {}},
                             // myz80 names pcw720, whose 512-byte sectors are not its 1,024-byte ones.
                             SidesCase{"otherSectorsThanTheDefinition", Naming("pcw720", 1024, 128, 64), {}},
                             SidesCase{"otherTracksThanTheDefinition", Naming("ibm1440", 512, 18, 80), {}},
                             SidesCase{"unknownName", Naming("no-such-format", 512, 18, 160), {}},
                             SidesCase{"noneNamed", Naming("", 512, 18, 160), {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
