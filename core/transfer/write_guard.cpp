#include "core/transfer/write_guard.h"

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

}  // namespace

bool FormatAllowsFiles(Session& state, ImplausibleWrites guard, FilesUse use) {
    if (!state.disk.IsOpen() || state.disk.formatNamed || guard == ImplausibleWrites::Allow) return true;
    const std::optional<LayoutDoubt> doubt = DoubtAboutOpenLayout(state);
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
    if (!ReadsImplausibly(current.reading) && !current.betterSkew) return true;
    std::string text = "The directory does not read like a CP/M directory at skew " + std::to_string(current.skew);
    if (current.betterSkew) text += " (it reads better at skew " + std::to_string(*current.betterSkew) + ")";
    text += ". Writing now may damage files.";
    if (guard == ImplausibleWrites::Refuse) {
        state.prompt.Message(text, kImplausibleWriteTitle);
        return false;
    }
    return state.prompt.Question(text + " Write anyway?", kImplausibleWriteTitle, QuestionKind::Destructive);
}

}  // namespace morvane
