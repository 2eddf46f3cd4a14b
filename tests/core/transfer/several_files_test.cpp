/*
 * Tests TextAboutFile, which builds the message shown for one file among several. When the text
 * does not already name the file in quotes, or a user area is given, the quoted name (with "(user
 * N)" after it) goes on its own line, then a blank line, then the text, each line ended by CR LF.
 */
#include "core/transfer/several_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/row_name.h"

namespace morvane {
namespace {

// One row: name labels it, text, fileName and userArea are the inputs, and shown is the exact
// string expected.
struct AboutFile {
    std::string name;
    std::string text, fileName;
    std::optional<int> userArea;
    std::string shown;
};

class TextAboutOneFile : public ::testing::TestWithParam<AboutFile> {};

TEST_P(TextAboutOneFile, NamesItOnALineBeforeTheText) {
    const AboutFile& c = GetParam();
    EXPECT_EQ(TextAboutFile(c.text, c.fileName, c.userArea), c.shown);
}

// A text quoting 'A.TXT' is left alone, but adding user 3 still puts the header first; quoting a
// different file or no file gets the header too, and a name with a blank is quoted as it stands.
INSTANTIATE_TEST_SUITE_P(SeveralFiles, TextAboutOneFile,
                         ::testing::Values(AboutFile{"TextWithoutTheName", "Not enough directory entries", "A.TXT",
                                                     std::nullopt, "'A.TXT'\r\n\r\nNot enough directory entries"},
                                           AboutFile{"TextThatNamesTheFile", "Delete File 'A.TXT'", "A.TXT",
                                                     std::nullopt, "Delete File 'A.TXT'"},
                                           AboutFile{"NameInTwoUserAreas", "Delete File 'A.TXT'", "A.TXT", 3,
                                                     "'A.TXT' (user 3)\r\n\r\nDelete File 'A.TXT'"},
                                           AboutFile{"TextNamingAnotherFile", "File 'B.TXT' Exists", "A.TXT",
                                                     std::nullopt, "'A.TXT'\r\n\r\nFile 'B.TXT' Exists"},
                                           AboutFile{"NameWithABlank", "Filename must be 8.3 format", "my disk.dsk",
                                                     std::nullopt, "'my disk.dsk'\r\n\r\nFilename must be 8.3 format"}),
                         testing::NameOfRow{});

}  // namespace
}  // namespace morvane
