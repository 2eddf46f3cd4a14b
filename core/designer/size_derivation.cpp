#include "core/designer/size_derivation.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/text/decimal_text.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

constexpr std::int64_t kMostSectorsWithoutWarning = 65536;

bool Fits32(double x) {
    return x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max();
}

// A whole number in "#,#" form; empty for 0. Fractions round half away from zero, as a number
// format does.
std::string GroupedBlankZero(double x, const std::string& separator) {
    return FormatGroupedBlankZero(ClampToInt64(std::round(x)), separator);
}

}  // namespace

DerivedSizes DeriveSizes(const DesignInputs& inputs, const std::string& separator) {
    const std::string overflow = std::string(" ") + kOverflowText;
    const std::string blockSizeText = ListText(DesignList::BlockSize, inputs.blockSizePosition);
    const std::string sptText = ListText(DesignList::SectorsPerTrack, inputs.sectorsPerTrackPosition);
    const double blocks = NumberInText(inputs.blocksText);
    const double spt = NumberInText(sptText);
    const double reserved = NumberInText(ListText(DesignList::ReservedTracks, inputs.reservedTracksPosition));

    DerivedSizes d;
    d.dataBytesLine = "Bytes for Data Tracks = " + inputs.blocksText + " X " + blockSizeText + " =";
    const double dataBytes = std::round(blocks * NumberInText(blockSizeText));
    const bool bytesOverflow = !Fits32(dataBytes);
    d.dataBytes = bytesOverflow ? overflow : " " + GroupedBlankZero(dataBytes, separator);

    bool tracksOverflow = false;
    if (spt == 0) {
        d.tracksNeeded = " Div/0";
    } else if (bytesOverflow) {
        tracksOverflow = true;
        d.tracksNeeded = overflow;
    } else {
        const double quotient = GroupedNumberValue(d.dataBytes, separator) / 128.0 / spt;
        d.tracksNeeded = " " + DecimalText(quotient).substr(0, 12);
    }
    d.tracksRoundedUp =
        tracksOverflow ? overflow : " " + DecimalText(static_cast<double>(RoundUp(NumberInText(d.tracksNeeded))));
    d.reservedTracks = " " + FormatGrouped(ClampToInt64(reserved), separator);
    std::optional<std::int64_t> total;
    if (!tracksOverflow)
        total =
            std::int64_t{GroupedNumberValue(d.tracksRoundedUp, separator)} + GroupedNumberValue(d.reservedTracks, separator);
    d.totalTracks = total ? " " + FormatGroupedBlankZero(*total, separator) : overflow;
    d.trueSizeLine = "True Disk Size = " + d.totalTracks + " X " + DecimalText(spt) + " X 128 =";

    if (total) {
        const std::int64_t shownTotal = GroupedNumberValue(d.totalTracks, separator);
        const std::int64_t sectors = shownTotal * ClampToInt64(spt);
        const std::int64_t bytes = sectors * 128;
        d.trueSize = Fits32(static_cast<double>(bytes)) ? " " + FormatGroupedBlankZero(bytes, separator) : overflow;
        d.logicalSectors = " " + DecimalText(static_cast<double>(sectors));
        d.tooBig = NumberInText(d.logicalSectors) > kMostSectorsWithoutWarning || d.trueSize == overflow;
    } else {
        d.trueSize = overflow;
        d.logicalSectors = overflow;
        d.tooBig = true;
    }
    return d;
}

std::optional<std::int32_t> ImageSizeOf(const std::string& fileSizeText, const std::string& separator) {
    if (fileSizeText.find(kOverflowText) != std::string::npos) return std::nullopt;
    std::string plain = fileSizeText;
    if (!separator.empty())
        for (auto at = plain.find(separator); at != std::string::npos; at = plain.find(separator, at))
            plain.erase(at, separator.size());
    if (!Fits32(static_cast<double>(RoundHalfEven(NumberInText(plain))))) return std::nullopt;
    return GroupedNumberValue(fileSizeText, separator);
}

}  // namespace morvane
