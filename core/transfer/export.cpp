#include "core/transfer/export.h"

#include <algorithm>
#include <cstdint>

#include "core/host/host_list.h"
#include "core/platform/host_files.h"
#include "core/platform/host_path.h"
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

Outcome ExportImageFile(AppState& state, int imageRow) {
    OpenDisk& disk = state.disk;
    const auto& rows = state.view.imageList;
    if (!disk.IsOpen() || imageRow < 0 || imageRow >= static_cast<int>(rows.size())) return Outcome::Refusal();
    const ImageRow& row = rows[static_cast<std::size_t>(imageRow)];
    const ListedFile* file = disk.FileNumbered(row.fileIndex);
    if (!file) return Outcome::Refusal();  // a message row names no file
    // Read through another format's layout, a file's blocks are other bytes.
    if (!FormatAllowsFiles(state)) return Outcome::Refusal();

    const std::string& name = file->name;
    const std::string plainName = HostNameForCPMName(name);
    // The name comes from the image, which may come from anywhere.
    const bool safe = SafeHostName(plainName);
    const std::string hostName = safe ? VisibleHostName(plainName) : plainName;

    const std::string path = disk.hostFolder + hostName;
    // The host folder need not be the image's folder: the real files are compared too.
    if (EqualsIgnoreCase(name, disk.imageName) || EqualsIgnoreCase(plainName, disk.imageName) ||
        EqualsIgnoreCase(hostName, disk.imageName) || state.files.SameFile(path, disk.imagePath)) {
        FileNamingPrompt(state).Message("Cannot copy file over Disk Image file '" + disk.imageName + "'", "Error");
        return Outcome::Refusal();
    }
    if (!safe) {
        FileNamingPrompt(state).Message("File name '" + name + "' cannot be used on this computer", "Name Error");
        return Outcome::Refusal();
    }
    // A hidden file or a link, even one leading nowhere, counts too: nothing is replaced without asking.
    if (state.files.SomethingAt(path)) {
        if (!AskAboutFile(state, "File '" + hostName + "' Exists\r\nOverwrite ?", "File Exists",
                          QuestionKind::Destructive))
            return Outcome::Refusal();
    }

    // Only this user area's extents: the same name elsewhere is another file.
    if (const auto missing = MissingSectorMessage(disk, *file)) return Outcome::Failure(*missing);
    const NextPiece pieces = PiecesOfFile(disk, *file);
    const NextPiece nextPiece = state.textMode ? HostTextPieces(pieces) : pieces;
    if (Status written = state.files.WriteFileInPieces(path, nextPiece); !written)
        return Outcome::Failure(written.error());
    RefreshHostRows(state);
    if (hostName != plainName)
        FileNamingPrompt(state).Message("File '" + name + "' written as '" + hostName + "'", "File Name");
    return Outcome::Success();
}

}  // namespace morvane
