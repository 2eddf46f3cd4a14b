#pragma once
// Whether the layout the open disk is read at is the disk's: the one question the reading and writing
// of files (write_guard.h), the disk check and the label shown ask, so none of them reads a disk the
// others call doubtful.
#include <optional>
#include <string>
#include <vector>

#include "core/disk/date_stamps.h"
#include "core/disk/format_candidates.h"
#include "core/disk/listing.h"
#include "core/session.h"

namespace morvane {

struct LayoutDoubt {
    enum class Kind {
        EmptyOverData,  // the directory reads empty while the data area holds data
        Skews,          // a catalogue type's directory reads alike at skews the data area points to
        Formats,        // another layout of the image's length reads the directory as well or better
    };
    Kind kind = Kind::Formats;
    // "The disk's format is in doubt: ...", naming the skews or the layouts that would be needed.
    std::string text;
    // Kind::Formats: the layouts in doubt, pointing into `candidates`.
    std::optional<FormatDoubt> formats;
    std::vector<FormatCandidate> candidates;

    LayoutDoubt() = default;
    LayoutDoubt(LayoutDoubt&&) = default;  // the pointers of `formats` follow the candidates' storage
    LayoutDoubt& operator=(LayoutDoubt&&) = default;
    LayoutDoubt(const LayoutDoubt&) = delete;
    LayoutDoubt& operator=(const LayoutDoubt&) = delete;
};

// Why the open disk's files may not be where its layout in use places them; none while no image is
// open, the layout was named or picked (OpenDisk::formatNamed), or nothing speaks against it. The
// format remembered for the file, read as it still, decides between layouts that read alike.
// `forWrite`: a blank directory opened as one of several formats that read it alike is in doubt too,
// for a write would decide which one the disk is.
std::optional<LayoutDoubt> DoubtAboutOpenLayout(Session& state, bool forWrite = false);

// The candidates of other layouts that read the directory as the one in use does while it holds no
// entry in use: a blank disk that each of them would fill differently. None for a directory in use.
std::vector<const FormatCandidate*> BlankDirectoryTwins(const std::vector<FormatCandidate>& candidates,
                                                        const FormatLayout& inUse, const DirectoryScore& reading);

// The open disk's label, from a reading its layout is sure of: none where the layout is in doubt or
// another skew reads the directory clearly better (a misread data record can look like a label).
std::optional<DiskLabel> LabelOfSureReading(Session& state, const Listing& listing);

}  // namespace morvane
