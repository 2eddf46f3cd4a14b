#pragma once
// The container files that hold a disk sector by sector, each sector with its cylinder, head and
// number, as emulators and archiving programs write them.
#include <string>

namespace morvane {

enum class ContainerKind {
    CpcDsk,          // "MV - CPC": every track the same size
    ExtendedCpcDsk,  // "EXTENDED CPC DSK": a size per track
    ImageDisk,       // "IMD "
    Teledisk,        // "TD" (and "td", advanced compression)
    CopyQm,          // "CQ" 0x14
    Cfi,             // no signature: known by its name, ".cfi"
    Ldbs,            // "LBS" 1 "DSK" 2
    Ydsk,            // "<CPM_Disk>"
    Apridisk,        // "ACT Apricot disk image"
};

// The kind's name as people call its files: "ImageDisk", "Teledisk", ...
std::string ContainerKindName(ContainerKind kind);

// The kinds Morvane writes: those whose writes through libdsk its round trips prove (CPC DSK,
// Extended CPC DSK, ImageDisk, LDBS, YDSK). libdsk's CFI writer packs the tracks again shorter than
// they were, and the others were never proved: they open read-only.
bool MorvaneWritesKind(ContainerKind kind);

}  // namespace morvane
