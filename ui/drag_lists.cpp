#include "ui/drag_lists.h"

#include <QDrag>
#include <QDropEvent>
#include <QFontInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/layout/main_layout.h"
#include "ui/window/drag.h"

namespace morvane {

namespace {

// The core's drag state says what is dragged; the data only marks the drag as one of our rows.
void RealDrag(DragList& source) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-morvane-row"), QByteArray());
    auto* drag = new QDrag(&source);  // Qt deletes it when the drag is over
    drag->setMimeData(data);
    const QPixmap icon(QStringLiteral(":/document.png"));
    drag->setPixmap(icon);
    drag->setHotSpot(QPoint(icon.width() / 2, icon.height() / 2));
    drag->exec(Qt::CopyAction);
}

}  // namespace

// The rows' sizes: the delegate's own, or one size for all rows while they all have it.
class DragList::RowSizes : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize OwnSize(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return every.isValid() ? every : OwnSize(option, index);
    }
    QSize every;  // valid: the size of every row
};

DragList::DragList(DragLists& drags, bool hostList, QWidget* parent)
    : QListWidget(parent), drags_(drags), hostList_(hostList), rowSizes_(new RowSizes(this)) {
    // A plain press on a row of several selected keeps them selected until the release, so a drag
    // from it carries them all; released without a drag, it selects that row alone.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    drags_.lists_.push_back(this);
    setItemDelegate(rowSizes_);
}

void DragList::SizeRowsAsTheWidest() {
    rowSizes_->every = QSize();
    setUniformItemSizes(false);
    // In a font of fixed pitch a row of plain ASCII is as wide as it is long, so of those only the
    // longest is measured; any other row is measured on its own.
    if (count() == 0 || !QFontInfo(font()).fixedPitch()) return;
    std::vector<int> measured;
    int longestPlain = -1;
    qsizetype longestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString text = item(i)->text();
        const bool plain =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
        if (!plain) {
            measured.push_back(i);
        } else if (text.size() > longestLength) {
            longestPlain = i;
            longestLength = text.size();
        }
    }
    if (longestPlain >= 0) measured.push_back(longestPlain);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QSize widest;
    for (const int i : measured) {
        const QSize size = rowSizes_->OwnSize(option, indexFromItem(item(i)));
        // A row of another height (a character from another font): every row keeps its own size.
        if (widest.isValid() && size.height() != widest.height()) return;
        widest = widest.isValid() ? widest.expandedTo(size) : size;
    }
    rowSizes_->every = widest;
    setUniformItemSizes(true);
}

int DragList::SelectedRow() const {
    if (currentItem() && currentItem()->isSelected()) return currentRow();
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> DragList::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DragList::mousePressEvent(QMouseEvent* event) {
    // The view selects the pressed row first: the anchor takes the row the user pressed.
    QListWidget::mousePressEvent(event);
    drags_.Press(*this, event->position());
}

void DragList::mouseMoveEvent(QMouseEvent* event) {
    if (!drags_.Move(*this, event->position(), event->buttons())) QListWidget::mouseMoveEvent(event);
}

void DragList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    drags_.Release();
}

DragLists::DragLists(AppState& state, QObject* parent) : QObject(parent), startDrag(RealDrag), state_(state) {}

void DragLists::AddTarget(QWidget* widget, DropTarget target) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
    targets_.emplace_back(widget, target);
}

void DragLists::Press(DragList& list, QPointF at) {
    const int selected = list.SelectedRow();
    AnchorDragOnPress(state_.drag, selected >= 0, selected, at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel,
                      list.SelectedRows());
}

bool DragLists::Move(DragList& list, QPointF at, Qt::MouseButtons buttons) {
    DragState& drag = state_.drag;
    const bool onlyLeft = buttons == Qt::LeftButton;
    const double x = at.x() * kTwipsPerPixel;
    const double y = at.y() * kTwipsPerPixel;
    const bool starts = list.IsHostList() ? DragStartsOnMove(drag, onlyLeft, x, y, state_.view.hostList)
                                          : DragStartsOnMove(drag, onlyLeft, x, y, state_.view.imageList);
    // While a row is anchored, the selection stays on it rather than following the pointer: the
    // export takes the image list's selected row, which must be the dragged one.
    if (!starts) return onlyLeft && drag.anchoredRow.has_value();

    pending_ = DropTarget::None;
    if (startDrag) startDrag(list);
    // The release that ended the drag went to the drag, not to the list.
    ReleaseDragAnchor(drag);
    const DropTarget target = std::exchange(pending_, DropTarget::None);
    if (target != DropTarget::None && dropped) dropped(target);
    return true;
}

void DragLists::Release() { ReleaseDragAnchor(state_.drag); }

bool DragLists::FromOurList(const QObject* source) const {
    return std::find(lists_.begin(), lists_.end(), source) != lists_.end();
}

bool DragLists::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    const auto target =
        std::find_if(targets_.begin(), targets_.end(), [watched](const auto& t) { return t.first == watched; });
    if (target == targets_.end()) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    // Only rows of our own lists are dropped here; files dragged from other programs are not taken.
    if (!FromOurList(drop->source())) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) Drop(target->second);
    return true;
}

}  // namespace morvane
