// Runs one registered Qt Test class: `morvane_ui_tests FILE_NAME [Qt Test options]`, as the
// class's own program would with QTEST_MAIN; without a name, lists the classes.
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "support/qt_test_program.h"

int main(int argc, char** argv) {
    const auto& classes = morvane::testing::QtTestClasses();
    const auto found = argc > 1 ? classes.find(argv[1]) : classes.end();
    if (found == classes.end()) {
        std::fprintf(stderr, "usage: %s TEST_FILE [Qt Test options]; the test files:\n", argv[0]);
        for (const auto& [name, make] : classes) std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // Qt Test reads its options after the program's name, so the class's name leaves the list.
    std::vector<char*> args{argv[0]};
    for (int k = 2; k < argc; ++k) args.push_back(argv[k]);
    int count = static_cast<int>(args.size());
    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const auto test = found->second();
    return QTest::qExec(test.get(), count, args.data());
}
