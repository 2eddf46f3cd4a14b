#pragma once
// The window tests are one program: each test file registers its Qt Test class under its file's
// name, and the program runs the class its first argument names (tests/CMakeLists.txt gives each
// class its own test). Linking the window with the sanitizers once instead of once per file is
// most of what a build of the tests costs.
#include <QObject>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace morvane::testing {

using MakeQtTest = std::unique_ptr<QObject> (*)();

// Registered classes by their file's name ("main_window_test").
inline std::map<std::string, MakeQtTest>& QtTestClasses() {
    static std::map<std::string, MakeQtTest> classes;
    return classes;
}

struct RegisterQtTest {
    RegisterQtTest(const char* file, MakeQtTest make) {
        QtTestClasses()[std::filesystem::path(file).stem().string()] = make;
    }
};

}  // namespace morvane::testing

// In place of QTEST_MAIN(Class) at the end of a test file.
#define MORVANE_QT_TEST(Class)                                       \
    static const morvane::testing::RegisterQtTest registered##Class( \
        __FILE__, []() -> std::unique_ptr<QObject> { return std::make_unique<Class>(); });
