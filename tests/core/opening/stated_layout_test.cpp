#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/disk/listing.h"
#include "core/disk/listing_rows.h"
#include "core/opening/open_image.h"
#include "support/row_name.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"

namespace morvane {
namespace {

using testing::RowName;
using testing::TempFolder;
using Bytes8 = std::vector<std::uint8_t>;

// An 8" disk (77 x 26 x 128) in a YDSK file whose header states a DPB no defined format has: 2 KB
// blocks, 128 entries in blocks 0 and 1 after 2 reserved tracks, no skew. Its directory holds A.COM
// (one record in block 2) and, for CP/M 3, a label.
Bytes8 YdskWithStatedDpb(bool label) {
    Bytes8 file(128, 0);
    const std::string signature = "<CPM_Disk>";
    std::copy(signature.begin(), signature.end(), file.begin());
    // SPT 26, BSH 4, BLM 15, EXM 1, DSM 120, DRM 127, AL0 0xC0, AL1 0, CKS 32, OFF 2, PSH 0, PHM 0.
    const Bytes8 dpb = {26, 0, 4, 15, 1, 120, 0, 127, 0, 0xC0, 0x00, 32, 0, 2, 0, 0, 0};
    std::copy(dpb.begin(), dpb.end(), file.begin() + 0x20);
    Bytes8 disk(77 * 26 * 128, 0xE5);
    const std::size_t directory = 2 * 26 * 128;
    const std::string entry = std::string("\0A       COM\0\0\0\x01", 16) + '\x02' + std::string(15, '\0');
    std::copy(entry.begin(), entry.end(), disk.begin() + directory);
    if (label) {
        const std::string named = std::string("\x20") + "DISK    " + "   " + std::string(20, '\0');
        std::copy(named.begin(), named.end(), disk.begin() + directory + 32);
    }
    std::fill_n(disk.begin() + directory + 2 * 2048, 128, 0x41);
    file.insert(file.end(), disk.begin(), disk.end());
    return file;
}

struct StatedCase {
    std::string name;
    bool label;
    std::string layout;  // the caption's layout text
};

class StatedLayout : public ::testing::TestWithParam<StatedCase> {};

// The header's DPB opens the disk where the only format of its length (ibm-3740, skewed 1 KB blocks)
// reads the directory worse; the caption names the header, and CP/M 3 where the directory says so.
TEST_P(StatedLayout, OpensTheDiskTheHeaderDescribes) {
    testing::SessionRig<> rig;
    TempFolder host;
    host.Write("CPMDisks.txt", "");
    host.Write("diskdefs",
               "diskdef ibm-3740\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n"
               "  skew 6\n  boottrk 2\n  os 2.2\nend\n");
    rig.state.hostFolder = host.Folder();
    const std::string path = host.Write("DISK.YDSK", YdskWithStatedDpb(GetParam().label));
    const OpenedImage opened = OpenImage(rig.state, path);
    ASSERT_TRUE(rig.state.disk.IsOpen()) << (rig.prompt.shown.empty() ? "" : rig.prompt.shown.back().text);
    EXPECT_EQ(opened.lengthText, GetParam().layout);
    EXPECT_EQ((std::vector<std::int32_t>{rig.state.disk.SPT, rig.state.disk.BSH, rig.state.disk.EXM, rig.state.disk.DSM,
                                         rig.state.disk.DRM, rig.state.disk.OFF}),
              (std::vector<std::int32_t>{26, 4, 1, 120, 127, 2}));
    const Listing listing = ListDirectory(rig.state.disk, rig.state.files);
    ASSERT_EQ(listing.files.size(), 1u);
    EXPECT_EQ(listing.files[0].name, "A.COM");
    EXPECT_EQ(listing.label.has_value(), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Ydsk, StatedLayout,
                         ::testing::Values(StatedCase{"cpm22", false, "YDSK header"},
                                           StatedCase{"cpm3Label", true, "YDSK header (CP/M 3)"}),
                         [](const auto& info) { return RowName(info.param.name); });

}  // namespace
}  // namespace morvane
