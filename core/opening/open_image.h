#pragma once
#include <memory>

#include "core/disk/addressing.h"
#include "core/disk/type_parameters.h"
#include "core/platform/record_file.h"
#include "core/state.h"

namespace morvane {

// Opens the host file of a host-list row as the open disk (row.fileName in hostFolder): as the format
// remembered for the file when that still opens it (taken as the disk's), else as its length chooses.
void OpenImage(AppState& state, const HostRow& row);

// The first steps of opening: captionLine, imageName and imagePath from the row, then the file at
// imagePath; null, with the row or message that says why, when it is missing or cannot be opened.
std::unique_ptr<RecordFile> OpenImageFile(AppState& state, const HostRow& row);

// Makes `file`, the image at imagePath, the open disk as disk format `format` and lists its directory.
// `named`: the user named the format, so it is taken as the disk's.
void OpenImageFileAsFormat(Session& state, std::unique_ptr<RecordFile> file, const DiskFormat& format, bool named);

// Opens the host row's file as the known format of that name; the file's length must be the format's.
void OpenImageAsFormat(AppState& state, const HostRow& row, const std::string& formatName);

// Makes `file`, the image at imagePath, the open disk as the design of that type code (as the catalogue
// writes one), taken as the disk's, and lists its directory.
void OpenImageFileAsDesign(Session& state, std::unique_ptr<RecordFile> file, const std::string& typeCode);

// Makes `file`, the image at imagePath, the open disk as catalogue type i and lists its directory;
// a type that cannot address the image is refused with a message and nothing is open.
void OpenImageFileAsType(Session& state, std::unique_ptr<RecordFile> file, int i);

}  // namespace morvane
