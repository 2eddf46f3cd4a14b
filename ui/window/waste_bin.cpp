#include "ui/window/waste_bin.h"

#include <algorithm>

#include "core/platform/host_path.h"
#include "core/transfer/delete.h"
#include "core/transfer/several_files.h"
#include "core/transfer/writable_image.h"
#include "core/transfer/write_guard.h"
#include "ui/window/files_in_turn.h"
#include "ui/window/host_rows.h"

namespace morvane {

namespace {

// Only a file the host list shows, in hostFolder itself, may be deleted from the host.
bool ListedHostFile(const AppState& state, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find(kPathSeparator) != std::string::npos ||
        name.find('/') != std::string::npos)
        return false;
    const auto& rows = state.view.hostList;
    return std::any_of(rows.begin(), rows.end(), [&](const HostRow& row) { return row.fileName == name; });
}

// name: the host file's real name (a name with a blank is cut in the row's first word).
Outcome DeleteHostFile(AppState& state, const std::string& name) {
    if (state.disk.IsOpen() && name == state.disk.imageName) {
        FileNamingPrompt(state.prompt, ChoicesOf(state).toAll)
            .Message("Cannot Delete File, must close file first", "Delete ERROR");
        return Outcome::Refusal();
    }
    if (!ListedHostFile(state, name)) return Outcome::Refusal();
    const std::string path = state.hostFolder + name;
    // Where the desktop has a trash the file goes there, and the question says so. Only when no trash
    // takes it is it deleted for good, and that is asked again in the plain words.
    if (state.files.HasTrash()) {
        if (!AskAboutFile(state.prompt, ChoicesOf(state).toAll, "Move File '" + name + "' to the Trash", "DELETE?",
                          QuestionKind::Destructive))
            return Outcome::Refusal();
        if (state.files.MoveToTrash(path)) {
            RefreshHostRows(state);
            return Outcome::Success();
        }
    }
    if (!AskAboutFile(state.prompt, ChoicesOf(state).toAll, "Delete File '" + name + "'", "DELETE?",
                      QuestionKind::Destructive))
        return Outcome::Refusal();
    const Status removed = state.files.RemoveFile(path);
    RefreshHostRows(state);
    return Outcome::From(removed);
}

// Several CP/M files on the waste bin: the image is checked and the directory guard asked once, then
// each file is asked about and deleted in turn, as one dropped alone would be.
Outcome DeleteSeveralImageFiles(AppState& state, Progress& progress) {
    if (!state.disk.IsOpen()) return Outcome::Refusal();
    if (!ImageIsWritable(state) || !DirectoryWriteAllowed(state, state.implausibleWrites)) return Outcome::Refusal();
    const GuardAnsweredForAll asked(state);
    return EachFileInTurn(state, progress, DragSource::ImageList, [&](const DraggedFile& file) {
        // An image that went away meanwhile has nothing left to delete from.
        if (!state.disk.IsOpen()) return Outcome::Refusal();
        const std::string& name = file.fileName;
        if (!AskAboutFile(state.prompt, ChoicesOf(state).toAll, "Delete File '" + name + "'", "DELETE?",
                          QuestionKind::Destructive))
            return Outcome::Refusal();
        return DeleteImageFile(state, name, file.user);
    });
}

}  // namespace

void CloseImage(AppState& state) {
    if (!state.disk.IsOpen()) return;
    state.disk.imageFile.reset();
    state.disk.gone.reset();
    state.view.captionLine.clear();
    // Its host row names its length again.
    state.view.layoutShown.clear();
    (void)RefreshHostRows(state);
}

Outcome DropOnWasteBin(AppState& state) {
    Progress unseen;
    return DropOnWasteBin(state, unseen);
}

Outcome DropOnWasteBin(AppState& state, Progress& progress) {
    DragState& drag = state.drag;
    const bool several = DragsSeveralFiles(drag);
    switch (drag.source) {
        case DragSource::ImageList: {
            drag.source = DragSource::None;
            if (several) return DeleteSeveralImageFiles(state, progress);
            return DeleteListedFile(state, drag.dragged.fileName, drag.dragged.user, ChoicesOf(state));
        }
        case DragSource::HostList:
            drag.source = DragSource::None;
            if (several)
                return EachFileInTurn(state, progress, DragSource::HostList,
                                      [&](const DraggedFile& file) { return DeleteHostFile(state, file.fileName); });
            return DeleteHostFile(state, drag.dragged.fileName);
        case DragSource::None:
            break;
    }
    return Outcome::Refusal();
}

}  // namespace morvane
