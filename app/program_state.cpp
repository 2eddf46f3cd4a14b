/*
 * Builds the environment from the executable's folder, the state over it, and the locale's digit
 * grouping.
 */
#include "app/program_state.h"

#include <QLocale>

namespace morvane {

ProgramState::ProgramState(Prompt& prompt, const char* argv0)
    : env(SystemEnvironment::FolderOfExecutable(argv0)), state(prompt, env, files) {
    state.thousandsSeparator = QLocale().groupSeparator().toStdString();
}

}  // namespace morvane
