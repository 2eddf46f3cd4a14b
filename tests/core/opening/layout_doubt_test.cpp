#include "core/opening/layout_doubt.h"

#include <gtest/gtest.h>

#include <string>

#include "core/disk/directory_entry.h"
#include "core/disk/listing.h"
#include "core/tools/viewing_skew.h"
#include "core/transfer/write_guard.h"
#include "support/filled_image.h"

namespace morvane {
namespace {

using testing::entry;

// The bench's disk replaced by the bytes given, read as the default type at skew 0.
void ReadImage(testing::Bench& b, const Bytes& bytes) {
    b.state.disk.imageFile = std::make_unique<MemoryRecordFile>(bytes);
    ListDirectory(b.state.disk, b.state.files);
}

// A data record read as directory at a skew the data area rules out makes a label; none is shown,
// and the doubt is the one get and put meet.
TEST(LabelOfSureReading, NoneFromADataRecordReadAtADoubtfulSkew) {
    testing::Bench b(testing::kDefaultType);
    ReadImage(b, testing::DataReadAsLabelAtSkew0());
    const Listing listing = b.Listed();
    ASSERT_TRUE(listing.label.has_value());  // the fault the fixture shows
    EXPECT_EQ(listing.label->name, "of the r.ead");
    EXPECT_FALSE(LabelOfSureReading(b.state, listing).has_value());

    const std::optional<LayoutDoubt> doubt = DoubtAboutOpenLayout(b.state);
    ASSERT_TRUE(doubt.has_value());
    EXPECT_EQ(doubt->kind, LayoutDoubt::Kind::Skews);
    EXPECT_EQ(doubt->text,
              "The disk's format is in doubt: its directory reads alike at skews 0, 6, 10, 16 and 20, which place "
              "files differently. Files read or written now may be damaged or wrong.");
    EXPECT_FALSE(FormatAllowsFiles(b.state, ImplausibleWrites::Refuse));
    ASSERT_FALSE(b.prompt.shown.empty());
    EXPECT_EQ(b.prompt.shown.back().text, doubt->text);

    // Read at the skew it was written at, the directory holds no label.
    ASSERT_TRUE(ApplyViewingSkew(b.state, 6));
    EXPECT_FALSE(b.Listed().label.has_value());
}

TEST(LabelOfSureReading, TheLabelOfADiskReadAsItsLayout) {
    testing::Bench b(testing::kDefaultType);
    DirEntry label = entry("MYDISK", "", 0, 0x31, 0, {});
    label[0] = kLabelEntry;
    b.Put(0, {label, entry("FIRST", "TXT", 0, 0, 8, {2})});
    b.Fill(2, Bytes(1024, 'x'));
    ListDirectory(b.state.disk, b.state.files);
    EXPECT_FALSE(DoubtAboutOpenLayout(b.state).has_value());
    const std::optional<DiskLabel> shown = LabelOfSureReading(b.state, b.Listed());
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->name, "MYDISK");
}

// The format or type the user named is the disk's: nothing to doubt.
TEST(DoubtAboutOpenLayout, NoneForALayoutTheUserNamed) {
    testing::Bench b(testing::kDefaultType);
    ReadImage(b, testing::DataReadAsLabelAtSkew0());
    b.state.disk.formatNamed = true;
    EXPECT_FALSE(DoubtAboutOpenLayout(b.state).has_value());
    EXPECT_TRUE(LabelOfSureReading(b.state, b.Listed()).has_value());
}

}  // namespace
}  // namespace morvane
