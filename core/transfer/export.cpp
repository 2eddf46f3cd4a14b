#include "core/transfer/export.h"

#include <algorithm>
#include <cstdint>

#include "core/disk/addressing.h"
#include "core/host/host_list.h"
#include "core/platform/host_files.h"
#include "core/platform/host_path.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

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

    const std::string name = Trim(std::string_view(row.text).substr(0, 12));
    const double shownRecords = row.text.size() > 12 ? NumberInText(std::string_view(row.text).substr(12)) : 0;
    std::int64_t remaining = shownRecords > 0 ? static_cast<std::int64_t>(std::min(shownRecords, 1e15)) : 0;
    const std::string plainName = HostNameForCPMName(name);
    // The name comes from the image, which may come from anywhere.
    const bool safe = SafeHostName(plainName);
    const std::string hostName = safe ? VisibleHostName(plainName) : plainName;

    const std::string path = disk.hostFolder + hostName;
    // The host folder need not be the image's folder: the real files are compared too.
    if (EqualsIgnoreCase(name, disk.imageName) || EqualsIgnoreCase(plainName, disk.imageName) ||
        EqualsIgnoreCase(hostName, disk.imageName) || state.files.SameFile(path, disk.imagePath)) {
        state.prompt.Message("Cannot copy file over Disk Image file '" + disk.imageName + "'", "Error");
        return Outcome::Refusal();
    }
    if (!safe) {
        state.prompt.Message("File name '" + name + "' cannot be used on this computer", "Name Error");
        return Outcome::Refusal();
    }
    // A hidden file counts here too: it must never be replaced without asking.
    if (state.files.FileExists(path) || state.files.FileLength(path).ok()) {
        if (!state.prompt.Question("File '" + hostName + "' Exists\r\nOverwrite ?", "File Exists",
                                   QuestionKind::Destructive))
            return Outcome::Refusal();
    }

    Bytes out;
    // Only this user area's extents: the same name elsewhere is another file.
    const Bytes& alloc = file->alloc;
    const std::int64_t blockRecords = disk.blockRecords;
    for (std::int32_t b : AllocationBlocks(disk.DSM, alloc.data(), alloc.size())) {
        if (b < 1 || b > disk.DSM) continue;  // 0 marks an empty slot
        if (remaining < 1) break;
        const Bytes block = ReadBlock(disk, b);
        const std::int64_t records = std::min(remaining, blockRecords);
        out.insert(out.end(), block.begin(), block.begin() + records * kRecordBytes);
        remaining -= records;
    }

    if (Status written = state.files.WriteFile(path, out); !written) return Outcome::Failure(written.error());
    RefreshHostRows(state);
    if (hostName != plainName) state.prompt.Message("File '" + name + "' written as '" + hostName + "'", "File Name");
    return Outcome::Success();
}

}  // namespace morvane
