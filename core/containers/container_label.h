#pragma once
// What a container file holds, told from its own header and tables without libdsk: the host list
// labels a container by it, and "Filter" keeps the files that have one.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/containers/container_kind.h"

namespace morvane {

struct ContainerLabel {
    ContainerKind kind = ContainerKind::CpcDsk;
    // The geometry the container is read at (GeometryToRead); all 0 for a kind that does not tell it
    // (CFI, YDSK).
    int cylinders = 0, heads = 0, sectorsPerTrack = 0, sectorBytes = 0;
    bool operator==(const ContainerLabel&) const = default;
};

// The label of the file whose bytes are `file`, all of them; none for a file without a container's
// signature, or one whose header and tables fail the structural check (CheckContainer).
std::optional<ContainerLabel> LabelContainer(std::span<const std::uint8_t> file, bool namedCfi);

// The label of a file with no signature whose shape fits a kind that carries none (KindByShape),
// from its first bytes (up to kRawLikeShapeBytes) and its length; the directory is not read.
std::optional<ContainerLabel> LabelByShape(std::span<const std::uint8_t> start, std::int64_t fileBytes);

// Whether the name is that of a CFI file (".cfi"), the one kind told by its name.
bool NamedCfi(const std::string& path);

}  // namespace morvane
