#include "ui/e2e_log.h"

#include <QLabel>
#include <QListWidget>
#include <QSaveFile>
#include <QTextStream>
#include <QWidget>

namespace morvane {

QString E2eLogPath() { return qEnvironmentVariable("MORVANE_E2E_LOG"); }

void WriteE2eLog(const QString& path, const QWidget& window, bool ready) {
    if (path.isEmpty()) return;
    QString text;
    QTextStream out(&text);
    for (const char* name : {"hostList", "imageList", "wasteBin", "closeButton", "dpbButton", "skewScrollBar",
                             "skewValueBox", "saveSkewedButton", "newDiskButton", "mapButton"}) {
        const auto* widget = window.findChild<QWidget*>(QString::fromLatin1(name));
        if (widget == nullptr) continue;
        const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
        out << name << ' ' << topLeft.x() << ' ' << topLeft.y() << ' ' << widget->width() << ' ' << widget->height()
            << '\n';
    }
    for (const char* name : {"hostList", "imageList"}) {
        const auto* list = window.findChild<QListWidget*>(QString::fromLatin1(name));
        if (list == nullptr) continue;
        const QRect visible = list->viewport()->rect();
        for (int i = 0; i < list->count(); ++i) {
            // Rows wider than the list are cut; the centre of the part on show is what a pointer can reach.
            const QRect row = list->visualItemRect(list->item(i)).intersected(visible);
            if (row.height() * 2 < list->visualItemRect(list->item(i)).height()) continue;
            const QPoint centre = list->viewport()->mapToGlobal(row.center());
            out << name << ".row" << i << ' ' << centre.x() << ' ' << centre.y() << '\n';
        }
    }
    // The directory hint, while it stands: its button's place and its line.
    if (const auto* hint = window.findChild<QWidget*>(QStringLiteral("directoryHint")); hint && hint->isVisible()) {
        const auto* button = hint->findChild<QWidget*>(QStringLiteral("directoryHintButton"));
        const auto* text = hint->findChild<QLabel*>(QStringLiteral("directoryHintText"));
        const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
        out << "directoryHintButton " << topLeft.x() << ' ' << topLeft.y() << ' ' << button->width() << ' '
            << button->height() << '\n';
        out << "directoryHint.text " << text->text() << '\n';
    }
    if (const auto* images = window.findChild<QListWidget*>(QStringLiteral("imageList")))
        for (int i = 0; i < images->count(); ++i)
            out << "imageList.text" << i << ' ' << images->item(i)->text() << '\n';
    if (ready) out << "ready\n";
    out.flush();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(text.toUtf8());
    file.commit();
}

}  // namespace morvane
