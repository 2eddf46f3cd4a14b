/*
 * Creates one QAction per command on the host list or the image list, each attached to its list
 * with a shortcut that works only there. It shows a context menu of the actions that apply to a
 * row. The drop commands pick up the selected rows with PickUpRows and hand the target to
 * drags_.dropped, so they take the same path as a drag. View, Rename and Properties go to
 * imageRowGesture, and "Open as" goes to openHostRowAs. ActionsForRow decides both what a menu
 * offers and whether a key acts at all.
 */
#include "ui/list_actions.h"

#include <QAction>
#include <QMenu>

#include "ui/window/drag.h"

namespace morvane {

ListActions::ListActions(AppState& state, DragLists& drags, DragList& hostList, DragList& imageList,
                         std::function<void(int row)> openHostRow)
    : QObject(&hostList),
      state_(state),
      drags_(drags),
      hostList_(hostList),
      imageList_(imageList),
      openHostRow_(std::move(openHostRow)) {
    // Owned by the host list, so the actions' connections go when the list does.
    setObjectName(QStringLiteral("listActions"));
    const QList<QKeySequence> enter = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    const QList<QKeySequence> del = {QKeySequence(QKeySequence::Delete)};
    // Enter and Return open the selected host row as an image, through the caller's double-click
    // handler.
    openAsImage_ =
        Action(hostList, "openAsImage", tr("Open as Image"), enter, [this] { openHostRow_(hostList_.SelectedRow()); });
    // The kinds with no signature, which only their shape or the user's word tells.
    openAsKind_ = new QMenu(tr("Open as"), &hostList);
    openAsKind_->setObjectName(QStringLiteral("openAsKind"));
    // One submenu entry per forced kind, named "openAs" plus the kind's short name.
    for (const ContainerKind kind : {ContainerKind::Simh, ContainerKind::Myz80, ContainerKind::Jv3}) {
        QAction* action = openAsKind_->addAction(QString::fromStdString(ContainerKindName(kind)));
        action->setObjectName(QStringLiteral("openAs") + QString::fromStdString(ContainerKindShortName(kind)));
        connect(action, &QAction::triggered, this, [this, kind] {
            // The callback may be unset; the entry then does nothing.
            if (openHostRowAs) openHostRowAs(hostList_.SelectedRow(), kind);
        });
    }
    copyIntoImage_ = Action(hostList, "copyIntoImage", tr("Copy into Image"), {},
                            [this] { DropSelectedRow(hostList_, DropTarget::ImageList); });
    deleteHostFile_ = Action(hostList, "deleteHostFile", tr("Delete"), del,
                             [this] { DropSelectedRow(hostList_, DropTarget::WasteBin); });
    copyOutToHost_ = Action(imageList, "copyOutToHost", tr("Copy out to Host Folder"), {},
                            [this] { DropSelectedRow(imageList_, DropTarget::HostList); });
    deleteImageFile_ = Action(imageList, "deleteImageFile", tr("Delete"), del,
                              [this] { DropSelectedRow(imageList_, DropTarget::WasteBin); });
    viewImageFile_ = Action(imageList, "viewImageFile", tr("View"), {QKeySequence(Qt::Key_Space)},
                            [this] { ActOnSelectedImageRow(ImageRowGesture::View); });
    renameImageFile_ = Action(imageList, "renameImageFile", tr("Rename"), {QKeySequence(Qt::Key_F2)},
                              [this] { ActOnSelectedImageRow(ImageRowGesture::Rename); });
    imageFileProperties_ = Action(imageList, "imageFileProperties", tr("Properties"), {},
                                  [this] { ActOnSelectedImageRow(ImageRowGesture::Properties); });
    for (DragList* list : {&hostList, &imageList}) {
        // Right-clicks and the menu key raise customContextMenuRequested, handled by ShowMenu.
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { ShowMenu(*list, at); });
    }
}

QAction* ListActions::Action(DragList& list, const char* name, const QString& text, const QList<QKeySequence>& keys,
                             std::function<void()> run) {
    auto* action = new QAction(text, &list);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // The keys act only while their list has the focus: Delete in a text box is the text box's.
    action->setShortcutContext(Qt::WidgetShortcut);
    // Adding the action to the list is what makes its widget-scoped shortcut fire.
    list.addAction(action);
    connect(action, &QAction::triggered, this, std::move(run));
    return action;
}

QList<QAction*> ListActions::ActionsForRow(const DragList& list, int row) const {
    // A row outside the list offers nothing, which also covers -1 for no selection.
    if (row < 0 || row >= list.count()) return {};
    if (list.IsHostList()) {
        // The drop on the image list opens the file while no image is open, else copies it in.
        if (state_.disk.IsOpen()) return {copyIntoImage_, deleteHostFile_};
        // With no image open, Copy into Image gives way to Open as Image and the "Open as"
        // submenu.
        return {openAsImage_, openAsKind_->menuAction(), deleteHostFile_};
    }
    // Message rows ("no files" and the like) name no file: nothing to copy or delete.
    const auto& rows = state_.view.imageList;
    // A row beyond the view's rows, or whose fileIndex is below 1, names no file.
    if (row >= static_cast<int>(rows.size()) || rows[static_cast<std::size_t>(row)].fileIndex < 1) return {};
    return {copyOutToHost_, deleteImageFile_, viewImageFile_, renameImageFile_, imageFileProperties_};
}

void ListActions::ShowMenu(DragList& list, const QPoint& at) {
    // A menu asked for by key comes at no particular row: it is for the selected one.
    const QModelIndex pointed = list.indexAt(at);
    const int row = pointed.isValid() ? pointed.row() : list.SelectedRow();
    const QList<QAction*> actions = ActionsForRow(list, row);
    if (actions.isEmpty()) return;
    // A row among several selected keeps them selected: the entries act on all of them.
    if (list.item(row)->isSelected())
        list.setCurrentRow(row, QItemSelectionModel::NoUpdate);
    else
        list.setCurrentRow(row);
    // Built on the stack for each request; exec blocks until an entry is chosen or the menu
    // closes.
    QMenu menu(&list);
    menu.setObjectName(QStringLiteral("rowMenu"));
    menu.addActions(actions);
    // A menu opened from the keyboard appears at the centre of the selected row.
    const QPoint where = pointed.isValid() ? at : list.visualItemRect(list.item(row)).center();
    menu.exec(list.viewport()->mapToGlobal(where));
}

void ListActions::DropSelectedRow(DragList& list, DropTarget target) {
    const int row = list.SelectedRow();
    // Keys reach here even on message rows or with no selection; the same check as the menu makes
    // them do nothing.
    if (ActionsForRow(list, row).isEmpty()) return;
    const std::vector<int> selected = list.SelectedRows();
    // The selected row is passed along with all selected rows, so a multi-row selection moves as
    // one drag.
    const bool picked = list.IsHostList() ? PickUpRows(state_.drag, row, selected, state_.view.hostList)
                                          : PickUpRows(state_.drag, row, selected, state_.view.imageList);
    // Dropped only if the pick-up succeeded and a drop handler is set.
    if (picked && drags_.dropped) drags_.dropped(target);
}

void ListActions::ActOnSelectedImageRow(ImageRowGesture gesture) {
    const int row = imageList_.SelectedRow();
    // Does nothing on a row that names no file, or when no handler is set.
    if (ActionsForRow(imageList_, row).isEmpty() || !imageRowGesture) return;
    imageRowGesture(gesture, row);
}

}  // namespace morvane
