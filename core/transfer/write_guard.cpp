#include "core/transfer/write_guard.h"

#include "core/disk/directory_hint.h"

namespace morvane {

bool DirectoryWriteAllowed(AppState& state) {
    if (!state.disk.IsOpen() || state.implausibleWrites == ImplausibleWrites::Allow) return true;
    const CurrentReading current = ReadCurrentDirectory(state.disk);
    if (!ReadsImplausibly(current.reading) && !current.betterSkew) return true;
    std::string text = "The directory does not read like a CP/M directory at skew " + std::to_string(current.skew);
    if (current.betterSkew) text += " (it reads better at skew " + std::to_string(*current.betterSkew) + ")";
    text += ". Writing now may damage files.";
    if (state.implausibleWrites == ImplausibleWrites::Refuse) {
        state.prompt.Message(text, kImplausibleWriteTitle);
        return false;
    }
    return state.prompt.Question(text + " Write anyway?", kImplausibleWriteTitle, QuestionKind::Destructive);
}

}  // namespace morvane
