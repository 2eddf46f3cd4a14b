#include <QApplication>
#include <QIcon>
#include <csignal>

#include "app/program_state.h"
#include "ui/e2e_log.h"
#include "ui/main_window.h"
#include "ui/qt_prompt.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Beyond the host's file-size limit a write then fails with EFBIG, which is reported with the
    // file's name, instead of the signal ending the program halfway through.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/morvane.png")));
    morvane::QtPrompt prompt;
    morvane::ProgramState program(prompt, argc > 0 ? argv[0] : nullptr);

    morvane::MainWindow window(program.state);
    prompt.SetParent(&window);
    // The end-to-end tests read where the controls are and what the windows show from this log.
    if (const QString log = qEnvironmentVariable("MORVANE_E2E_LOG"); !log.isEmpty())
        new morvane::E2eLog(window, log);  // the window owns it
    window.show();
    return app.exec();
}
