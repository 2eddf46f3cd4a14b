#include "core/opening/layout_doubt.h"

#include <utility>

#include "core/disk/directory_hint.h"
#include "core/disk/format_memory.h"
#include "core/disk/skew_evidence.h"

namespace morvane {

namespace {

std::string CandidateText(const FormatCandidate& c) {
    return c.catalogueType > 0 ? "type " + std::to_string(c.catalogueType) + " '" + c.name + "' (" + c.source + ")"
                               : c.name + " (" + c.source + ")";
}

constexpr const char* kInDoubt = "The disk's format is in doubt: ";

}  // namespace

// The candidates of other layouts that read the directory as the one in use does while it holds no
// entry in use: a blank disk that each of them would fill differently. None for a directory in use.
std::vector<const FormatCandidate*> BlankDirectoryTwins(const std::vector<FormatCandidate>& candidates,
                                                        const FormatLayout& inUse, const DirectoryScore& reading) {
    std::vector<const FormatCandidate*> twins;
    if (HasEntriesInUse(reading)) return twins;
    for (const FormatCandidate& c : candidates)
        if (!SameLayout(c.layout, inUse) && ReadsAlike(c.reading, reading)) twins.push_back(&c);
    return twins;
}

std::optional<LayoutDoubt> DoubtAboutOpenLayout(Session& state, bool forWrite) {
    OpenDisk& disk = state.disk;
    if (!disk.IsOpen() || disk.formatNamed) return std::nullopt;
    LayoutDoubt found;
    found.candidates = FormatCandidates(*disk.imageFile, state.catalogue, KnownFormats(state), state.scoredDirectories);
    const FormatLayout inUse{OpenDiskParameters(disk), disk.mapping, disk.imageFile->Length()};
    const DirectoryScore reading = state.scoredDirectories.Score(*disk.imageFile, inUse.parameters, disk.mapping);
    found.formats = DoubtAboutLayout(inUse, reading, found.candidates, !disk.formatName.empty());
    // The format remembered for the file, read as it still, decides between layouts that read alike.
    const bool remembered = !disk.rememberedLayout.empty() && disk.rememberedLayout == LayoutText(disk);
    if (remembered && found.formats && found.formats->tied) found.formats.reset();
    if (!found.formats && EmptyDirectoryOverData(*disk.imageFile, inUse.parameters, disk.mapping, UserAreasOf(disk))) {
        found.kind = LayoutDoubt::Kind::EmptyOverData;
        found.text = std::string(kInDoubt) +
                     "its directory reads empty while its data area holds data. Files written now may be written "
                     "over others'.";
        return found;
    }
    // A blank directory takes files in the catalogue's type of its length; opened as a format, with
    // other layouts reading it alike, which one the disk is cannot be told before its first file.
    if (!found.formats && forWrite && !remembered && disk.catalogueType == 0 && disk.designCode.empty()) {
        FormatDoubt blank{"its directory is blank and other formats read it alike but would place files elsewhere",
                          true, BlankDirectoryTwins(found.candidates, inUse, reading)};
        if (!blank.candidates.empty()) found.formats = std::move(blank);
    }
    if (!found.formats) {
        // A catalogue type read at a skew nobody chose: the directory may read alike at others.
        if (disk.format || disk.skewFixed || remembered) return std::nullopt;
        const std::vector<std::int32_t> skews =
            SkewsInDoubt(*disk.imageFile, inUse.parameters, disk.tableSkew, UserAreasOf(disk));
        if (skews.empty()) return std::nullopt;
        found.kind = LayoutDoubt::Kind::Skews;
        found.text = std::string(kInDoubt) + "its directory reads alike at skews " + std::to_string(disk.tableSkew);
        for (std::size_t k = 0; k < skews.size(); ++k)
            found.text += (k + 1 < skews.size() ? ", " : " and ") + std::to_string(skews[k]);
        found.text += ", which place files differently. Files read or written now may be damaged or wrong.";
        return found;
    }
    found.kind = LayoutDoubt::Kind::Formats;
    found.text = std::string(kInDoubt) + found.formats->reason + ": ";
    for (std::size_t k = 0; k < found.formats->candidates.size(); ++k)
        found.text += (k > 0 ? ", " : "") + CandidateText(*found.formats->candidates[k]);
    // What it is read as now, by every name that layout has.
    std::string readAs = disk.formatName.empty() ? "" : disk.formatName + " (" + disk.formatSource + ")";
    for (const FormatCandidate& c : found.candidates)
        if (SameLayout(c.layout, inUse) && c.name != disk.formatName)
            readAs += (readAs.empty() ? "" : ", ") + CandidateText(c);
    if (!readAs.empty()) found.text += "; it is read as " + readAs;
    found.text += ". Files read or written now may be damaged or wrong.";
    return found;
}

std::optional<DiskLabel> LabelOfSureReading(Session& state, const Listing& listing) {
    OpenDisk& disk = state.disk;
    if (!disk.IsOpen() || !listing.label) return std::nullopt;
    if (DoubtAboutOpenLayout(state) || ReadCurrentDirectory(disk).betterSkew) return std::nullopt;
    return listing.label;
}

}  // namespace morvane
