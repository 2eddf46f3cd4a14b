#pragma once
// A main window over a fresh temp folder that holds the 8" single-density catalogue line and is the
// process's current folder while the window starts (so it is the first host folder).
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

#include "support/fake_environment.h"
#include "support/scripted_prompt.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"
#include "ui/window/window_state.h"

namespace morvane::testing {

// The visible top-level window of type W, or null: the dialogs and tool windows a gesture opens.
template <class W>
W* ShownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
    return nullptr;
}

// The 8" single-density type: 256,256 bytes, 2 reserved tracks of 26 sectors.
inline const char* const kSsSdLine = "00E90300 1A00030700F2003F00C00010000200 = 8\" SSSD 77x26x128, 243K\r\n";
inline constexpr std::size_t kSsSdBytes = 256256;

// Ask: the prompt the state talks through (the scripted one, or the real dialogs).
template <class Files, class Ask = ScriptedPrompt>
struct WindowRig : SessionRig<Files, AppState, Ask> {
    explicit WindowRig(const std::function<void(const TempFolder&)>& fill = {}) {
        folder.Write("CPMDisks.txt", kSsSdLine);
        if (fill) fill(folder);
        previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.Folder()));
        window = std::make_unique<MainWindow>(this->state);
    }
    ~WindowRig() {
        window.reset();
        QDir::setCurrent(previous);
    }
    WindowRig(const WindowRig&) = delete;
    WindowRig& operator=(const WindowRig&) = delete;

    bool Show() {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    template <class W = QWidget>
    W* Find(const char* name) const {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    // The texts a list shows, in order.
    QStringList Rows(const char* list) const {
        QStringList rows;
        auto* view = Find<QListWidget>(list);
        for (int i = 0; i < view->count(); ++i) rows << view->item(i)->text();
        return rows;
    }

    // Double-clicks the host row whose text starts with `name`, as the user opens a file. A view takes a
    // double-click only on the row its press went to, so the row is pressed first.
    void DoubleClickHostRow(const char* name) {
        auto* list = Find<QListWidget>("hostList");
        QListWidgetItem* item = list->findItems(QString::fromLatin1(name), Qt::MatchStartsWith).value(0);
        QVERIFY2(item != nullptr, name);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    TempFolder folder;
    std::unique_ptr<MainWindow> window;
    QString previous;
};

}  // namespace morvane::testing
