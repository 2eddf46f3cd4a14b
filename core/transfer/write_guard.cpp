#include "core/transfer/write_guard.h"

#include <algorithm>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/directory_hint.h"
#include "core/disk/format_candidates.h"
#include "core/opening/chosen_format.h"
#include "core/opening/layout_doubt.h"
#include "core/session.h"

namespace morvane {

namespace {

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
// remembered, KeepWrittenDisk remembers the layout the write goes in at.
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
    if (!state.disk.IsOpen() || state.disk.formatNamed || guard == ImplausibleWrites::Allow) return true;
    const std::optional<LayoutDoubt> doubt = DoubtAboutOpenLayout(state, use == FilesUse::Write);
    if (!doubt) return true;
    if (doubt->kind != LayoutDoubt::Kind::Formats) return GoesOn(state, guard, doubt->text);
    if (guard == ImplausibleWrites::Refuse) {
        state.prompt.Message(doubt->text, kFormatDoubtTitle);
        return false;
    }
    return PickedFormatAllowsFiles(state, doubt->text, *doubt->formats, use);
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
