// Any image bytes with any disk type: opened, listed, its map and DPB rows shown, checked, its stamps
// shown and every listed file exported. None of it may write to the image.
#include <cstddef>
#include <cstdint>

#include "core/disk/disk_check.h"
#include "core/disk/listing_rows.h"
#include "core/text/check_text.h"
#include "core/text/stamp_text.h"
#include "core/tools/disk_information.h"
#include "core/tools/disk_parameter_block.h"
#include "core/transfer/export.h"
#include "fuzz_support.h"

using namespace morvane;
using namespace morvane::fuzz;

// Input order is the disk type, a byte of hex-box choices, a byte of prompt answers, then the
// image bytes. The image bytes are copied before any work, for the final comparison.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const DiskTypeInput type = DiskTypeInput::Read(in);
    const std::uint8_t hexBoxes = in.Byte();
    FuzzState fuzz;
    Session& state = fuzz.state;
    fuzz.prompt.answers = in.Byte();
    const auto image = OpenFuzzedImage(fuzz, type, in.Rest());
    const Bytes before = image->bytes();

    (void)DiskInformationText(GatherDiskInformation(state, ListDirectory(state.disk, state.files)), state.thousandsSeparator);
    if (!state.disk.IsOpen()) return 0;
    DpbHexChoices hex{};
    // Bit k of the byte chooses hex for box k.
    for (int k = 0; k < kDpbHexBoxCount; ++k) hex[static_cast<std::size_t>(k)] = (hexBoxes >> k) & 1;
    (void)DpbValueTexts(state.disk, hex);
    (void)CheckReportLines(CheckDisk(state.disk));
    const Listing listing = ListDirectory(state.disk, state.files);
    if (listing.label) (void)DiskLabelText(*listing.label);
    for (const ListedFile& file : listing.files)
        if (file.stamps) (void)FileStampsTip(*file.stamps, FirstStampOf(listing.label));
    const std::size_t rows = ImageListRows(state.disk, listing, state.thousandsSeparator).size();
    // Rows are counted, then files are looked up by number from 1. Numbers with no file are
    // skipped, and the loop stops if an export leaves the disk closed.
    for (std::size_t k = 0; k < rows && state.disk.IsOpen(); ++k)
        if (const ListedFile* file = listing.FileNumbered(static_cast<int>(k) + 1))
            (void)ExportFile(state, *file, state.hostFolder);
    // The comparison covers every step since the copy, including each export, which writes only to
    // the host folder.
    Require(image->bytes() == before, "listing, map, DPB rows, the check and export leave the image as it was");
    return 0;
}
