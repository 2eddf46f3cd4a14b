#pragma once
// A fresh session in one line: a scripted prompt, a fake environment and the host files a test
// chooses, with the session over them (or the window's AppState, for a test of the window's rules).
#include "core/platform/host_files.h"
#include "core/session.h"
#include "support/fake_environment.h"
#include "support/scripted_prompt.h"

namespace morvane::testing {

template <class Files = LocalHostFiles, class State = Session, class Ask = ScriptedPrompt>
struct SessionRig {
    Ask prompt;
    FakeEnvironment env;
    Files files;
    State state{prompt, env, files};
};

}  // namespace morvane::testing
