#pragma once
// Opening an image file as the session's open disk: by its path, as the options name it or as its
// length and the remembered choice choose. What opening shows of the image comes back as a value.
#include <memory>
#include <optional>
#include <string>

#include "core/disk/addressing.h"
#include "core/disk/type_parameters.h"
#include "core/platform/record_file.h"
#include "core/session.h"

namespace morvane {

// What the user named the image's layout as; neither: the remembered choice, else its length, chooses.
struct OpenOptions {
    std::string formatName;  // the known format of this name; the file's length must be the format's
    int catalogueType = 0;   // catalogue type i, read-only when the file's length is not the type's
    // A container kind that carries no signature (MYZ80, SIMH, JV3): the file is read as that kind.
    std::optional<ContainerKind> container;
};

// What opening found to show about the image, whether it opened or not (the open disk, and why it is
// not open, are on the session). ImageCaption makes the caption line of it.
struct OpenedImage {
    std::string folder;  // the image's folder, ending in a separator
    std::string name;    // its file name
    // What the caption shows beside the name: the layout the image opened as (OpenDiskLayoutText);
    // opened as none, what the host list shows for its length (its catalogue type's description, else its
    // size); empty when the file could not be read.
    std::string lengthText;
    std::string containerNote;  // a container's disk: read-only or sectors missing (ContainerCaptionNote)
    // Read read-only as a catalogue type of another size: that type's description.
    std::string readAsType;
};

// Opens the image file at the path as the open disk: as the options name it; else as the format
// remembered for the file when that still opens it (taken as the disk's), else as its length chooses.
// Refusals have been told through the prompt.
OpenedImage OpenImage(Session& session, const std::string& path, const OpenOptions& options = {});

// The first steps of opening: imageName and imagePath from the path, then the file; a null file, with
// the row or message that says why, when it is missing or cannot be opened.
struct ImageFileOpened {
    std::unique_ptr<RecordFile> file;
    OpenedImage shown;
};
ImageFileOpened OpenImageFile(Session& session, const std::string& path,
                              std::optional<ContainerKind> container = std::nullopt);

// Makes `file`, the image at imagePath, the open disk as disk format `format` (OpenAs) and keeps it
// open. `named`: the user named or picked the layout, so it is taken as the disk's (Layout::formatNamed);
// so for the openings below.
void OpenImageFileAsFormat(Session& state, std::unique_ptr<RecordFile> file, const DiskFormat& format, bool named);

// Makes `file`, the image at imagePath, the open disk as the design of that type code (as the catalogue
// writes one).
void OpenImageFileAsDesign(Session& state, std::unique_ptr<RecordFile> file, const std::string& typeCode,
                           bool named = true);

// Makes `file`, the image at imagePath, the open disk as catalogue type i; a type that cannot address
// the image is refused with a message and nothing is open.
void OpenImageFileAsType(Session& state, std::unique_ptr<RecordFile> file, int i, bool named = false);

// The caption line of an opened image: its folder and its name as its host row shows it, then the
// container's note; read as a type of another size, that type's description and " (read-only)".
std::string ImageCaption(const OpenedImage& opened);

}  // namespace morvane
