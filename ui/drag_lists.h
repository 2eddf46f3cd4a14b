#pragma once
// Dragging rows of the host list and the image list onto the lists and the waste bin. The rules
// (anchor, threshold, what the drag carries, what a drop does) are the core's; this is the plumbing
// between Qt's pointer and drag events and those rules.
#include <QListWidget>
#include <QObject>
#include <functional>
#include <vector>

#include "ui/window/window_state.h"

class QMouseEvent;

namespace morvane {

enum class DropTarget { None, ImageList, HostList, WasteBin };

class DragLists;

// A file list whose rows can be dragged: hostList (hostList) or imageList.
class DragList : public QListWidget {
    Q_OBJECT
public:
    DragList(DragLists& drags, bool hostList, QWidget* parent);
    bool IsHostList() const { return hostList_; }
    // The selected row, -1 when none; of several, the current one (the last pressed), else the first.
    int SelectedRow() const;
    // Every selected row, ascending (Shift and Ctrl select several).
    std::vector<int> SelectedRows() const;
    // Once the rows are filled: every row is laid out at the size of the widest where that is the
    // size each would have (one line, one height), so thousands of rows are not measured one by one
    // at every fill and every resize.
    void SizeRowsAsTheWidest();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class RowSizes;
    DragLists& drags_;
    bool hostList_;
    RowSizes* rowSizes_;
};

// Owns the drag state's link to the window: which lists drag, which widgets take drops, and what
// happens once a drag ends over one of them.
class DragLists : public QObject {
    Q_OBJECT
public:
    DragLists(AppState& state, QObject* parent);

    // Makes the widget a drop target for rows of our own lists (for a list, pass its viewport).
    void AddTarget(QWidget* widget, DropTarget target);

    // Runs the drag of a row of source until the button is let go. The real one blocks in
    // QDrag::exec, during which a drop on a target calls Drop. Tests replace it.
    std::function<void(DragList& source)> startDrag;
    // Acts on a drop, once the drag has ended.
    std::function<void(DropTarget)> dropped;

    // A dragged row was let go over target. Acted on only after the drag has ended, so that the
    // action's questions and messages are not shown inside the toolkit's drag loop.
    void Drop(DropTarget target) { pending_ = target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DragList;
    // Pointer events of a list, in the list's pixels; Move returns true when it consumed the event.
    void Press(DragList& list, QPointF at);
    bool Move(DragList& list, QPointF at, Qt::MouseButtons buttons);
    void Release();
    bool FromOurList(const QObject* source) const;

    AppState& state_;
    std::vector<const DragList*> lists_;
    std::vector<std::pair<QObject*, DropTarget>> targets_;
    DropTarget pending_ = DropTarget::None;
};

}  // namespace morvane
