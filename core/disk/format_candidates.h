#pragma once
// The layouts an image of a given length could have: catalogue types and disk formats of that image
// length, each with its reading of the directory; and why the layout in use may not be the disk's.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/disk/directory_plausibility.h"
#include "core/disk/format_layout.h"
#include "core/formats/disk_format.h"
#include "core/platform/record_file.h"

namespace morvane {

struct FormatCandidate {
    std::string name;       // the format's name; a catalogue type's description
    std::string source;     // the file that defines it, and the line for a format
    int catalogueType = 0;  // the catalogue entry (from 1); 0 for a format
    int format = -1;        // the format's place in the formats given; -1 for a catalogue type
    FormatLayout layout;
    DirectoryScore reading;  // the directory read through the layout
};

// Directory scores already made, each with the values and the very bytes it was made from. Many formats
// of one length share a layout (the system's diskdefs hold several of the 1.44 MB disk), and the check
// before a write reads again the directories the opening scored: the same bytes score once.
class ScoredDirectories {
public:
    DirectoryScore Score(RecordFile& image, const DiskParameters& p, const RecordMapping& mapping);

private:
    static constexpr std::size_t kMostKept = 32;
    struct Reading {
        DiskParameters parameters;
        Bytes directory;
        DirectoryScore score;
    };
    std::vector<Reading> readings_;
};

// Every catalogue type (at skew 0) and every format whose image length is the image's, catalogue
// types first, each group in the order given. Types and formats that cannot address a directory are
// left out, and so are formats of other tracks than an image that knows its tracks (a container).
std::vector<FormatCandidate> FormatCandidates(RecordFile& image, const Catalogue& catalogue,
                                              std::span<const DiskFormat> formats, ScoredDirectories& scored);
std::vector<FormatCandidate> FormatCandidates(RecordFile& image, const Catalogue& catalogue,
                                              std::span<const DiskFormat> formats);

// The format as a container holding more whole tracks of its size than it defines reads it: with
// the container's tracks (a CPC data disk formatted to 42 tracks). Any other format or image as it is.
DiskFormat WidenedToContainer(const DiskFormat& format, const RecordFile& image);

// The best candidate to open: the one with the best reading; on equal readings the earlier one.
// Null for none.
const FormatCandidate* BestCandidate(std::span<const FormatCandidate> candidates);

// Why files cannot be read or written safely through the layout in use, and the candidates that make it
// so. Files of a disk are placed by its layout; when another layout of the image's length reads the
// directory as well (tied) or better, which one is the disk's cannot be told from the directory.
struct FormatDoubt {
    std::string reason;
    bool tied = false;  // the others read it alike, none better
    std::vector<const FormatCandidate*> candidates;  // the others, best first
};

// None while the directory reads empty (a blank disk takes files in the layout it is opened with).
// Layouts that differ from the one in use only in the order of a track's records are left to the
// directory check when `skewIsOwn` is false (a catalogue type read at the viewing skew).
std::optional<FormatDoubt> DoubtAboutLayout(const FormatLayout& inUse, const DirectoryScore& reading,
                                            std::span<const FormatCandidate> candidates, bool skewIsOwn);

}  // namespace morvane
