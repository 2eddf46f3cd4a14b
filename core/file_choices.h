#pragma once
// What one operation on files does where it would otherwise ask: the caller's choices, passed as a
// value (the window asks, the command line refuses or is told to write anyway).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/host_files.h"

namespace morvane {

// The host files a run of several files has written (a pattern on the command line, a drop of several
// rows), by identity, each with the CP/M file that went into it ("U:NAME"). The host says which names
// are one file (a FAT stick folds case), so identities are compared, never names.
struct HostFilesWritten {
    struct Written {
        FileIdentity identity;
        std::string file;
    };
    std::vector<Written> files;
};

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
    HostFilesWritten written{};  // what the drop has copied out so far
};

struct FileChoices {
    ImplausibleWrites guard = ImplausibleWrites::Ask;
    // The answers of a drop of several files, owned by whoever runs the drop; null for one file alone.
    ToAllAnswers* toAll = nullptr;
    bool textMode = false;  // files copied in and out as text (text_mode.h)
    // The run's host files written so far, which a later file of the run never replaces; null for one
    // file alone.
    HostFilesWritten* written = nullptr;
    // A file written over a name that files differing only in case hold replaces the one named byte
    // for byte (the command line's --exact); otherwise it is refused.
    bool exactNames = false;
};

}  // namespace morvane
