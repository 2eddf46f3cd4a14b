/*
 * Computes the designer's size chain twice over: first as numbers, then as the window's label
 * texts; it also reads the file size box. DeriveSizeNumbers keeps each count optional. A count
 * that leaves the signed 32-bit range becomes empty, and every count built from it stays empty.
 * SizeLabels turns those numbers into texts and shows kOverflowText for each empty count.
 * FileSizeOfText reads a computed or typed size back, and FileSizeOfNumbers takes the size
 * straight from the numbers.
 */
#include "core/designer/size_derivation.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "core/text/decimal_text.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

// More logical sectors than this sets tooBig, even when the size fits.
constexpr std::int64_t kMostSectorsWithoutWarning = 65536;

// The check is done in doubles, so that both rounded quotients and int64 counts can be
// range-checked the same way.
bool Fits32(double x) {
    return x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max();
}

std::optional<std::int64_t> Within32(std::int64_t n) {
    if (!Fits32(static_cast<double>(n))) return std::nullopt;
    return n;
}

}  // namespace

// The rounding reads the cut text back, so the rounded count agrees with what the label shows.
TracksNeeded TracksNeededAsShown(double quotient) {
    TracksNeeded tracks{DecimalText(quotient).substr(0, 12)};
    tracks.roundedUp = RoundUp(NumberInText(tracks.shown));
    return tracks;
}

SizeNumbers DeriveSizeNumbers(const DesignInputs& inputs) {
    const DesignValues in = ValuesOf(inputs);
    SizeNumbers n;
    // For example, 243 blocks of 1024 bytes give 248,832 data bytes.
    const double dataBytes = std::round(in.blocks * static_cast<double>(in.blockSize));
    if (Fits32(dataBytes)) n.dataBytes = static_cast<std::int64_t>(dataBytes);
    // With SPT 0, the tracks needed stay empty and the rounded count is 0, so the size chain
    // continues with the reserved tracks alone and ends at 0 bytes.
    if (in.sectorsPerTrack == 0)
        n.tracksRoundedUp = 0;  // no tracks: " Div/0" reads as 0
    else if (n.dataBytes)
        n.tracksNeeded =
            TracksNeededAsShown(static_cast<double>(*n.dataBytes) / 128.0 / static_cast<double>(in.sectorsPerTrack));
    if (n.tracksNeeded) n.tracksRoundedUp = n.tracksNeeded->roundedUp;
    n.reservedTracks = in.reservedTracks;
    // For example, 75 + 2 reserved tracks gives 77.
    if (n.tracksRoundedUp) n.totalTracks = *n.tracksRoundedUp + n.reservedTracks;
    if (n.totalTracks) {
        // For example, 77 x 26 = 2002 sectors, and 2002 x 128 = 256,256 bytes.
        n.logicalSectors = *n.totalTracks * in.sectorsPerTrack;
        n.imageBytes = Within32(*n.logicalSectors * 128);
    }
    // logicalSectors is read only when imageBytes exists, and both are set together.
    n.tooBig = !n.imageBytes || *n.logicalSectors > kMostSectorsWithoutWarning;
    return n;
}

DerivedSizes SizeLabels(const DesignInputs& inputs, const SizeNumbers& n, const std::string& separator) {
    // A label's value follows one blank. Built by appending: GCC 12 at -O3 takes " " + string for
    // overlapping copies (-Wrestrict).
    const auto afterBlank = [](std::string_view text) {
        std::string label(1, ' ');
        label.append(text);
        return label;
    };
    const std::string overflow = afterBlank(kOverflowText);
    // grouped leaves a 0 count blank; plain writes it.
    const auto grouped = [&](const std::optional<std::int64_t>& count) {
        return count ? afterBlank(FormatGroupedBlankZero(*count, separator)) : overflow;
    };
    const auto plain = [&](const std::optional<std::int64_t>& count) {
        return count ? afterBlank(DecimalText(static_cast<double>(*count))) : overflow;
    };
    const std::int64_t spt = ValuesOf(inputs).sectorsPerTrack;
    DerivedSizes d;
    d.dataBytesLine = "Bytes for Data Tracks = " + inputs.blocksText + " X " +
                      ListText(DesignList::BlockSize, inputs.blockSizePosition) + " =";
    d.dataBytes = grouped(n.dataBytes);
    // " Div/0" comes first, so with SPT 0 it is shown rather than the overflow text.
    d.tracksNeeded = spt == 0 ? " Div/0" : n.tracksNeeded ? afterBlank(n.tracksNeeded->shown) : overflow;
    d.tracksRoundedUp = plain(n.tracksRoundedUp);
    d.reservedTracks = afterBlank(FormatGrouped(n.reservedTracks, separator));
    d.totalTracks = grouped(n.totalTracks);
    // The totalTracks label already begins with a blank, which is why this line reads "=  77".
    d.trueSizeLine = "True Disk Size = " + d.totalTracks + " X " + DecimalText(static_cast<double>(spt)) + " X 128 =";
    d.trueSize = grouped(n.imageBytes);
    d.logicalSectors = plain(n.logicalSectors);
    d.tooBig = n.tooBig;
    return d;
}

DerivedSizes DeriveSizes(const DesignInputs& inputs, const std::string& separator) {
    return SizeLabels(inputs, DeriveSizeNumbers(inputs), separator);
}

FileSize FileSizeOfText(const std::string& fileSizeText, const std::string& separator) {
    FileSize size{GroupedNumberValue(fileSizeText, separator)};
    // The overflow text keeps value 0 and leaves imageBytes empty.
    if (fileSizeText.find(kOverflowText) != std::string::npos) return size;
    std::string plain = fileSizeText;
    // An empty separator is skipped: find("") would match at the same place forever.
    if (!separator.empty())
        for (auto at = plain.find(separator); at != std::string::npos; at = plain.find(separator, at))
            plain.erase(at, separator.size());
    // The range check rounds half to even, as value does, so imageBytes is set exactly when the
    // rounded number fits.
    if (Fits32(static_cast<double>(RoundHalfEven(NumberInText(plain))))) size.imageBytes = size.value;
    return size;
}

FileSize FileSizeOfNumbers(const SizeNumbers& numbers) {
    if (!numbers.imageBytes) return {};
    // imageBytes already passed Within32, so the cast keeps its value.
    const auto bytes = static_cast<std::int32_t>(*numbers.imageBytes);
    return {bytes, bytes};
}

std::optional<std::int32_t> ImageSizeOf(const std::string& fileSizeText, const std::string& separator) {
    return FileSizeOfText(fileSizeText, separator).imageBytes;
}

}  // namespace morvane
