#include "core/transfer/several_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace morvane {
namespace {

TEST(SeveralFiles, ATextAboutOneFileNamesItOnALineBeforeTheText) {
    const struct {
        const char* what;
        std::string text, name;
        std::optional<int> userArea;
        std::string shown;
    } cases[] = {
        {"a text without the name", "Not enough directory entries", "A.TXT", std::nullopt,
         "'A.TXT'\r\n\r\nNot enough directory entries"},
        {"a text that names the file", "Delete File 'A.TXT'", "A.TXT", std::nullopt, "Delete File 'A.TXT'"},
        {"the name in two user areas", "Delete File 'A.TXT'", "A.TXT", 3,
         "'A.TXT' (user 3)\r\n\r\nDelete File 'A.TXT'"},
        {"a text naming another file", "File 'B.TXT' Exists", "A.TXT", std::nullopt,
         "'A.TXT'\r\n\r\nFile 'B.TXT' Exists"},
        {"a name with a blank", "Filename must be 8.3 format", "my disk.dsk", std::nullopt,
         "'my disk.dsk'\r\n\r\nFilename must be 8.3 format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextAboutFile(c.text, c.name, c.userArea), c.shown);
    }
}

}  // namespace
}  // namespace morvane
