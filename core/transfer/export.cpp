#include "core/transfer/export.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/disk/addressing.h"
#include "core/host/host_list.h"
#include "core/platform/host_files.h"
#include "core/platform/host_path.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"
#include "core/transfer/several_files.h"
#include "core/transfer/write_guard.h"

namespace morvane {

namespace {

// Image bytes read and written at a time: whole blocks, at least one.
constexpr std::int64_t kPieceBytes = std::int64_t{256} << 10;

// The first sector the image lacks among the first `records` records of `blocks`; none when all read.
std::optional<std::string> MissingSectorOfFile(const OpenDisk& disk, const std::vector<std::int32_t>& blocks,
                                               std::int64_t records) {
    for (const std::int32_t block : blocks) {
        if (block < 1 || block > disk.DSM) continue;
        for (std::int64_t r = 0; r < disk.blockRecords && records > 0; ++r, --records)
            if (auto missing =
                    disk.imageFile->MissingSectorOf(RecordOfSector(disk, std::int64_t{block} * disk.blockRecords + r)))
                return missing;
    }
    return std::nullopt;
}

}  // namespace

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
    std::int64_t remaining = std::max<std::int64_t>(file->records, 0);
    // The file ends where its last record's byte count says, as CP/M 3 and other tools write it.
    std::int64_t bytesLeft = file->ExactLength();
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
    // A hidden file or a link, even one leading nowhere, counts too: nothing is replaced without asking.
    if (state.files.SomethingAt(path)) {
        if (!AskAboutFile(state.prompt, choices.toAll, "File '" + hostName + "' Exists\r\nOverwrite ?", "File Exists",
                          QuestionKind::Destructive))
            return Outcome::Refusal();
    }

    // Only this user area's extents: the same name elsewhere is another file.
    const std::vector<std::int32_t> blocks = AllocationBlocks(disk.DSM, file->alloc.data(), file->alloc.size());
    const std::int64_t blockRecords = disk.blockRecords;
    // A record the image lacks (a container's missing or bad sector) fails the file, never reads as filler.
    if (const auto missing = MissingSectorOfFile(disk, blocks, remaining))
        return Outcome::Failure("File '" + name + "' cannot be copied: its data lies on " + *missing +
                                ", which the disk image lacks");
    const std::int64_t piecesBlocks = std::max<std::int64_t>(1, kPieceBytes / (blockRecords * kRecordBytes));
    std::size_t next = 0;
    Bytes piece;
    // Each piece is a run of blocks that follow each other on the disk, read in one go.
    const NextPiece nextPiece = [&]() -> std::span<const std::uint8_t> {
        while (next < blocks.size() && (blocks[next] < 1 || blocks[next] > disk.DSM)) ++next;  // 0 marks an empty slot
        if (remaining < 1 || next >= blocks.size()) return {};
        const std::int32_t first = blocks[next];
        std::int64_t count = 1;
        ++next;
        while (next < blocks.size() && count < piecesBlocks && count * blockRecords < remaining &&
               blocks[next] == first + count && blocks[next] <= disk.DSM) {
            ++count;
            ++next;
        }
        const std::int64_t records = std::min(remaining, count * blockRecords);
        ReadSectorsInto(disk, std::int64_t{first} * blockRecords, records, piece);
        remaining -= records;
        const auto bytes = static_cast<std::size_t>(std::min<std::int64_t>(bytesLeft, records * kRecordBytes));
        bytesLeft -= static_cast<std::int64_t>(bytes);
        return std::span<const std::uint8_t>(piece.data(), bytes);
    };
    if (Status written = state.files.WriteFileInPieces(path, nextPiece); !written)
        return Outcome::Failure(written.error());
    if (hostName != plainName) prompt.Message("File '" + name + "' written as '" + hostName + "'", "File Name");
    return Outcome::Success();
}

}  // namespace morvane

namespace morvane {

Outcome ExportImageFile(AppState& state, int imageRow) {
    // The image list's rows are the listed files in order; a message row names no file.
    const ListedFile* file = state.disk.IsOpen() && imageRow >= 0 ? state.disk.FileNumbered(imageRow + 1) : nullptr;
    if (!file) return Outcome::Refusal();
    const Outcome outcome = ExportFile(state, *file, state.disk.hostFolder, ChoicesOf(state));
    if (outcome.done()) RefreshHostRows(state);
    return outcome;
}

}  // namespace morvane
