/*
 * Builds the text rows of the host file list, where each row is a file name padded with blanks and
 * followed by a catalogue type description, a size, or a text given for that entry. HostFolderRows
 * drives it: it rereads the catalogue and scans the session's host folder. It then reads the
 * container labels, with each image's remembered format recalled by its key, and notes the open
 * disk's format when that image lies in this folder. Finally it hands BuildHostRows one own text
 * per scanned entry. BuildHostRows prefers that text and otherwise looks the entry's size up in a
 * map from size to first catalogue type, falling back to SizeText unless filtering.
 * OpenDiskLayoutText and OpenDiskFormatName share one order of precedence: format name, then
 * catalogue type, then design code.
 */
#include "core/host/host_list.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/format_memory.h"
#include "core/session.h"
#include "core/text/host_text.h"

namespace morvane {

namespace {

// Only spaces count as blanks; an empty text or one of spaces alone gives the empty string.
std::string TrimLeadingBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// What the open disk is read as, by the name a choice of it remembers: its format's, its catalogue
// type's description, or its design's code.
std::string OpenDiskFormatName(const Session& session) {
    // A format name wins over a catalogue type, which wins over the design code; with none set the
    // (empty) design code is returned.
    const OpenDisk& disk = session.disk;
    if (!disk.formatName.empty()) return disk.formatName;
    // Catalogue types are numbered from 1, so 0 means the disk has no type.
    if (disk.catalogueType > 0) return session.catalogue.Type(disk.catalogueType).description;
    return disk.designCode;
}

}  // namespace

std::string OpenDiskLayoutText(const Session& session) {
    const OpenDisk& disk = session.disk;
    // With no image open the row and caption show nothing beside the name.
    if (!disk.IsOpen()) return {};
    // Only a disk read by its design alone, with no format name and no type, gets the "Designed
    // disk" wording; every other open disk shows the same name OpenDiskFormatName gives.
    if (disk.formatName.empty() && disk.catalogueType == 0 && !disk.designCode.empty())
        return "Designed disk (" + disk.designCode + ")";
    return OpenDiskFormatName(session);
}

std::string SizeText(std::uint64_t n) {
    // Integer division truncates: 1024 shows "1024", while 1025 and 2047 both show "1K".
    if (n <= 1024) return std::to_string(n);
    if (n <= 1048575) return std::to_string(n / 1024) + "K";
    // Example: 3145728 / 1048575 = 3, so "3M".
    return std::to_string(n / 1048575) + "M";  // 1048575, not 1048576: sizes stay as users have always seen them here
}

std::string HostRowAfterName(const std::string& name, const std::string& typeText) {
    const std::size_t nameLength = HostTextWidth(name);
    // Names narrower than 13 are padded out to column 15, and wider ones get exactly 2 blanks.
    // Example: a width of 5 gets 10 blanks, 12 gets 3 and 13 gets 2, all starting the type text at
    // column 15, while a width of 20 starts it at column 22.
    const std::size_t blanks = nameLength < 13 ? 15 - nameLength : 2;
    return std::string(blanks, ' ') + TrimLeadingBlanks(typeText);
}

std::string HostRowText(const std::string& name, const std::string& typeText) {
    return name + HostRowAfterName(name, typeText);
}

std::string HostLengthText(const Catalogue& catalogue, std::uint64_t length) {
    // A length above the int64 maximum cannot be passed to FindFirstTypeBySize, so it counts as
    // having no type and shows its size.
    const int type = length > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                         ? 0
                         : FindFirstTypeBySize(catalogue, static_cast<std::int64_t>(length));
    return type != 0 ? catalogue.Type(type).description : SizeText(length);
}

std::vector<HostRow> BuildHostRows(const std::vector<HostEntry>& entries, const Catalogue& catalogue, bool filter) {
    // With no own texts, every row takes its type or size text.
    return BuildHostRows(entries, catalogue, filter, {});
}

std::vector<HostRow> BuildHostRows(const std::vector<HostEntry>& entries, const Catalogue& catalogue, bool filter,
                                   const std::vector<std::string>& ownTexts) {
    // Decoded once for the whole folder.
    const auto firstTypeOfSize = FirstTypeOfEachSize(catalogue);
    std::vector<HostRow> rows;
    rows.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HostEntry& entry = entries[i];
        // A non-empty own text replaces the type or size text and skips the filter, so a labelled
        // container or the open image keeps its row even when no catalogue type has its size.
        // Entries beyond the end of ownTexts fall through to the size lookup.
        if (i < ownTexts.size() && !ownTexts[i].empty()) {
            std::string after = HostRowAfterName(entry.name, ownTexts[i]);
            rows.push_back({entry.name + after, entry.name, std::move(after)});
            continue;
        }
        // A size above the int64 maximum becomes -1, so it skips the map lookup and counts as
        // typeless.
        const std::int64_t length = entry.size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                                        ? -1
                                        : static_cast<std::int64_t>(entry.size);
        const auto found = length < 0 ? firstTypeOfSize.end() : firstTypeOfSize.find(length);
        const int type = found == firstTypeOfSize.end() ? 0 : found->second;
        // With filter set, a file of no catalogued size gets empty text and is dropped on the next
        // line; a type whose description is empty is dropped whether or not filter is set.
        const std::string typeText = type != 0 ? catalogue.Type(type).description : filter ? "" : SizeText(entry.size);
        if (typeText.empty()) continue;
        std::string after = HostRowAfterName(entry.name, typeText);
        rows.push_back({entry.name + after, entry.name, std::move(after)});
    }
    return rows;
}

Result<std::vector<HostRow>> HostFolderRows(Session& session, bool filter, ContainerLabels& labels) {
    // The catalogue is reread first so that the types matched below are those of the catalogue as
    // it is now.
    ReadCatalogue(session);
    const std::string& folder = session.hostFolder;
    auto scan = session.files.ScanFolder(folder);
    // A failed scan returns its status with no rows and leaves labels untouched.
    if (!scan) return scan.status();
    // For each image path the callback gives the name of the format remembered for it; an image
    // with no key, or with nothing remembered, gets an empty name.
    labels.Read(session.files, folder, *scan, [&](const std::string& path) {
        const auto key = KeyOfImage(session.files, path);
        const auto chosen = key ? RecallFormat(session.env, session.files, *key) : std::nullopt;
        return chosen ? chosen->name : std::string();
    });
    const OpenDisk& disk = session.disk;
    // Folder and name are joined with nothing between them, so the open image counts as here only
    // when its stored path matches that exact string.
    const bool openHere = disk.IsOpen() && disk.imagePath == folder + disk.imageName;
    // This is noted before the loop so that the open image's container label, if it has one, names
    // the format it is read as now.
    if (openHere) labels.NoteFormat(disk.imageName, OpenDiskFormatName(session));
    std::vector<std::string> ownTexts;
    ownTexts.reserve(scan->size());
    for (const HostEntry& entry : *scan) {
        // A container label comes first; apart from that only the open image gets a text, and
        // every other file falls back to its type or size.
        const HostContainer* container = labels.Find(entry.name);
        if (container)
            ownTexts.push_back(ContainerLabelText(*container));
        else
            ownTexts.push_back(openHere && entry.name == disk.imageName ? OpenDiskLayoutText(session) : std::string());
    }
    return BuildHostRows(*scan, session.catalogue, filter, ownTexts);
}

Result<std::vector<HostRow>> HostFolderRows(Session& session, bool filter) {
    ContainerLabels labels;
    return HostFolderRows(session, filter, labels);
}

}  // namespace morvane
