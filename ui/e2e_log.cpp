/*
 * Collects where the main window's named controls and list rows sit on the screen, and what the
 * other named windows show, into one text buffer. It then replaces the log file with that buffer
 * in a single step. E2eLog decides when this happens. It writes when the main window signals
 * ShownChanged. Through an event filter on the whole application, it also writes once per
 * event-loop turn after another window is shown, hidden or moved.
 */
#include "ui/e2e_log.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include "ui/main_window.h"

namespace morvane {

namespace {

// The origin is mapped to global screen coordinates, so x and y are screen pixels; width and
// height are the widget's own size.
void WritePlace(QTextStream& out, const QString& name, const QWidget& widget) {
    const QPoint topLeft = widget.mapToGlobal(QPoint(0, 0));
    out << name << ' ' << topLeft.x() << ' ' << topLeft.y() << ' ' << widget.width() << ' ' << widget.height() << '\n';
}

// One line of the log per value: a reader splits on line breaks.
QString OneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// The first matching type wins. A check box is also a QAbstractButton, so it writes ".text" and
// then ".checked". A widget of any other type writes no content lines.
void WriteShown(QTextStream& out, const QString& name, const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        out << name << ".text " << OneLine(label->text()) << '\n';
    } else if (const auto* box = qobject_cast<const QLineEdit*>(&widget)) {
        out << name << ".text " << OneLine(box->text()) << '\n';
    } else if (const auto* list = qobject_cast<const QComboBox*>(&widget)) {
        out << name << ".text " << OneLine(list->currentText()) << '\n';
    } else if (const auto* text = qobject_cast<const QPlainTextEdit*>(&widget)) {
        // An empty box still gives one entry, ".line0" with no text, because splitting an empty
        // string yields one empty part.
        const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) out << name << ".line" << i << ' ' << lines[i] << '\n';
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        out << name << ".text " << OneLine(button->text()) << '\n';
        // checkState gives 0 for unchecked, 1 for partly checked and 2 for checked.
        if (const auto* tick = qobject_cast<const QCheckBox*>(button))
            out << name << ".checked " << static_cast<int>(tick->checkState()) << '\n';
    }
}

// The windows other than the main one, each under its object name; Qt's own parts (qt_...) are left out.
void WriteOtherWindows(QTextStream& out, const QWidget& main) {
    // findChildren searches all descendants, so nested controls are logged too, each under
    // "window.control" rather than its full nesting.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QString window = other->objectName();
        // Unnamed windows are skipped along with the main window and hidden ones, so only windows
        // given an object name ever appear.
        if (other == &main || !other->isVisible() || window.isEmpty()) continue;
        WritePlace(out, window, *other);
        for (const QWidget* control : other->findChildren<QWidget*>()) {
            const QString name = control->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !control->isVisible()) continue;
            const QString qualified = window + QLatin1Char('.') + name;
            WritePlace(out, qualified, *control);
            WriteShown(out, qualified, *control);
        }
    }
}

}  // namespace

