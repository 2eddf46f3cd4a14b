#pragma once
// Several rows dropped at once (or picked by key or menu): each file is handled in turn, with the
// checks, questions and messages of a drop of that one row (several_files.h asks about each).
#include <functional>

#include "core/file_choices.h"
#include "core/platform/progress.h"
#include "core/result.h"
#include "ui/window/window_state.h"

namespace morvane {

// True when the drag carries more than one file.
bool DragsSeveralFiles(const DragState& drag);

// Runs handleOne for each of drag.draggedFiles in list order. Each file is handled against the image
// and the host folder as they are by then. A refusal ends that file alone (the user has been told or
// asked); a host failure ends the drop and comes back to be shown, the files handled before it staying
// as they are. progress hears the files done: told to stop, no further file is begun (the one being
// handled is finished first) and the outcome is a refusal with nothing to say. `from` says whether the
// files are CP/M files of the open image (named with their user area where the name stands in
// several) or host files.
Outcome EachFileInTurn(AppState& state, Progress& progress, DragSource from,
                       const std::function<Outcome(const DraggedFile&)>& handleOne);

// While it lives, the directory guard (write_guard.h) lets writes through: for several files it has
// been asked once, before the first, and its answer holds for them all.
class GuardAnsweredForAll {
public:
    explicit GuardAnsweredForAll(AppState& state) : state_(state), before_(state.implausibleWrites) {
        state.implausibleWrites = ImplausibleWrites::Allow;
    }
    ~GuardAnsweredForAll() { state_.implausibleWrites = before_; }
    GuardAnsweredForAll(const GuardAnsweredForAll&) = delete;
    GuardAnsweredForAll& operator=(const GuardAnsweredForAll&) = delete;

private:
    AppState& state_;
    ImplausibleWrites before_;
};

}  // namespace morvane
