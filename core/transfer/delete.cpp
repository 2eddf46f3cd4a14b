#include "core/transfer/delete.h"

#include <algorithm>

#include "core/disk/directory_entry.h"
#include "core/disk/listing.h"
#include "core/host/host_list.h"
#include "core/platform/host_path.h"
#include "core/text/strings.h"
#include "core/transfer/writable_image.h"

namespace morvane {

namespace {

constexpr std::uint8_t kFreeEntry = 0xE5;

// Only a file the host list shows, in HostFolder itself, may be deleted from the host.
bool ListedHostFile(const AppState& state, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find(kPathSeparator) != std::string::npos ||
        name.find('/') != std::string::npos)
        return false;
    const auto& rows = state.view.LstFiles;
    return std::any_of(rows.begin(), rows.end(), [&](const HostRow& row) { return row.fileName == name; });
}

Outcome DeleteHostFile(AppState& state) {
    const DragState& drag = state.drag;
    // The real file name: a name with a blank is cut in DragName.
    const std::string name = drag.DragFileName.empty() ? drag.DragName : drag.DragFileName;
    if (state.disk.IsOpen() && name == state.disk.DiskName) {
        state.prompt.Message("Cannot Delete File, must close file first", "Delete ERROR");
        return Outcome::Refusal();
    }
    if (!ListedHostFile(state, name)) return Outcome::Refusal();
    const std::string path = state.disk.HostFolder + name;
    // Where the desktop has a trash the file goes there, and the question says so. Only when no trash
    // takes it is it deleted for good, and that is asked again in the plain words.
    if (state.files.HasTrash()) {
        if (!state.prompt.Question("Move File '" + name + "' to the Trash", "DELETE?", QuestionKind::Destructive))
            return Outcome::Refusal();
        if (state.files.MoveToTrash(path)) {
            FilesRefresh(state);
            return Outcome::Success();
        }
    }
    if (!state.prompt.Question("Delete File '" + name + "'", "DELETE?", QuestionKind::Destructive))
        return Outcome::Refusal();
    const Status removed = state.files.RemoveFile(path);
    FilesRefresh(state);
    return Outcome::From(removed);
}

}  // namespace

Status ClearFileEntries(OpenDisk& disk, const std::string& ft, int user) {
    for (std::int32_t de = 0; de <= disk.DRM; ++de) {
        DirEntry entry = GetDirEntry(disk, de);
        if (entry[0] != user || !EqualsIgnoreCase(CPMFileName(entry), ft)) continue;
        entry[0] = kFreeEntry;
        if (Status s = PutDirEntry(disk, de, entry); !s) return s;
    }
    return Status::Ok();
}

Outcome DeleteFile(AppState& state, const std::string& ft, int user) {
    if (!WritableImage(state)) return Outcome::Refusal();
    const Status cleared = ClearFileEntries(state.disk, ft, user);
    RefreshCPMFiles(state);
    return Outcome::From(cleared);
}

void CmdClose_Click(AppState& state) {
    if (!state.disk.IsOpen()) return;
    state.disk.DiskFile.reset();
    state.view.LB.clear();
    state.view.L1.clear();
}

Outcome Image1_DragDrop(AppState& state) {
    DragState& drag = state.drag;
    switch (drag.DragFlag) {
        case 2: {
            drag.DragFlag = 0;
            // The listed name: a name with a blank is cut in DragName.
            const std::string name = drag.DragFileName.empty() ? drag.DragName : drag.DragFileName;
            // Refused before asking: the answer could not be carried out.
            if (state.disk.IsOpen() && !WritableImage(state)) return Outcome::Refusal();
            if (!state.prompt.Question("Delete File '" + name + "'", "DELETE?", QuestionKind::Destructive))
                return Outcome::Refusal();
            if (!state.disk.IsOpen()) return Outcome::Refusal();
            return DeleteFile(state, name, drag.DragUser);
        }
        case 1:
            drag.DragFlag = 0;
            return DeleteHostFile(state);
        default:
            return Outcome::Refusal();
    }
}

}  // namespace morvane
