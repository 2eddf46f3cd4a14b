/*
 * Matches CP/M wildcard patterns against listed names. Both pattern and name are split at the
 * first point and brought to an 8-character name and a 3-character type. The two are then compared
 * position by position, ignoring case, with '?' matching any character.
 */
#include "core/disk/name_pattern.h"

#include <cctype>

#include "core/text/strings.h"

namespace morvane {

namespace {

// The field as 8 or 3 characters: "*" becomes "?" up to the end, the rest is padded with blanks.
std::string FieldPattern(const std::string& part, std::size_t width) {
    std::string field;
    for (const char c : part) {
        // Characters past the field's width are ignored.
        if (field.size() == width) break;
        if (c == '*') {
            // "*" fills the rest of the field with '?' and ends it, so "A*B" becomes "A" and seven
            // '?', and the "B" is never read.
            field.resize(width, '?');
            break;
        }
        field += c;
    }
    // Pads with blanks: "AB" becomes "AB" and six blanks, so a pattern without '?' in the padding
    // needs blanks in the name too.
    field.resize(width, ' ');
    return field;
}

std::pair<std::string, std::string> Split(const std::string& name) {
    const auto point = name.find('.');
    // With no point the type is empty. "A.B.C" gives the type "B.C", which the 3-character cut
    // turns into "B.C".
    return {name.substr(0, point), point == std::string::npos ? std::string() : name.substr(point + 1)};
}

bool FieldMatches(const std::string& pattern, const std::string& field) {
    // Both strings are the same width here, because the pattern is built to width and the name is
    // padded and cut, so field[k] is always in range.
    for (std::size_t k = 0; k < pattern.size(); ++k)
        if (pattern[k] != '?' &&
            std::toupper(static_cast<unsigned char>(pattern[k])) != std::toupper(static_cast<unsigned char>(field[k])))
            return false;
    return true;
}

}  // namespace

bool IsNamePattern(const std::string& pattern) { return pattern.find_first_of("*?") != std::string::npos; }

bool MatchesNamePattern(const std::string& pattern, const std::string& listedName) {
    const auto [patternName, patternType] = Split(pattern == "*" ? std::string("*.*") : pattern);
    const auto [name, type] = Split(listedName);
    return FieldMatches(FieldPattern(patternName, 8), PadRight(name, 8).substr(0, 8)) &&
           FieldMatches(FieldPattern(patternType, 3), PadRight(type, 3).substr(0, 3));
}

std::vector<const ListedFile*> FilesMatching(const std::vector<ListedFile>& files, const std::string& pattern,
                                             std::optional<int> user) {
    std::vector<const ListedFile*> matching;
    for (const ListedFile& file : files)
        if ((!user || file.user == *user) && MatchesNamePattern(pattern, file.name)) matching.push_back(&file);
    return matching;
}

}  // namespace morvane
