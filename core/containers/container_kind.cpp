/*
 * Maps each container kind to the name people call its files and the short name a host row shows,
 * names the kinds without a signature from a driver name, and tells which kinds take writes.
 * NamesOf is the one table both name functions read, so a new kind needs a case only there.
 */
#include "core/containers/container_kind.h"

namespace morvane {

namespace {

// A kind's names in one place: as people call its files, and as a host row labels one.
struct KindNames {
    const char* name;
    const char* shortName;
};

KindNames NamesOf(ContainerKind kind) {
    switch (kind) {
        case ContainerKind::CpcDsk:
            return {"CPC DSK", "DSK"};
        case ContainerKind::ExtendedCpcDsk:
            return {"Extended CPC DSK", "EDSK"};
        case ContainerKind::ImageDisk:
            return {"ImageDisk", "IMD"};
        case ContainerKind::Teledisk:
            return {"Teledisk", "TD0"};
        case ContainerKind::CopyQm:
            return {"CopyQM", "CQM"};
        case ContainerKind::Cfi:
            return {"CFI", "CFI"};
        case ContainerKind::Ldbs:
            return {"LDBS", "LDBS"};
        case ContainerKind::Ydsk:
            return {"YAZE YDSK", "YDSK"};
        case ContainerKind::Apridisk:
            return {"APRIDISK", "APRIDISK"};
        case ContainerKind::Myz80:
            return {"MYZ80", "MYZ80"};
        case ContainerKind::Simh:
            return {"SIMH", "SIMH"};
        case ContainerKind::Jv3:
            return {"JV3", "JV3"};
    }
    // The switch has no default, so this return gives the name "container" to any value that no
    // case lists, such as one cast from an integer.
    return {"container", "container"};
}

}  // namespace

std::string ContainerKindName(ContainerKind kind) { return NamesOf(kind).name; }

std::string ContainerKindShortName(ContainerKind kind) { return NamesOf(kind).shortName; }

// The match is exact and case-sensitive: "SIMH" or "jv3 " gives none.
std::optional<ContainerKind> RawLikeKindNamed(std::string_view name) {
    if (name == "myz80") return ContainerKind::Myz80;
    if (name == "simh") return ContainerKind::Simh;
    if (name == "jv3") return ContainerKind::Jv3;
    return std::nullopt;
}

// Only these five kinds return true. Teledisk, CopyQM, CFI, APRIDISK and the three kinds without a
// signature fall to default and open read-only.
bool MorvaneWritesKind(ContainerKind kind) {
    switch (kind) {
        case ContainerKind::CpcDsk:
        case ContainerKind::ExtendedCpcDsk:
        case ContainerKind::ImageDisk:
        case ContainerKind::Ldbs:
        case ContainerKind::Ydsk:
            return true;
        default:
            return false;
    }
}

}  // namespace morvane
