#pragma once
// The rules of dragging rows between the host list, the image list and the waste bin, free of any
// window toolkit: the window feeds pointer events (in twips) and calls the drop handlers.
#include <optional>
#include <string>
#include <vector>

#include "core/containers/container_kind.h"
#include "core/platform/progress.h"
#include "core/result.h"
#include "ui/window/window_state.h"

namespace morvane {

// The pointer must leave this square (twips, edges included) around the press before a drag starts.
inline constexpr double kDragThreshold = 100;

// A press on a list, any button: a list with a selected row anchors the drag there. selectedRows are
// all the rows selected at the press, ascending; a drag that starts carries every one of them.
void AnchorDragOnPress(DragState& drag, bool hasSelection, int selectedIdx, double x, double y,
                       const std::vector<int>& selectedRows = {});

// A pointer move over the host list or the image list. Returns true when a
// drag of the anchored row begins; `dragged` then names it (the real name and, for a CP/M file, its
// user number), and draggedFiles holds every selected file row when
// the press found several selected (message rows name no file and are left out).
bool DragStartsOnMove(DragState& drag, bool onlyLeftButton, double x, double y, const std::vector<HostRow>& rows);
bool DragStartsOnMove(DragState& drag, bool onlyLeftButton, double x, double y, const std::vector<ImageRow>& rows);

// A row chosen by key or menu rather than dragged: the drag state names it as a drag of it would,
// so the drop handlers act on it with their own questions. Returns false (nothing changed) for a
// row the list does not have.
bool PickUpRow(DragState& drag, int row, const std::vector<HostRow>& rows);
bool PickUpRow(DragState& drag, int row, const std::vector<ImageRow>& rows);
// The same for the selected rows (ascending), row being the one that has the focus among them.
bool PickUpRows(DragState& drag, int row, const std::vector<int>& selectedRows, const std::vector<HostRow>& rows);
bool PickUpRows(DragState& drag, int row, const std::vector<int>& selectedRows, const std::vector<ImageRow>& rows);

// A release over a list, any button: a new press is needed for the next drag.
void ReleaseDragAnchor(DragState& drag);

// A drop on the image list: a host file is imported, or opened as the image when none is open.
// Several host files are imported in turn into the open image (see several_files.h); with none open,
// only the dragged row is opened. progress hears the files done and may stop between two.
Outcome DropOnImageList(AppState& state, Progress& progress);
Outcome DropOnImageList(AppState& state);
// A drop on the host list: a CP/M file (the image list's selected row) is exported. Several CP/M
// files are exported in turn, each found by name and user in the directory as it is by then.
Outcome DropOnHostList(AppState& state, int selectedImageRow, Progress& progress);
Outcome DropOnHostList(AppState& state, int selectedImageRow);
// A double-click on a host row opens it as the image while none is open; "Open as" reads it as the
// container kind named, whatever its first bytes or shape.
void OpenImageFromHostRow(AppState& state, int row, std::optional<ContainerKind> as = std::nullopt);

// A host row's file dropped on the image list: hostFolder + hostName, with the DPB window's import
// attributes and the drop's choices.
Outcome ImportHostFile(AppState& state, const std::string& hostName);

// The file of image-list row imageRow dropped on the host list: exported to hostFolder with the drop's
// choices, and the host rows listed again.
Outcome ExportImageFile(AppState& state, int imageRow);
// The same for a listed file of a listing made now.
Outcome ExportListedFile(AppState& state, const ListedFile& file);
// Opens the host folder's file of that name, captioned as opened.
void OpenHostFile(AppState& state, const std::string& fileName, std::optional<ContainerKind> as = std::nullopt);

}  // namespace morvane
