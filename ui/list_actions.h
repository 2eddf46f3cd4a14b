#pragma once
// Keys and context menus on the host list and the image list. They are other ways to make the
// same drops the drag gestures make: a row is picked up as a drag would carry it, then dropped on
// the image list, the host list or the waste bin, with the drop's own questions and messages.
#include <QList>
#include <QObject>
#include <functional>

#include "core/containers/container_kind.h"
#include "ui/drag_lists.h"
#include "ui/window/window_state.h"

class QAction;
class QMenu;
class QPoint;

namespace morvane {

// What a key or menu entry does with the file of one image row, besides the drops.
enum class ImageRowGesture { View, Rename, Properties };

class ListActions : public QObject {
    Q_OBJECT
public:
    // openHostRow: what a double-click on a host row does.
    ListActions(AppState& state, DragLists& drags, DragList& hostList, DragList& imageList,
                std::function<void(int row)> openHostRow);

    // The entries the context menu shows for a row of list, in order; empty for no row.
    QList<QAction*> ActionsForRow(const DragList& list, int row) const;

    // Space or "View", F2 or "Rename", "Properties" on an image row: the main window acts on the row.
    std::function<void(ImageRowGesture, int row)> imageRowGesture;
    // "Open as" a kind on a host row: the main window opens the row's file as that container kind.
    std::function<void(int row, ContainerKind kind)> openHostRowAs;

private:
    void ShowMenu(DragList& list, const QPoint& at);
    // Picks up the selected rows of list (one or several) and drops them on target.
    void DropSelectedRow(DragList& list, DropTarget target);
    // Hands the selected image row (the one the menu was for) to imageRowGesture.
    void ActOnSelectedImageRow(ImageRowGesture gesture);
    QAction* Action(DragList& list, const char* name, const QString& text, const QList<QKeySequence>& keys,
                    std::function<void()> run);

    AppState& state_;
    DragLists& drags_;
    DragList& hostList_;
    DragList& imageList_;
    std::function<void(int)> openHostRow_;
    QAction* openAsImage_ = nullptr;
    QMenu* openAsKind_ = nullptr;  // "Open as": the kinds known by shape, forced
    QAction* copyIntoImage_ = nullptr;
    QAction* deleteHostFile_ = nullptr;
    QAction* copyOutToHost_ = nullptr;
    QAction* deleteImageFile_ = nullptr;
    QAction* viewImageFile_ = nullptr;
    QAction* renameImageFile_ = nullptr;
    QAction* imageFileProperties_ = nullptr;
};

}  // namespace morvane
