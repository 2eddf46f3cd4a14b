/*
 * Derives a comparable layout (disk parameters, record mapping, image size) from a format, and
 * compares two layouts either record by record across what their blocks address or field by field,
 * ignoring the order of a track's records.
 */
#include "core/disk/format_layout.h"

namespace morvane {

namespace {

bool SameRecords(const RecordMapping& a, const RecordMapping& b, std::int64_t count) {
    if (a == b) return true;
    // Unequal mappings without records per track cannot be compared record by record, so they
    // count as different.
    if (a.recordsPerTrack < 1 || b.recordsPerTrack < 1) return false;
    for (std::int64_t sn = 0; sn < count; ++sn)
        if (a.RecordOf(sn) != b.RecordOf(sn)) return false;
    return true;
}

}  // namespace

FormatLayout LayoutOf(const DiskFormat& format) {
    const DiskParameterBlock dpb = DeriveDiskParameters(format);
    FormatLayout layout;
    const auto recordsPerTrack = static_cast<std::int32_t>(RecordsPerTrack(format));
    const std::int64_t bootSectors = BootAreaSectors(format);
    const auto bootTracks =
        static_cast<std::int32_t>(format.sectorsPerTrack > 0 ? bootSectors / format.sectorsPerTrack : 0);
    layout.parameters = {recordsPerTrack, dpb.BSH, dpb.BLM,  dpb.EXM, dpb.DSM, dpb.DRM, DirectoryBlockCount(format),
                         dpb.CKS,         dpb.OFF.value_or(bootTracks)};
    const std::vector<int> order = PhysicalSectorOrder(format);
    layout.mapping = SectorMapping(format.sectorBytes, std::vector<std::int32_t>(order.begin(), order.end()), bootSectors,
                                   format.offsetBytes);
    layout.mapping.sidesLayout = format.sidesLayout;
    layout.imageBytes = ImageBytes(format);
    return layout;
}

bool SameLayout(const FormatLayout& a, const FormatLayout& b) {
    const DiskParameters &p = a.parameters, &q = b.parameters;
    // BSH outside 0-23 is refused so the shift below stays in range; DSM 179 with BSH 4 compares
    // 2880 records.
    if (p.BSH != q.BSH || p.DSM != q.DSM || p.DRM != q.DRM || p.BSH < 0 || p.BSH > 23) return false;
    return SameRecords(a.mapping, b.mapping, (std::int64_t{p.DSM} + 1) << p.BSH);
}

bool OnlyTrackOrderDiffers(const FormatLayout& a, const FormatLayout& b) {
    const DiskParameters &p = a.parameters, &q = b.parameters;
    return p.BSH == q.BSH && p.DSM == q.DSM && p.DRM == q.DRM &&
           a.mapping.recordsPerTrack == b.mapping.recordsPerTrack && a.mapping.bootRecords == b.mapping.bootRecords &&
           a.mapping.headerRecords == b.mapping.headerRecords && a.mapping.sidesLayout == b.mapping.sidesLayout;
}

}  // namespace morvane
