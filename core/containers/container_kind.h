#pragma once
// The container files that hold a disk sector by sector, each sector with its cylinder, head and
// number, as emulators and archiving programs write them.
#include <optional>
#include <string>
#include <string_view>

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
    // No signature: opened only when named (--container), never probed.
    Myz80,  // a 256-byte header, then 64 tracks of 128 sectors of 1,024 bytes
    Simh,   // 137-byte sectors (3 bytes before the data, 6 after), 254 tracks of 32
    Jv3,    // a table of 2,901 sectors (track, sector, flags), a write-protect byte, then the sectors
};

// The kind's name as people call its files: "ImageDisk", "Teledisk", ...
std::string ContainerKindName(ContainerKind kind);
// Its short name, as the host list labels a file of the kind: "IMD", "TD0", "EDSK", ...
std::string ContainerKindShortName(ContainerKind kind);

// The kind named by its libdsk driver's name, for the kinds without a signature ("myz80", "simh",
// "jv3"); none for another name.
std::optional<ContainerKind> RawLikeKindNamed(std::string_view name);

// The kinds Morvane writes: those whose writes through libdsk its round trips prove (CPC DSK,
// Extended CPC DSK, ImageDisk, LDBS, YDSK). libdsk's CFI writer packs the tracks again shorter than
// they were, and the others were never proved: they open read-only.
bool MorvaneWritesKind(ContainerKind kind);

}  // namespace morvane
