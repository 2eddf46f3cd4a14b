#pragma once
// What one operation on files does where it would otherwise ask: the caller's choices, passed as a
// value (the window asks, the command line refuses or is told to write anyway).
#include <map>
#include <optional>
#include <string>

namespace morvane {

// What an import or deletion does when the directory does not read like a CP/M directory at the
// viewing skew: the window asks, the command line refuses unless told to write anyway.
enum class ImplausibleWrites { Ask, Refuse, Allow };

// While several files are handled in turn: whether more follow the one handled now, and the answers
// given "to all", by the question's wording without the file's name; the file handled now, which its
// questions and messages name, with its user area when its name stands in several.
struct ToAllAnswers {
    bool moreFollow = false;
    std::map<std::string, bool> answers;
    std::string fileName{};
    std::optional<int> userArea{};
};

struct FileChoices {
    ImplausibleWrites guard = ImplausibleWrites::Ask;
    // The answers of a drop of several files, owned by whoever runs the drop; null for one file alone.
    ToAllAnswers* toAll = nullptr;
    bool textMode = false;  // files copied in and out as text (text_mode.h)
    // A file written over a name that files differing only in case hold replaces the one named byte
    // for byte (the command line's --exact); otherwise it is refused.
    bool exactNames = false;
};

}  // namespace morvane
