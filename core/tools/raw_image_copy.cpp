/*
 * Offers and runs the raw-image save: the offer check gates the tool, then the typed name is
 * trimmed, placed in the host folder unless absolute, and passed to ConvertOpenDisk.
 */
#include "core/tools/raw_image_copy.h"

#include <filesystem>

#include "core/text/strings.h"
#include "core/tools/disk_convert.h"

namespace morvane {

bool RawImageCopyOffered(const OpenDisk& disk) { return disk.IsOpen() && UsualConversion(disk) == ConvertTo::Raw; }

Outcome SaveAsRawImage(Session& session) {
    const OpenDisk& disk = session.disk;
    if (!RawImageCopyOffered(disk)) return Outcome::Refusal();
    const std::string name = Trim(session.prompt.Input(kRawImageQuestion, kRawImageTitle));
    // An empty or all-blank answer is a refusal with no message.
    if (name.empty()) return Outcome::Refusal();
    const std::string path = std::filesystem::path(name).is_absolute() ? name : session.hostFolder + name;
    return ConvertOpenDisk(disk, ConvertTo::Raw, path, session.files, session.prompt);
}

}  // namespace morvane
