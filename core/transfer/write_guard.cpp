#include "core/transfer/write_guard.h"

#include <algorithm>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/directory_hint.h"
#include "core/disk/format_candidates.h"
#include "core/disk/format_memory.h"
#include "core/disk/skew_evidence.h"
#include "core/opening/chosen_format.h"
#include "core/session.h"

namespace morvane {

namespace {

std::string CandidateText(const FormatCandidate& c) {
    return c.catalogueType > 0 ? "type " + std::to_string(c.catalogueType) + " '" + c.name + "' (" + c.source + ")"
                               : c.name + " (" + c.source + ")";
}

// The command line is told and refused; the window asks (No by default). True: go on.
bool GoesOn(Session& state, ImplausibleWrites guard, const std::string& text) {
    if (guard == ImplausibleWrites::Refuse) {
        state.prompt.Message(text, kFormatDoubtTitle);
        return false;
    }
    return state.prompt.Question(text + " Go on anyway?", kFormatDoubtTitle, QuestionKind::Destructive);
}

// The window asks for the disk's format first: the one in use, or a candidate in doubt. The one in use
// picked becomes the disk's and the operation goes on; another opens the image as it and the operation
// stops, for its files and free room are other ones; Cancel stops it. Only a pick for a write is
// remembered.
bool PickedFormatAllowsFiles(Session& state, const std::string& text, const FormatDoubt& doubt, FilesUse use) {
    const std::optional<ChosenFormat> inUse = ChoiceOfOpenDisk(state);
    std::vector<ChosenFormat> choices;
    std::vector<std::string> texts;
    if (inUse) {
        choices.push_back(*inUse);
        texts.push_back(ChoiceText(*inUse) + "  (as read now)");
    }
    for (const FormatCandidate* c : doubt.candidates) {
        choices.push_back(ChoiceOfCandidate(*c));
        texts.push_back(ChoiceText(choices.back()));
    }
    const auto picked = state.prompt.Pick("'" + state.disk.imageName + "': " + text +
                                              " Pick the disk's format first; Cancel changes nothing.",
                                          kFormatDoubtTitle, texts);
    if (!picked || *picked >= choices.size()) return false;
    if (inUse && *picked == 0) {
        state.disk.formatNamed = true;
        state.disk.memoryDoubt.clear();
        // Only a convenience: the operation goes on as the disk's format whether or not it is remembered.
        if (use == FilesUse::Write) (void)RememberChoice(state, state.disk.imagePath, choices[0]);
        return true;
    }
    const Outcome reopened = PickFormat(state, choices[*picked], use == FilesUse::Write);
    if (reopened.kind == Outcome::Failed) state.prompt.Message(reopened.error, "Error");
    return false;
}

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

// The layouts a blank disk fits: the one in use and each other layout among the twins, counted once.
int LayoutsFitted(const std::vector<const FormatCandidate*>& twins) {
    std::vector<const FormatLayout*> layouts;
    for (const FormatCandidate* c : twins)
        if (std::none_of(layouts.begin(), layouts.end(),
                         [&](const FormatLayout* l) { return SameLayout(*l, c->layout); }))
            layouts.push_back(&c->layout);
    return 1 + static_cast<int>(layouts.size());
}

// A write is about to go into the directory: when it is blank and its layout was neither chosen nor
// remembered, ListWrittenDisk remembers the layout the write goes in at.
void NoteBlankWrite(Session& state) {
    OpenDisk& disk = state.disk;
    disk.blankLayouts = 0;
    if (disk.formatNamed || (!disk.rememberedLayout.empty() && disk.rememberedLayout == LayoutText(disk))) return;
    const FormatLayout inUse{OpenDiskParameters(disk), disk.mapping, disk.imageFile->Length()};
    const DirectoryScore reading = state.scoredDirectories.Score(*disk.imageFile, inUse.parameters, disk.mapping);
    if (HasEntriesInUse(reading)) return;
    const std::vector<FormatCandidate> candidates =
        FormatCandidates(*disk.imageFile, state.catalogue, KnownFormats(state), state.scoredDirectories);
    disk.blankLayouts = LayoutsFitted(BlankDirectoryTwins(candidates, inUse, reading));
}

}  // namespace

bool FormatAllowsFiles(Session& state, ImplausibleWrites guard, FilesUse use) {
    OpenDisk& disk = state.disk;
    if (!disk.IsOpen() || disk.formatNamed || guard == ImplausibleWrites::Allow) return true;
    const std::vector<FormatCandidate> candidates =
        FormatCandidates(*disk.imageFile, state.catalogue, KnownFormats(state), state.scoredDirectories);
    const FormatLayout inUse{OpenDiskParameters(disk), disk.mapping, disk.imageFile->Length()};
    const DirectoryScore reading = state.scoredDirectories.Score(*disk.imageFile, inUse.parameters, disk.mapping);
    auto doubt = DoubtAboutLayout(inUse, reading, candidates, !disk.formatName.empty());
    // The format remembered for the file, read as it still, decides between layouts that read alike.
    const bool remembered = !disk.rememberedLayout.empty() && disk.rememberedLayout == LayoutText(disk);
    if (remembered && doubt && doubt->tied) doubt.reset();
    std::string text = "The disk's format is in doubt: ";
    if (!doubt && EmptyDirectoryOverData(*disk.imageFile, inUse.parameters, disk.mapping))
        return GoesOn(state, guard,
                      text +
                          "its directory reads empty while its data area holds data. Files written now "
                          "may be written over others'.");
    // A blank directory takes files in the catalogue's type of its length; opened as a format, with
    // other layouts reading it alike, which one the disk is cannot be told before its first file.
    if (!doubt && use == FilesUse::Write && !remembered && disk.catalogueType == 0 && disk.designCode.empty()) {
        FormatDoubt blank{"its directory is blank and other formats read it alike but would place files elsewhere",
                          true, BlankDirectoryTwins(candidates, inUse, reading)};
        if (!blank.candidates.empty()) doubt = std::move(blank);
    }
    if (!doubt) {
        // A catalogue type read at a skew nobody chose: the directory may read alike at others.
        if (disk.format || disk.skewFixed || remembered) return true;
        const std::vector<std::int32_t> skews = SkewsInDoubt(*disk.imageFile, inUse.parameters, disk.tableSkew);
        if (skews.empty()) return true;
        text += "its directory reads alike at skews " + std::to_string(disk.tableSkew);
        for (std::size_t k = 0; k < skews.size(); ++k)
            text += (k + 1 < skews.size() ? ", " : " and ") + std::to_string(skews[k]);
        text += ", which place files differently. Files read or written now may be damaged or wrong.";
        return GoesOn(state, guard, text);
    }
    text += doubt->reason + ": ";
    for (std::size_t k = 0; k < doubt->candidates.size(); ++k)
        text += (k > 0 ? ", " : "") + CandidateText(*doubt->candidates[k]);
    // What it is read as now, by every name that layout has.
    std::string readAs = disk.formatName.empty() ? "" : disk.formatName + " (" + disk.formatSource + ")";
    for (const FormatCandidate& c : candidates)
        if (SameLayout(c.layout, inUse) && c.name != disk.formatName)
            readAs += (readAs.empty() ? "" : ", ") + CandidateText(c);
    if (!readAs.empty()) text += "; it is read as " + readAs;
    text += ". Files read or written now may be damaged or wrong.";
    if (guard == ImplausibleWrites::Refuse) {
        state.prompt.Message(text, kFormatDoubtTitle);
        return false;
    }
    return PickedFormatAllowsFiles(state, text, *doubt, use);
}

bool DirectoryWriteAllowed(Session& state, ImplausibleWrites guard) {
    if (!state.disk.IsOpen() || guard == ImplausibleWrites::Allow) return true;
    if (!state.disk.formatNamed && !state.disk.memoryDoubt.empty() &&
        !GoesOn(state, guard,
                "The disk's format is in doubt: " + state.disk.memoryDoubt +
                    ". Files written now may be written over others'."))
        return false;
    if (!FormatAllowsFiles(state, guard, FilesUse::Write)) return false;
    const CurrentReading current = ReadCurrentDirectory(state.disk);
    if (!ReadsImplausibly(current.reading) && !current.betterSkew) {
        NoteBlankWrite(state);
        return true;
    }
    std::string text = "The directory does not read like a CP/M directory at skew " + std::to_string(current.skew);
    if (current.betterSkew) text += " (it reads better at skew " + std::to_string(*current.betterSkew) + ")";
    text += ". Writing now may damage files.";
    if (guard == ImplausibleWrites::Refuse) {
        state.prompt.Message(text, kImplausibleWriteTitle);
        return false;
    }
    if (!state.prompt.Question(text + " Write anyway?", kImplausibleWriteTitle, QuestionKind::Destructive))
        return false;
    NoteBlankWrite(state);
    return true;
}

}  // namespace morvane
