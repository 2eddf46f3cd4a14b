#include "core/designer/blank_image.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/designer/size_derivation.h"
#include "core/disk/directory_entry.h"
#include "core/platform/filled_file.h"
#include "core/text/strings.h"

namespace fs = std::filesystem;

namespace morvane {

namespace {

bool IsOpenImage(const AppState& state, const std::string& path) {
    if (!state.disk.IsOpen()) return false;
    std::error_code ec;
    if (fs::equivalent(state.disk.imagePath, path, ec) && !ec) return true;
    return fs::absolute(state.disk.imagePath, ec).lexically_normal() == fs::absolute(path, ec).lexically_normal();
}

}  // namespace

CreateOutcome CreateBlankImage(AppState& state, const std::string& typedName, std::optional<std::int32_t> imageBytes,
                               Progress& progress) {
    const std::string name = Trim(typedName);
    if (name.empty()) return {Outcome::Refusal()};
    if (name == kUntouchedImageName) {
        state.prompt.Message("Enter File Name first", "Data Missing");
        return {Outcome::Refusal(), true};
    }
    if (!imageBytes) {
        state.prompt.Message(kSizeTooLargeText, kFileSizeTitle);
        return {Outcome::Refusal()};
    }
    const std::string path = state.disk.hostFolder + name;
    // The designer never changes the open image.
    if (IsOpenImage(state, path)) {
        state.prompt.Message(
            "'" + name +
                "' is the image open in the main window.\r\nClose it first to create a new image under its name.",
            "Image Open");
        return {Outcome::Refusal()};
    }
    if (state.files.SomethingAt(path) && !state.prompt.Question("File Exists, Overwrite File?", "Overwrite", QuestionKind::Destructive))
        return {Outcome::Refusal()};
    progress.Working(name);
    const Outcome written = WriteFilledFile(path, std::max<std::int32_t>(*imageBytes, 0), kFreeEntry, progress);
    if (!written.done()) return {written};
    return {Outcome::Success(), false, path};
}

CreateOutcome CreateBlankImage(AppState& state, const std::string& typedName, std::optional<std::int32_t> imageBytes) {
    Progress unseen;
    return CreateBlankImage(state, typedName, imageBytes, unseen);
}

}  // namespace morvane
