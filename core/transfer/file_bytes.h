#pragma once
// Reading a CP/M file of the open image: its blocks in runs, up to its exact length.
#include <optional>
#include <string>

#include "core/disk/open_disk.h"
#include "core/platform/host_files.h"
#include "core/result.h"

namespace morvane {

// The message of a file whose records lie on a sector the image lacks (a container's missing or bad
// sector): such a file fails, never reads as filler. None when every record can be read.
std::optional<std::string> MissingSectorMessage(const OpenDisk& disk, const ListedFile& file);

// The file's bytes a run of blocks at a time (each run of blocks that follow each other on the disk
// read in one go), up to ListedFile::ExactLength; an empty piece ends the file. Only the file's own
// extents (its user area) are read. The disk must outlive the pieces.
NextPiece PiecesOfFile(OpenDisk& disk, const ListedFile& file);

// The whole file, or MissingSectorMessage as the failure.
Result<Bytes> ReadImageFile(OpenDisk& disk, const ListedFile& file);

}  // namespace morvane
