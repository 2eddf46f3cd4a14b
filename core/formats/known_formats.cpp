/*
 * Gives the session's formats by loading its diskdefs files through the state's FormatLibrary,
 * keeping readings for later runs; returned references last until the next load.
 */
#include "core/formats/known_formats.h"

namespace morvane {

const std::vector<DiskFormat>& KnownFormats(AppState& state) {
    return state.formats
        .Load(DiskDefinitionFiles(state.disk.hostFolder, state.env), state.files, KeptReadings{state.env, state.files})
        .formats;
}

const DiskFormat* FindKnownFormat(AppState& state, const std::string& name) {
    for (const DiskFormat& f : KnownFormats(state))
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace morvane
