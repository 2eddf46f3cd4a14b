#pragma once
// The one-line hint under the image list: another skew, or another catalogue type of the same image
// size, reads the open image's directory clearly better. The hint only offers; the user decides.
#include <optional>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/disk/addressing.h"
#include "core/disk/directory_plausibility.h"
#include "core/disk/open_disk.h"

namespace morvane {

struct DirectoryHint {
    enum class Kind { None, Skew, Type };
    Kind kind = Kind::None;
    int skew = 0;        // Skew: the viewing skew offered
    int type = 0;        // Type: the catalogue entry offered
    std::string text;    // "Directory reads better at skew K", "Type 'DESCRIPTION' reads this directory better"
    std::string button;  // "Use skew K", "Use this type"
};

// The open disk's Disk Parameter Block values.
DiskParameters OpenDiskParameters(const OpenDisk& disk);

// The directory as the open disk reads it now, and the skew that reads it clearly better, if one does.
struct CurrentReading {
    DirectoryScore reading;
    int skew = 0;  // the lowest skew 0..255 whose table is the open disk's (0 when none is)
    std::optional<int> betterSkew;
};
CurrentReading ReadCurrentDirectory(OpenDisk& disk);

// The hint for the open image: a type before a skew (at a wrong type no skew means much); none when
// no image is open, the directory reads best as it is, or the better readings tie.
DirectoryHint FindDirectoryHint(OpenDisk& disk, const Catalogue& catalogue);

}  // namespace morvane
