/*
 * Builds a container file's label from its own bytes. A file with a signature gets its kind from
 * the signature, its layout from the structural check, and the geometry from GeometryToRead. A
 * file without one gets its kind from its shape, then is checked for that kind from only its first
 * bytes and its length.
 */
#include "core/containers/container_label.h"

#include <algorithm>

#include "core/containers/container_check.h"
#include "core/containers/container_geometry.h"
#include "core/containers/raw_like_check.h"
#include "core/text/strings.h"

namespace morvane {

std::optional<ContainerLabel> LabelContainer(std::span<const std::uint8_t> file, bool namedCfi) {
    // Only the leading kContainerSignatureBytes, or fewer for a shorter file, go to the signature
    // test, while the whole file goes to CheckContainer.
    const auto kind = ContainerSignature(file.first(std::min(file.size(), kContainerSignatureBytes)), namedCfi);
    if (!kind) return std::nullopt;
    const auto layout = CheckContainer(*kind, file);
    if (!layout) return std::nullopt;
    ContainerLabel label{*kind};
    // A layout that gives no geometry still yields a label, with its kind set and every size 0.
    if (const auto geometry = GeometryToRead(*layout)) {
        label.cylinders = geometry->cylinders;
        label.heads = geometry->heads;
        label.sectorsPerTrack = geometry->sectorsPerTrack;
        label.sectorBytes = geometry->sectorBytes;
    }
    return label;
}

std::optional<ContainerLabel> LabelByShape(std::span<const std::uint8_t> start, std::int64_t fileBytes) {
    const auto kind = KindByShape(start, fileBytes);
    if (!kind) return std::nullopt;
    // SIMH and MYZ80 are checked by length alone; any other kind is checked as a JV3 sector table
    // in the first bytes.
    const auto layout = *kind == ContainerKind::Simh    ? CheckSimh(fileBytes)
                        : *kind == ContainerKind::Myz80 ? CheckMyz80(fileBytes)
                                                        : CheckJv3Table(start, fileBytes);
    // A failed check becomes a failed geometry, so both failures return none through the one test
    // below.
    const auto geometry = layout ? GeometryToRead(*layout) : Result<ContainerGeometry>::Fail("");
    if (!geometry) return std::nullopt;
    ContainerLabel label{*kind, geometry->cylinders, geometry->heads, geometry->sectorsPerTrack, geometry->sectorBytes};
    // A SIMH sector holds 137 bytes, 128 of them data: the label tells the file's own.
    if (*kind == ContainerKind::Simh) label.sectorBytes = 137;
    return label;
}

// Compares the last four characters ignoring case: "DISK.CFI" matches, and a name shorter than
// four characters never does.
bool NamedCfi(const std::string& path) {
    return path.size() >= 4 && EqualsIgnoreCase(std::string_view(path).substr(path.size() - 4), ".cfi");
}

}  // namespace morvane
