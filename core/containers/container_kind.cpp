#include "core/containers/container_kind.h"

namespace morvane {

std::string ContainerKindName(ContainerKind kind) {
    switch (kind) {
        case ContainerKind::CpcDsk:
            return "CPC DSK";
        case ContainerKind::ExtendedCpcDsk:
            return "Extended CPC DSK";
        case ContainerKind::ImageDisk:
            return "ImageDisk";
        case ContainerKind::Teledisk:
            return "Teledisk";
        case ContainerKind::CopyQm:
            return "CopyQM";
        case ContainerKind::Cfi:
            return "CFI";
        case ContainerKind::Ldbs:
            return "LDBS";
        case ContainerKind::Ydsk:
            return "YAZE YDSK";
        case ContainerKind::Apridisk:
            return "APRIDISK";
        case ContainerKind::Myz80:
            return "MYZ80";
        case ContainerKind::Simh:
            return "SIMH";
        case ContainerKind::Jv3:
            return "JV3";
    }
    return "container";
}

std::string ContainerKindShortName(ContainerKind kind) {
    switch (kind) {
        case ContainerKind::CpcDsk:
            return "DSK";
        case ContainerKind::ExtendedCpcDsk:
            return "EDSK";
        case ContainerKind::ImageDisk:
            return "IMD";
        case ContainerKind::Teledisk:
            return "TD0";
        case ContainerKind::CopyQm:
            return "CQM";
        case ContainerKind::Cfi:
            return "CFI";
        case ContainerKind::Ldbs:
            return "LDBS";
        case ContainerKind::Ydsk:
            return "YDSK";
        case ContainerKind::Apridisk:
            return "APRIDISK";
        case ContainerKind::Myz80:
            return "MYZ80";
        case ContainerKind::Simh:
            return "SIMH";
        case ContainerKind::Jv3:
            return "JV3";
    }
    return "container";
}

std::optional<ContainerKind> RawLikeKindNamed(std::string_view name) {
    if (name == "myz80") return ContainerKind::Myz80;
    if (name == "simh") return ContainerKind::Simh;
    if (name == "jv3") return ContainerKind::Jv3;
    return std::nullopt;
}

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
