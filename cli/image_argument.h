#pragma once
// Opening the IMAGE argument of a verb as a double-click on its host row would.
#include <memory>
#include <string>

#include "cli/cli.h"
#include "core/platform/record_file.h"
#include "core/disk/listing.h"
#include "core/session.h"

namespace morvane::cli {

// Reads the catalogue and opens the image at the path (relative to the current folder) with
// OpenImage. Without --folder the catalogue beside the image is found first; with --folder,
// the one in that folder. Either way the host folder stays what main set (--folder, else the
// current folder). True when an image is open afterwards; refusals have been shown.
bool OpenImageArgument(Session& state, const Options& options, const std::string& image);

// OpenImageArgument with the image opened as catalogue type `type`, read-only when its length is
// not that type's.
bool OpenImageArgumentAsType(Session& state, const Options& options, const std::string& image, int type);

// The catalogue read as OpenImageArgument reads it, and the image's file opened for reading only
// (no type chosen, nothing listed); null after the rows that say why went to stderr.
std::unique_ptr<RecordFile> ImageFileArgument(Session& state, const Options& options, const std::string& image);

// OpenImageArgument for verbs that need the image open: the rows that say why it is not are
// printed to stderr.
bool OpenImageOrReport(Session& state, const Options& options, const std::string& image);

// The rows of imageList and the statusLine line as the window shows them, one per line: a file's name
// through code page 437, everything else as host text.
void PrintListing(const Session& state, const Listing& listing);

}  // namespace morvane::cli
