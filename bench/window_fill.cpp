// How long the main window takes to fill its lists: the host list of a large folder when the window
// starts (and to list the folder again, as it does every second while active), and the image list
// when a large image is opened from it. Prints one line for each.
//   morvane_window_bench FOLDER IMAGE   (run offscreen: QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <cstdio>
#include <memory>

#include "app/program_state.h"
#include "ui/list_roles.h"
#include "ui/main_window.h"

namespace {

using namespace morvane;

// Shows messages on standard error and answers No.
class StderrPrompt : public Prompt {
public:
    void Message(const std::string& text, const std::string&) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    bool Question(const std::string&, const std::string&, QuestionKind) override { return false; }
    std::string Input(const std::string&, const std::string&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER IMAGE\n", argv[0]);
        return 2;
    }
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    StderrPrompt prompt;
    // The program's own state, so the rows are made as the program makes them.
    ProgramState program(prompt, argv[0]);

    QElapsedTimer timer;
    timer.start();
    MainWindow window(program.state);
    window.show();
    QApplication::processEvents();
    auto* hostList = window.findChild<QListWidget*>(QStringLiteral("hostList"));
    std::printf("host list: %d rows filled in %.1f ms (window start, folder scan and rows)\n", hostList->count(),
                timer.nsecsElapsed() / 1e6);
    // What the window does every second while it is active: the folder listed again, the rows compared.
    timer.restart();
    window.RefreshHostList();
    std::printf("host list: checked again in %.1f ms (folder scan, rows unchanged)\n", timer.nsecsElapsed() / 1e6);

    const QByteArray image(argv[2]);
    QListWidgetItem* row = nullptr;
    for (int i = 0; i < hostList->count() && !row; ++i)
        if (hostList->item(i)->data(kFileNameRole).toByteArray() == image) row = hostList->item(i);
    if (!row) {
        std::fprintf(stderr, "%s is not in the host list\n", argv[2]);
        return 1;
    }
    timer.restart();
    emit hostList->itemDoubleClicked(row);
    QApplication::processEvents();
    auto* imageList = window.findChild<QListWidget*>(QStringLiteral("imageList"));
    std::printf("image list: %d rows filled in %.1f ms (open, directory read and rows)\n", imageList->count(),
                timer.nsecsElapsed() / 1e6);
    return 0;
}
