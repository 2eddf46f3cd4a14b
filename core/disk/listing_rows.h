#pragma once
// The image list's rows and the totals line, made from the listing: the one place their texts are
// made, for the window and the command line alike.
#include <optional>
#include <string>
#include <vector>

#include "core/disk/listing.h"
#include "core/disk/open_disk.h"

namespace morvane {

// A listed file's row as its columns: the name as the directory holds it (shown as code page 437), then
// texts of the host's character set: the records, the bytes (grouped by the locale's separator), "#" and
// the user number, R, A and S or "-" each, and the damage mark ("!" when records are missing or
// doubtful, DamageMark; none for a sound file).
struct RowColumns {
    std::string name, records, bytes, user, attributes, damage{};
};
RowColumns ListedFileColumns(const ListedFile& file, const std::string& separator);
// The columns after the name joined at their widths, the name's own padding first.
std::string ColumnsAfterName(const RowColumns& columns);
// The whole row: the name and ColumnsAfterName.
std::string ListedFileRowText(const ListedFile& file, const std::string& separator);

// A row of the image list; fileIndex is the file's number in the listing (from 1), -1 for message rows.
// A file row names its file by user number and listed name (the same name may stand in several user
// areas) and carries its columns, which whoever shows the row joins; `text` is the whole row (a message
// row's message).
struct ImageRow {
    std::string text;
    int fileIndex = -1;
    std::string fileName{};
    int user = 0;
    RowColumns columns{};
};

// The rows of the open image's listing ("<No Files>" for none; the one row UnreadableDirectoryText
// gives when the directory's sectors cannot be read); with no image open, the one row that says why it
// is not (the file gone or too short) or none.
std::vector<ImageRow> ImageListRows(const OpenDisk& disk, const Listing& listing, const std::string& separator);

// Why the open disk's directory cannot be listed: a record of it lies on a sector the image holds
// but cannot read (RecordFile::UnreadableNote); none when it can. A listing made from such sectors is
// no listing: the image list shows this instead, never an empty disk.
std::optional<std::string> UnreadableDirectoryText(const OpenDisk& disk);

// "Total Files =N  Free Space = B" of the listing; "No File Open" when it read no directory.
std::string StatusLineText(const Listing& listing, const std::string& separator);

}  // namespace morvane
