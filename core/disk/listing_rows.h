#pragma once
// The image list's rows and the totals line, made from the listing: the one place their texts are
// made, for the window and the command line alike.
#include <string>
#include <vector>

#include "core/disk/open_disk.h"

namespace morvane {

// A row of the image list; fileIndex is the file's number in the listing (from 1), -1 for message rows.
// A file row names its file by user number and listed name (a name with a blank would be cut by the
// row's first word; the same name may stand in several user areas).
struct ImageRow {
    std::string text;
    int fileIndex = -1;
    std::string fileName{};
    int user = 0;
};

// A listed file's row: name, records, (bytes) and attributes in fixed columns; separator groups the bytes.
std::string ListedFileRowText(const ListedFile& file, const std::string& separator);

// The rows of the open image's listing ("<No Files>" for none); with no image open, the one row that
// says why it is not (the file gone or too short) or none.
std::vector<ImageRow> ImageListRows(const OpenDisk& disk, const std::string& separator);

// "Total Files =N  Free Space = B" of the last listing; "No File Open" before the first.
std::string StatusLineText(const OpenDisk& disk, const std::string& separator);

}  // namespace morvane
