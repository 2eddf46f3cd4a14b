#pragma once
// The host file list: one row per host file, its name followed by the description of its
// catalogued disk type or by its size.
#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/containers/container_labels.h"
#include "core/platform/host_files.h"
#include "core/result.h"

namespace morvane {

// A row of the host file list: its text, the real file name it stands for, and what follows the name
// (the blanks after it and the type or size text), which whoever shows the row joins to the name.
struct HostRow {
    std::string text;
    std::string fileName;
    std::string afterName{};
};

class Session;

// The size text of a file of n bytes: n up to 1024, then whole K, then whole M (divided by 1048575).
std::string SizeText(std::uint64_t n);

// A host row's text: the name, blanks up to 15 characters (at least 2), the type text without its
// leading blanks.
std::string HostRowText(const std::string& name, const std::string& typeText);
// The blanks and the type text that follow the name in its row.
std::string HostRowAfterName(const std::string& name, const std::string& typeText);

// What a host row shows beside a file's name: the description of the first catalogue type of its
// length, else its size (SizeText).
std::string HostLengthText(const Catalogue& catalogue, std::uint64_t length);

// What the open image's host row and caption show beside its name: the layout it is read as, its
// format's name, its catalogue type's description or, for a design, "Designed disk (CODE)"; empty
// when no image is open.
std::string OpenDiskLayoutText(const Session& session);

// The rows for a folder scan, in the scan's order. A file whose type text is empty gets no row:
// with filter set, every file of no catalogued size; always, a type with an empty description.
std::vector<HostRow> BuildHostRows(const std::vector<HostEntry>& entries, const Catalogue& catalogue, bool filter);
// As above, with a text per entry shown in place of the type or size text, "Filter" ticked or not (a
// container's ContainerLabelText, the open image's layout; empty for any other file).
std::vector<HostRow> BuildHostRows(const std::vector<HostEntry>& entries, const Catalogue& catalogue, bool filter,
                                   const std::vector<std::string>& ownTexts);

// Rereads the catalogue and makes the rows of the host folder as they are now, every file or (filter,
// "Filter" ticked) the files of a catalogued size.
// Container files are labelled (`labels` read again for the scan; the open image's format noted); the
// open image's row names the layout it is read as (OpenDiskLayoutText).
Result<std::vector<HostRow>> HostFolderRows(Session& session, bool filter, ContainerLabels& labels);
// As above, with labels read afresh: for a single listing.
Result<std::vector<HostRow>> HostFolderRows(Session& session, bool filter);

}  // namespace morvane
