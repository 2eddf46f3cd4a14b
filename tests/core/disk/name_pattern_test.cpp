/*
 * Checks CP/M-style name patterns as the cases show them: matching ignores case, a star fills only
 * its own field, a question mark matches one character or the blank, and a pattern with no point
 * matches only names with a blank type. The second test checks that FilesMatching keeps the list's
 * order and can narrow to one user area.
 */
#include "core/disk/name_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

// One row of the table: `label` becomes the test's name, and `matches` is the expected result for
// `listedName` against `pattern`.
struct PatternCase {
    const char* label;
    std::string pattern, listedName;
    bool matches;
};

class NamePattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(NamePattern, MatchesFieldByField) {
    EXPECT_EQ(MatchesNamePattern(GetParam().pattern, GetParam().listedName), GetParam().matches);
}

// "F*" misses FOO.COM because a pattern without a point has a blank type, yet a lone "*" matches
// PIP.COM; both rules are pinned here.
INSTANTIATE_TEST_SUITE_P(Cases, NamePattern,
                         ::testing::Values(PatternCase{"PlainNameInAnyCase", "stat.com", "STAT.COM", true},
                                           PatternCase{"PlainNameIsNotAPrefix", "STAT.CO", "STAT.COM", false},
                                           PatternCase{"StarType", "STAT.*", "STAT.COM", true},
                                           PatternCase{"StarName", "*.COM", "PIP.COM", true},
                                           PatternCase{"StarNameOtherType", "*.COM", "PIP.TXT", false},
                                           PatternCase{"StarStar", "*.*", "README.", true},
                                           PatternCase{"StarAloneIsEveryFile", "*", "PIP.COM", true},
                                           PatternCase{"QuestionMarkIsOneCharacterOrTheBlank", "T?.TXT", "T.TXT", true},
                                           PatternCase{"QuestionMarks", "T?.TXT", "T12.TXT", false},
                                           PatternCase{"StarFillsItsFieldOnly", "S*M.COM", "STAT.COM", true},
                                           PatternCase{"NoPointIsABlankType", "F*", "FOO.COM", false},
                                           PatternCase{"NoPointMatchesNoType", "F*", "FOO.", true},
                                           PatternCase{"BlankTypePattern", "FOO.", "FOO.", true}),
                         [](const ::testing::TestParamInfo<PatternCase>& info) {
                             // Labels must be valid identifiers and unique, or the suite fails to
                             // register.
                             return std::string(info.param.label);
                         });

TEST(NamePattern, FilesMatchingInEveryUserAreaOrTheOneGiven) {
    // The user field is left at its default in files 0 and 1, and the expected "0:" prefixes show
    // that this default is user area 0.
    std::vector<ListedFile> files(4);
    files[0].name = "XREF.COM";
    files[1].name = "STAT.COM";
    files[2].name = "XREF.COM";
    files[2].user = 3;
    files[3].name = "C.SUB";
    files[3].user = 3;
    const auto names = [](const std::vector<const ListedFile*>& found) {
        std::vector<std::string> out;
        for (const ListedFile* f : found) out.push_back(std::to_string(f->user) + ":" + f->name);
        return out;
    };
    // std::nullopt searches every user area, and the results keep the vector's order, so both
    // XREF.COM entries appear with STAT.COM between them.
    EXPECT_EQ(names(FilesMatching(files, "*.COM", std::nullopt)),
              (std::vector<std::string>{"0:XREF.COM", "0:STAT.COM", "3:XREF.COM"}));
    EXPECT_EQ(names(FilesMatching(files, "*.COM", 3)), (std::vector<std::string>{"3:XREF.COM"}));
    // A pattern that matches nothing gives an empty list.
    EXPECT_TRUE(FilesMatching(files, "*.BAK", std::nullopt).empty());
    // A question mark makes a name a pattern; a plain name is not one.
    EXPECT_TRUE(IsNamePattern("A?.COM"));
    EXPECT_FALSE(IsNamePattern("A.COM"));
}

}  // namespace
}  // namespace morvane
