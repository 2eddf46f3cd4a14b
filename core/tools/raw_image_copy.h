#pragma once
// "Save as raw image" in the window: the open container's disk written as a plain image of its
// sectors in track order, which every tool that reads raw images takes.
#include "core/disk/open_disk.h"
#include "core/result.h"
#include "core/session.h"

namespace morvane {

inline constexpr const char* kRawImageTitle = "Save as raw image";
inline constexpr const char* kRawImageQuestion = "Enter the raw image's file name";

// The tool is offered while the open image is a container: a raw image would only be copied.
bool RawImageCopyOffered(const OpenDisk& disk);

// Asks the new file's name (an empty answer ends it without a word), taken in the host folder unless
// it is a full path, and writes the disk there through ConvertOpenDisk (asking before replacing).
Outcome SaveAsRawImage(Session& session);

}  // namespace morvane
