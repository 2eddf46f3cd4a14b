/*
 * Writes a blank image into the host folder, refusing an empty or untouched name, a missing size,
 * the image open in the main window, or an overwrite the user declines. The file is written by
 * WriteFilledFile with every byte kFreeEntry. BlankImagePlaceOf takes the folder and the open
 * image from the session.
 */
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

bool IsOpenImage(const std::string& openImagePath, const std::string& path) {
    if (openImagePath.empty()) return false;
    std::error_code ec;
    // Paths naming the same existing file match however they are spelled. An error, such as a path
    // that does not exist yet, falls through to comparing normalized absolute paths.
    if (fs::equivalent(openImagePath, path, ec) && !ec) return true;
    return fs::absolute(openImagePath, ec).lexically_normal() == fs::absolute(path, ec).lexically_normal();
}

}  // namespace

BlankImagePlace BlankImagePlaceOf(const Session& session) {
    const OpenDisk& disk = session.disk;
    // With no disk open, openImagePath is empty, and IsOpenImage then matches nothing.
    return {session.hostFolder, disk.IsOpen() ? disk.imagePath : std::string{}};
}

CreateOutcome CreateBlankImage(const BlankImagePlace& place, const HostFiles& files, Prompt& prompt,
                               const std::string& typedName, std::optional<std::int32_t> imageBytes, Progress& progress) {
    const std::string name = Trim(typedName);
    // An empty name is refused with no message.
    if (name.empty()) return {Outcome::Refusal()};
    if (name == kUntouchedImageName) {
        prompt.Message("Enter File Name first", "Data Missing");
        return {Outcome::Refusal(), true};
    }
    if (!imageBytes) {
        prompt.Message(kSizeTooLargeText, kFileSizeTitle);
        return {Outcome::Refusal()};
    }
    // hostFolder already ends with the separator, so plain concatenation forms the path.
    const std::string path = place.hostFolder + name;
    // The designer never changes the open image.
    if (IsOpenImage(place.openImagePath, path)) {
        prompt.Message(
            "'" + name +
                "' is the image open in the main window.\r\nClose it first to create a new image under its name.",
            "Image Open");
        return {Outcome::Refusal()};
    }
    if (files.SomethingAt(path) && !prompt.Question("File Exists, Overwrite File?", "Overwrite", QuestionKind::Destructive))
        return {Outcome::Refusal()};
    progress.Working(name);
    const Outcome written = WriteFilledFile(path, std::max<std::int32_t>(*imageBytes, 0), kFreeEntry, progress);
    // A failed or stopped write returns its outcome with no path.
    if (!written.done()) return {written};
    return {Outcome::Success(), false, path};
}

CreateOutcome CreateBlankImage(const BlankImagePlace& place, const HostFiles& files, Prompt& prompt,
                               const std::string& typedName, std::optional<std::int32_t> imageBytes) {
    // A local Progress that nothing reads takes the reports.
    Progress unseen;
    return CreateBlankImage(place, files, prompt, typedName, imageBytes, unseen);
}

}  // namespace morvane
