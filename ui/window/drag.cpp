#include "ui/window/drag.h"

#include <algorithm>
#include <cmath>

#include "core/disk/listing.h"
#include "core/disk/named_file.h"
#include "core/opening/open_image.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"
#include "core/transfer/export.h"
#include "core/transfer/import.h"
#include "core/transfer/several_files.h"
#include "core/transfer/write_guard.h"
#include "ui/window/files_in_turn.h"
#include "ui/window/host_rows.h"

namespace morvane {

namespace {

// True when the anchored row of a list of `count` rows may start a drag at (x, y).
bool PassesThreshold(const DragState& drag, bool onlyLeftButton, double x, double y, std::size_t count) {
    if (!onlyLeftButton || !drag.anchoredRow || *drag.anchoredRow < 0 || *drag.anchoredRow >= static_cast<int>(count))
        return false;
    return std::abs(drag.anchorX - x) > kDragThreshold || std::abs(drag.anchorY - y) > kDragThreshold;
}

int UserOf(const HostRow&) { return 0; }
int UserOf(const ImageRow& row) { return row.user; }

DragSource SourceOf(const std::vector<HostRow>&) { return DragSource::HostList; }
DragSource SourceOf(const std::vector<ImageRow>&) { return DragSource::ImageList; }

// A message row of the image list ("<No Files>") names no file.
bool NamesAFile(const HostRow&) { return true; }
bool NamesAFile(const ImageRow& row) { return row.fileIndex >= 1; }

template <class Row>
DraggedFile FileOf(const Row& row) {
    return {row.fileName, UserOf(row)};
}

// Host rows and image rows both carry their text and the real name they stand for. The row at index
// is the dragged one; with several selected rows that include it, every file row among them goes too.
template <class Row>
bool TakeRows(DragState& drag, int index, const std::vector<int>& selected, const std::vector<Row>& rows) {
    if (index < 0 || index >= static_cast<int>(rows.size())) return false;
    const Row& row = rows[static_cast<std::size_t>(index)];
    drag.dragged = FileOf(row);
    drag.source = SourceOf(rows);
    drag.draggedFiles = {drag.dragged};
    if (selected.size() > 1 && std::find(selected.begin(), selected.end(), index) != selected.end()) {
        drag.draggedFiles.clear();
        for (int k : selected)
            if (k >= 0 && k < static_cast<int>(rows.size()) && NamesAFile(rows[static_cast<std::size_t>(k)]))
                drag.draggedFiles.push_back(FileOf(rows[static_cast<std::size_t>(k)]));
        if (drag.draggedFiles.size() < 2) drag.draggedFiles = {drag.dragged};
    }
    return true;
}

template <class Row>
bool StartFrom(DragState& drag, bool onlyLeftButton, double x, double y, const std::vector<Row>& rows) {
    return PassesThreshold(drag, onlyLeftButton, x, y, rows.size()) &&
           TakeRows(drag, *drag.anchoredRow, drag.anchoredRows, rows);
}

// Several host files into the open image: what holds for every file is checked once, then each file
// is imported as one dropped alone would be.
Outcome ImportSeveralHostFiles(AppState& state, Progress& progress) {
    if (!ImageTakesFiles(state, state.implausibleWrites)) return Outcome::Refusal();
    const GuardAnsweredForAll asked(state);
    return EachFileInTurn(state, progress, DragSource::HostList, [&](const DraggedFile& file) {
        // Never opened as the image: an image that went away meanwhile takes no more files.
        if (!state.disk.IsOpen()) return Outcome::Refusal();
        return ImportHostFile(state, file.fileName);
    });
}

// Several CP/M files out to the host folder, each found by name and user in the directory as the
// image holds it by then (another program may have changed it); one no longer there is passed over.
Outcome ExportSeveralImageFiles(AppState& state, Progress& progress) {
    // Asked once: a format picked instead of the one in use lists other files, so the drop ends there.
    if (!FormatAllowsFiles(state, state.implausibleWrites)) return Outcome::Refusal();
    // Of files that land on one host file, the lowest user area's is the one copied.
    std::stable_sort(state.drag.draggedFiles.begin(), state.drag.draggedFiles.end(),
                     [](const DraggedFile& a, const DraggedFile& b) { return a.user < b.user; });
    return EachFileInTurn(state, progress, DragSource::ImageList, [&](const DraggedFile& file) {
        if (!state.disk.IsOpen()) return Outcome::Refusal();
        const Listing listing = ListDirectory(state.disk, state.files);
        const NamedFile found = FindListedFile(listing.files, file.fileName, file.user);
        if (!found.row) return Outcome::Refusal();
        return ExportListedFile(state, listing.files[static_cast<std::size_t>(*found.row)]);
    });
}

}  // namespace

void AnchorDragOnPress(DragState& drag, bool hasSelection, int selectedIdx, double x, double y,
                       const std::vector<int>& selectedRows) {
    if (!hasSelection) return;
    drag.anchorX = static_cast<int>(RoundHalfEven(x));
    drag.anchorY = static_cast<int>(RoundHalfEven(y));
    drag.anchoredRow = selectedIdx;
    drag.anchoredRows = selectedRows;
}

bool DragStartsOnMove(DragState& drag, bool onlyLeftButton, double x, double y, const std::vector<HostRow>& rows) {
    return StartFrom(drag, onlyLeftButton, x, y, rows);
}

bool DragStartsOnMove(DragState& drag, bool onlyLeftButton, double x, double y, const std::vector<ImageRow>& rows) {
    return StartFrom(drag, onlyLeftButton, x, y, rows);
}

bool PickUpRow(DragState& drag, int row, const std::vector<HostRow>& rows) { return TakeRows(drag, row, {}, rows); }

bool PickUpRow(DragState& drag, int row, const std::vector<ImageRow>& rows) { return TakeRows(drag, row, {}, rows); }

bool PickUpRows(DragState& drag, int row, const std::vector<int>& selectedRows, const std::vector<HostRow>& rows) {
    return TakeRows(drag, row, selectedRows, rows);
}

bool PickUpRows(DragState& drag, int row, const std::vector<int>& selectedRows, const std::vector<ImageRow>& rows) {
    return TakeRows(drag, row, selectedRows, rows);
}

void ReleaseDragAnchor(DragState& drag) {
    drag.anchoredRow.reset();
    drag.anchoredRows.clear();
}

Outcome DropOnImageList(AppState& state) {
    Progress unseen;
    return DropOnImageList(state, unseen);
}

Outcome DropOnImageList(AppState& state, Progress& progress) {
    DragState& drag = state.drag;
    if (drag.source != DragSource::HostList) {
        drag.source = DragSource::None;
        return Outcome::Refusal();
    }
    if (state.disk.IsOpen() && DragsSeveralFiles(drag)) return ImportSeveralHostFiles(state, progress);
    const std::string name = drag.dragged.fileName;
    if (state.disk.IsOpen()) return ImportHostFile(state, name);
    OpenHostFile(state, name);
    return Outcome::Success();
}

Outcome DropOnHostList(AppState& state, int selectedImageRow) {
    Progress unseen;
    return DropOnHostList(state, selectedImageRow, unseen);
}

Outcome DropOnHostList(AppState& state, int selectedImageRow, Progress& progress) {
    if (state.drag.source != DragSource::ImageList) {
        state.drag.source = DragSource::None;
        return Outcome::Refusal();
    }
    if (DragsSeveralFiles(state.drag)) return ExportSeveralImageFiles(state, progress);
    return ExportImageFile(state, selectedImageRow);
}

void OpenImageFromHostRow(AppState& state, int row, std::optional<ContainerKind> as) {
    const auto& rows = state.view.hostList;
    if (state.disk.IsOpen() || row < 0 || row >= static_cast<int>(rows.size())) return;
    OpenHostFile(state, rows[static_cast<std::size_t>(row)].fileName, as);
}

void OpenHostFile(AppState& state, const std::string& fileName, std::optional<ContainerKind> as) {
    state.view.listing = {};  // nothing of the disk shown before stays on show
    OpenOptions options;
    options.container = as;
    state.view.opened = OpenImage(state, state.hostFolder + fileName, options);
    state.view.captionLine = ImageCaption(state.view.opened);
    state.view.layoutShown.clear();
    ShowLayoutInUse(state);
}

Outcome ImportHostFile(AppState& state, const std::string& hostName) {
    return ImportHostFile(state, state.hostFolder + hostName, state.importAttributes, ChoicesOf(state));
}

Outcome ExportImageFile(AppState& state, int imageRow) {
    // The image list's rows are the listed files in order; a message row names no file.
    const ListedFile* file =
        state.disk.IsOpen() && imageRow >= 0 ? state.view.listing.FileNumbered(imageRow + 1) : nullptr;
    if (!file) return Outcome::Refusal();
    return ExportListedFile(state, *file);
}

Outcome ExportListedFile(AppState& state, const ListedFile& file) {
    const Outcome outcome = ExportFile(state, file, state.hostFolder, ChoicesOf(state));
    // A damaged file's copy fails after it is written: the host list shows it too.
    if (outcome.kind != Outcome::Refused) RefreshHostRows(state);
    if (outcome.kind == Outcome::Refused && !outcome.error.empty())
        FileNamingPrompt(state.prompt, ChoicesOf(state).toAll).Message(outcome.error, "File Exists");
    return outcome;
}

}  // namespace morvane
