#include "core/transfer/export.h"

#include <algorithm>
#include <cstdint>

#include "core/disk/file_damage.h"
#include "core/host/host_list.h"
#include "core/platform/host_files.h"
#include "core/platform/host_path.h"
#include "core/text/damage_text.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"
#include "core/transfer/file_bytes.h"
#include "core/transfer/several_files.h"
#include "core/transfer/text_mode.h"
#include "core/transfer/write_guard.h"

namespace morvane {

std::string HostNameForCPMName(const std::string& cpmName) {
    if (!cpmName.empty() && cpmName.back() == '.') return cpmName.substr(0, cpmName.size() - 1);
    return cpmName;
}

std::string VisibleHostName(const std::string& hostName) { return IsHiddenName(hostName) ? "_" + hostName : hostName; }

bool SafeHostName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == kPathSeparator || c == '/' || u < 0x20 || u == 0x7F;
    });
}

Outcome ExportFile(Session& state, const ListedFile& listed, const std::string& toFolder, const FileChoices& choices) {
    OpenDisk& disk = state.disk;
    if (!disk.IsOpen()) return Outcome::Refusal();
    // A copy: the file may be one of the listing, which the format check may list again.
    const ListedFile copy = listed;
    const ListedFile* file = &copy;
    // Read through another format's layout, a file's blocks are other bytes.
    if (!FormatAllowsFiles(state, choices.guard)) return Outcome::Refusal();
    FileNamingPrompt prompt(state.prompt, choices.toAll);

    const std::string& name = file->name;
    const std::string plainName = HostNameForCPMName(name);
    // The name comes from the image, which may come from anywhere.
    const bool safe = SafeHostName(plainName);
    const std::string hostName = safe ? VisibleHostName(plainName) : plainName;

    const std::string path = toFolder + hostName;
    // The host folder need not be the image's folder: the real files are compared too.
    if (EqualsIgnoreCase(name, disk.imageName) || EqualsIgnoreCase(plainName, disk.imageName) ||
        EqualsIgnoreCase(hostName, disk.imageName) || state.files.SameFile(path, disk.imagePath)) {
        prompt.Message("Cannot copy file over Disk Image file '" + disk.imageName + "'", "Error");
        return Outcome::Refusal();
    }
    if (!safe) {
        prompt.Message("File name '" + name + "' cannot be used on this computer", "Name Error");
        return Outcome::Refusal();
    }
    const std::string cpmFile = std::to_string(file->user) + ":" + name;
    // Two files of one run never land on one host file: the first written stays.
    if (const auto there = choices.written ? state.files.IdentityOf(path) : std::nullopt) {
        for (const HostFilesWritten::Written& w : choices.written->files)
            if (w.identity == *there) return Outcome::RefusalFor(w.file + " was copied to that host name");
    }
    // A hidden file or a link, even one leading nowhere, counts too: nothing is replaced without asking.
    if (state.files.SomethingAt(path)) {
        if (!AskAboutFile(state.prompt, choices.toAll, "File '" + hostName + "' Exists\r\nOverwrite ?", "File Exists",
                          QuestionKind::Destructive))
            return Outcome::Refusal();
    }

    // Only this user area's extents: the same name elsewhere is another file.
    // What can be read is copied; records missing or doubtful are named after, and the copy fails.
    const std::vector<FaultyRecords> faults = RecordFaultsOf(disk, *file);
    const NextPiece pieces = PiecesOfFile(disk, *file);
    const NextPiece nextPiece = choices.textMode ? HostTextPieces(pieces) : pieces;
    if (Status written = state.files.WriteFileInPieces(path, nextPiece); !written)
        return Outcome::Failure(written.error());
    if (choices.written) {
        if (const auto identity = state.files.IdentityOf(path)) choices.written->files.push_back({*identity, cpmFile});
    }
    if (hostName != plainName) prompt.Message("File '" + name + "' written as '" + hostName + "'", "File Name");
    if (HasDamage(faults)) return Outcome::Failure(CopiedWithDamageText(name, faults));
    return Outcome::Success();
}

}  // namespace morvane
