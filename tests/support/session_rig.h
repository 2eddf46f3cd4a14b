#pragma once
// A fresh session in one line: a scripted prompt, a fake environment and the host files a test
// chooses, with the session over them (the window's AppState where a test drives what still takes it).
#include "core/platform/host_files.h"
#include "core/session.h"
#include "core/state.h"
#include "support/fake_environment.h"
#include "support/scripted_prompt.h"

namespace morvane::testing {

template <class Files = LocalHostFiles, class State = Session>
struct SessionRig {
    ScriptedPrompt prompt;
    FakeEnvironment env;
    Files files;
    State state{prompt, env, files};
};

}  // namespace morvane::testing