void WriteE2eLog(const QString& path, const QWidget& window, bool ready) {
    // An empty path turns logging off: nothing is gathered or written.
    if (path.isEmpty()) return;
    QString text;
    QTextStream out(&text);
    for (const char* name :
         {"hostList", "imageList", "wasteBin", "closeButton", "dpbButton", "skewScrollBar", "skewValueBox",
          "saveSkewedButton", "newDiskButton", "mapButton", "checkButton", "formatPicker", "rawImageButton"}) {
        const auto* widget = window.findChild<QWidget*>(QString::fromLatin1(name));
        // A control the window lacks is left out rather than logged with empty values.
        if (widget == nullptr) continue;
        WritePlace(out, QString::fromLatin1(name), *widget);
    }
    for (const char* name : {"hostList", "imageList"}) {
        const auto* list = window.findChild<QListWidget*>(QString::fromLatin1(name));
        if (list == nullptr) continue;
        // The viewport rectangle and visualItemRect are both in viewport coordinates, so they can
        // be intersected directly.
        const QRect visible = list->viewport()->rect();
        for (int i = 0; i < list->count(); ++i) {
            // Rows wider than the list are cut; the centre of the part on show is what a pointer can reach.
            const QRect row = list->visualItemRect(list->item(i)).intersected(visible);
            // A row is kept only when at least half its height is on show. For a 20-pixel row, 9
            // visible pixels give 18 < 20 and the row is skipped; 10 pixels give 20 and it is
            // kept.
            if (row.height() * 2 < list->visualItemRect(list->item(i)).height()) continue;
            // The centre is mapped from viewport coordinates to the screen, matching the
            // coordinates WritePlace uses.
            const QPoint centre = list->viewport()->mapToGlobal(row.center());
            out << name << ".row" << i << ' ' << centre.x() << ' ' << centre.y() << '\n';
        }
    }
    // The directory hint, while it stands: its button's place and its line.
    if (const auto* hint = window.findChild<QWidget*>(QStringLiteral("directoryHint")); hint && hint->isVisible()) {
        // The button and the label are looked up only inside the hint, not in the whole window.
        const auto* button = hint->findChild<QWidget*>(QStringLiteral("directoryHintButton"));
        const auto* text = hint->findChild<QLabel*>(QStringLiteral("directoryHintText"));
        WritePlace(out, QStringLiteral("directoryHintButton"), *button);
        WriteShown(out, QStringLiteral("directoryHintButton"), *button);
        out << "directoryHint.text " << text->text() << '\n';
    }
    if (const auto* images = window.findChild<QListWidget*>(QStringLiteral("imageList")))
        for (int i = 0; i < images->count(); ++i)
            out << "imageList.text" << i << ' ' << images->item(i)->text() << '\n';
    for (const char* name : {"captionLine", "statusLine"})
        if (const auto* line = window.findChild<QLabel*>(QString::fromLatin1(name)))
            out << name << ".text " << OneLine(line->text()) << '\n';
    if (const auto* picker = window.findChild<QComboBox*>(QStringLiteral("formatPicker"))) {
        out << "formatPicker.text " << OneLine(picker->currentText()) << '\n';
        for (int i = 0; i < picker->count(); ++i) out << "formatPicker.item" << i << ' ' << picker->itemText(i) << '\n';
    }
    if (const auto* skew = window.findChild<QLineEdit*>(QStringLiteral("skewValueBox")))
        out << "skewValueBox.text " << skew->text() << '\n';
    WriteOtherWindows(out, window);
    // "ready" comes last, so a reader that waits for it has the full log of that moment.
    if (ready) out << "ready\n";
    out.flush();

    // QSaveFile writes to a temporary file, and commit renames it over the target, so a reader
    // sees either the previous log or the new one. If opening fails, the previous log stays and
    // nothing is reported.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(text.toUtf8());
    file.commit();
}

// Parented to the main window, so it is destroyed with it and the window reference never outlives
// its object.
E2eLog::E2eLog(MainWindow& window, QString path) : QObject(&window), window_(window), path_(std::move(path)) {
    connect(&window, &MainWindow::ShownChanged, this, &E2eLog::Write);
    // Installed on the application, the filter sees events of every object, including the other
    // top-level windows.
    qApp->installEventFilter(this);
}

void E2eLog::Write() {
    // While the main window is hidden, nothing is written and the file keeps its last content.
    if (!window_.isVisible()) return;
    // The lists place their rows lazily; the row positions are needed now.
    for (const char* name : {"hostList", "imageList"})
        if (auto* list = window_.findChild<QListWidget*>(QString::fromLatin1(name))) list->doItemsLayout();
    // The rows were laid out just above, so the row centres written here are current.
    WriteE2eLog(path_, window_, window_.Ready());
}

bool E2eLog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // pending_ collapses a burst of show, hide and move events into one write: once a write is
    // queued, further events are ignored until it runs.
    if (!pending_ && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move) &&
        watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        // Child widgets and the main window itself are ignored here; the main window's changes
        // arrive through ShownChanged.
        if (widget->isWindow() && widget != &window_) {
            // Once the event is through: a window being shown is placed only afterwards.
            pending_ = true;
            // A zero-delay timer runs after the current event is handled, by which time a newly
            // shown window has its final place.
            QTimer::singleShot(0, this, [this] {
                // pending_ is cleared before writing, so events raised during the write can queue
                // the next one.
                pending_ = false;
                Write();
            });
        }
    }
    // The filter never consumes an event; it only observes.
    return QObject::eventFilter(watched, event);
}

}  // namespace morvane
