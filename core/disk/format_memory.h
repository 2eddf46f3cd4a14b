#pragma once
// The memory of the format chosen for each image file: a small text file in the user's configuration
// folder, beside the user's catalogue. A format picked in the window, or the layout Morvane wrote a
// blank image at, opens that file the same way in later runs of the window and the command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/disk/open_disk.h"
#include "core/platform/environment.h"
#include "core/platform/host_files.h"
#include "core/result.h"

namespace morvane {

inline constexpr const char* kFormatMemoryName = "formats-chosen";

// What opens an image in the layout chosen for it.
struct ChosenFormat {
    enum class Kind { Format, Type, Design };
    Kind kind = Kind::Format;
    // A disk format's name; a catalogue type's description; a design's type code (as the catalogue
    // writes it, so the layout reopens exactly whether or not the type was ever saved).
    std::string name;
    // Where a format is defined ("file:line"); the catalogue a type was found in; empty for a design.
    std::string source;
    bool operator==(const ChosenFormat&) const = default;
};

// An image file as the memory knows it: its absolute path, its length and, where the host tells it,
// its identity. A file put in its place, or grown, is another image.
struct ImageKey {
    std::string path;
    std::int64_t length = 0;
    std::optional<FileIdentity> identity;
    bool operator==(const ImageKey&) const = default;
};

// What Morvane last saw of the disk while the choice held: the layout as it was resolved (not the
// definition's text, which another file may redefine), and a few of the directory's live entries, so a
// disk copied over the file is told from the disk CP/M changed. None of either in a line of an earlier
// version.
struct DiskSeen {
    std::string layout;                // LayoutText
    std::vector<std::string> entries;  // EntryTexts, at most kEntriesSeen; none: the directory was empty
    bool operator==(const DiskSeen&) const = default;
};

inline constexpr std::size_t kEntriesSeen = 16;

struct RememberedFormat {
    ImageKey image;
    ChosenFormat chosen;
    std::optional<DiskSeen> seen{};
    bool operator==(const RememberedFormat&) const = default;
};

// The open disk's layout as parameters: the DPB, where its records lie (header, boot area, records per
// track, the order of a track's records, the order of the sides) and the os values that change how
// entries read.
std::string LayoutText(const OpenDisk& disk);
// Each live entry of these files: user area, name, extent number and first block.
std::vector<std::string> EntryTexts(const std::vector<ListedFile>& files, std::int32_t dsm);
// The open disk as the memory keeps it, its directory read now.
DiskSeen SeenOf(OpenDisk& disk);

// formats-chosen in the user's configuration folder (beside UserCataloguePath); "" when the
// environment names no such folder.
std::string FormatMemoryPath(const Environment& env);

// One line of the memory: tab-separated fields, each with backslash, tab, CR and LF escaped; seven of
// them without what was seen, nine with it.
std::string MemoryLine(const RememberedFormat& remembered);
// None for a line that does not read as one (a comment, a damaged or unknown line).
std::optional<RememberedFormat> ReadMemoryLine(const std::string& line);

// The image at the path as the memory keys it; none when its length cannot be read.
std::optional<ImageKey> KeyOfImage(const HostFiles& files, const std::string& path);

// The latest choice remembered for the image, with what was seen of its disk; none when there is none,
// or the memory is missing or cannot be read.
std::optional<RememberedFormat> RecallRemembered(const Environment& env, const HostFiles& files,
                                                 const ImageKey& image);
std::optional<ChosenFormat> RecallFormat(const Environment& env, const HostFiles& files, const ImageKey& image);

// Remembers the choice for the image, with what was seen of its disk when given, in place of any
// earlier one for its path. Lines that do not read as choices are kept as they are; a memory that
// cannot be read is left alone (a failure). The file is replaced whole through HostFiles::WriteFile,
// its folder created when missing.
Status RememberFormat(const Environment& env, HostFiles& files, const ImageKey& image, const ChosenFormat& chosen,
                      const std::optional<DiskSeen>& seen = std::nullopt);

}  // namespace morvane
