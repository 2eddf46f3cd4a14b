#include "ui/window/files_in_turn.h"

#include <vector>

#include "core/transfer/several_files.h"

namespace morvane {

namespace {

// The "to all" answers live as long as the drop: a later drop asks afresh.
class ToAllScope {
public:
    explicit ToAllScope(AppState& state) : state_(state) { state.toAll.emplace(); }
    ~ToAllScope() { state_.toAll.reset(); }
    ToAllScope(const ToAllScope&) = delete;
    ToAllScope& operator=(const ToAllScope&) = delete;

private:
    AppState& state_;
};

}  // namespace

bool DragsSeveralFiles(const DragState& drag) { return drag.draggedFiles.size() > 1; }

Outcome EachFileInTurn(AppState& state, Progress& progress, DragSource from,
                       const std::function<Outcome(const DraggedFile&)>& handleOne) {
    // A copy: the handlers list the image and the host folder again, and may change the drag state.
    const std::vector<DraggedFile> files = state.drag.draggedFiles;
    const auto total = static_cast<std::int64_t>(files.size());
    const ToAllScope scope(state);
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (!progress.Advance(static_cast<std::int64_t>(k), total)) return Outcome::Refusal();
        const DraggedFile& file = files[k];
        progress.Working(file.fileName);
        state.toAll->moreFollow = k + 1 < files.size();
        state.toAll->fileName = file.fileName;
        state.toAll->userArea =
            from == DragSource::ImageList ? SharedNameUserArea(state.disk, file.fileName, file.user) : std::nullopt;
        Outcome outcome = handleOne(file);
        if (outcome.kind == Outcome::Failed) return outcome;
    }
    // Everything is done: a stop asked for now has nothing left to stop.
    (void)progress.Advance(total, total);
    return Outcome::Success();
}

}  // namespace morvane
