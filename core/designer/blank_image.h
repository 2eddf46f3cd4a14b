#pragma once
// A blank CP/M image: the designed number of bytes, every one kFreeEntry (0xE5), which CP/M reads as
// an empty directory, so the image needs no formatting.
#include <cstdint>
#include <optional>
#include <string>

#include "core/disk/open_disk.h"
#include "core/platform/host_files.h"
#include "core/platform/progress.h"
#include "core/platform/prompt.h"
#include "core/result.h"
#include "core/session.h"

namespace morvane {

// The file name box's text until the user names the image.
inline constexpr const char* kUntouchedImageName = "8.3";

struct CreateOutcome {
    Outcome outcome;
    bool nameMissing = false;  // the untouched name was refused: the name box wants the focus
    std::string path{};        // the image written
};

// Where a blank image goes: the host folder, beside the image open in the main window, which is never
// replaced.
struct BlankImagePlace {
    std::string hostFolder;     // ends with the host's path separator
    std::string openImagePath;  // empty: no image open
};
BlankImagePlace BlankImagePlaceOf(const Session& session);

// Creates the image under the trimmed name in the host folder, of imageBytes bytes (the file size
// box's FileSize::imageBytes; a negative size gives an empty file). Nothing happens for an empty name;
// the untouched name, no size (one beyond the range) and the image open in the main window are
// refused with a message; anything already under the name is replaced only
// after the overwrite question. progress hears the bytes written; stopped by it, nothing is left under
// the name or beside it (a file that was there stays as it was) and the outcome is a refusal.
// The user is asked and told through `prompt`.
CreateOutcome CreateBlankImage(const BlankImagePlace& place, const HostFiles& files, Prompt& prompt,
                               const std::string& typedName, std::optional<std::int32_t> imageBytes, Progress& progress);
// As above, to the end without telling anyone how far it has got.
CreateOutcome CreateBlankImage(const BlankImagePlace& place, const HostFiles& files, Prompt& prompt,
                               const std::string& typedName, std::optional<std::int32_t> imageBytes);

}  // namespace morvane
