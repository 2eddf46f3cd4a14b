#pragma once
// The program's state as it starts: the system's environment for the program's folder, the desktop's
// host files and the user's digit grouping, over a prompt of the caller's (the program's dialogs, or
// the window bench's, which never waits for an answer).
#include "core/platform/environment.h"
#include "core/platform/prompt.h"
#include "ui/desktop_host_files.h"
#include "ui/window/window_state.h"

namespace morvane {

struct ProgramState {
    // argv0: the program's first argument, for its folder where the OS cannot tell it.
    ProgramState(Prompt& prompt, const char* argv0);
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    SystemEnvironment env;
    DesktopHostFiles files;
    AppState state;  // over env and files, so made after them
};

}  // namespace morvane
