#include "core/tools/skewed_copy.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "core/disk/addressing.h"
#include "core/platform/temporary_file.h"
#include "core/text/strings.h"
#include "core/text/typed_number.h"

namespace morvane {

namespace {

// The answer becomes the end of a file name: it must not lead into another folder or hold a byte
// that no file name should. Both separators count on every host, so an answer means the same on each.
bool FitsAFileName(std::string_view answer) {
    return std::none_of(answer.begin(), answer.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
    });
}

}  // namespace

SkewAnswer ReadSkewAnswer(std::string_view typed, std::int32_t spt) {
    SkewAnswer result;
    result.answer = Trim(typed);
    if (result.answer.empty()) return result;
    const std::int64_t skew = LeadingWholeNumber(result.answer);
    // A 0 from an answer that is no number ends the operation; only a typed "0" asks for no skew.
    if (skew == 0 && result.answer[0] != '0') return result;
    if (skew < 0 || skew > spt) {
        result.verdict = SkewAnswer::Verdict::Refused;
        result.refusal = "Skew " + std::to_string(skew) + " is outside the allowed range 0 to " + std::to_string(spt) +
                         " (the sectors per track of this disk)";
        return result;
    }
    if (!FitsAFileName(result.answer)) {
        result.verdict = SkewAnswer::Verdict::Refused;
        result.refusal = "The answer '" + result.answer +
                         "' cannot end a file name: it holds a path separator or a control character";
        return result;
    }
    result.verdict = SkewAnswer::Verdict::Accepted;
    result.skew = static_cast<std::int32_t>(skew);
    return result;
}

Status WriteSkewedCopy(RecordFile& image, std::int32_t spt, std::span<const std::int16_t> currentTable,
                       std::span<const std::int16_t> newTable, const std::string& targetPath) {
    Progress unseen;
    const Outcome written = WriteSkewedCopy(image, spt, currentTable, newTable, targetPath, unseen);
    return written.kind == Outcome::Failed ? Status::Fail(written.error) : Status::Ok();
}

Outcome WriteSkewedCopy(RecordFile& image, std::int32_t spt, std::span<const std::int16_t> currentTable,
                        std::span<const std::int16_t> newTable, const std::string& targetPath, Progress& progress) {
    const auto failure = [&targetPath](const std::string& reason) {
        return Outcome::Failure("Cannot write '" + targetPath + "': " + reason);
    };
    if (spt < 1 || static_cast<std::size_t>(spt) >= currentTable.size() ||
        static_cast<std::size_t>(spt) >= newTable.size())
        return failure(std::to_string(spt) + " sectors per track do not fit the translation table");
    auto staged = TemporaryFile::CreateBeside(targetPath);
    if (!staged) return failure(staged.error());

    const std::int64_t length = image.Length();
    const std::int64_t records = length / kRecordBytes;  // whole records only
    const std::size_t sectorBytes = kRecordBytes;
    const std::size_t trackBytes = static_cast<std::size_t>(spt) * sectorBytes;
    // Whole tracks at a time, about a megabyte of them: one read and one write each.
    const std::int64_t tracksPerPiece = std::max<std::int64_t>(1, (std::int64_t{1} << 20) / std::int64_t(trackBytes));
    Bytes moved(static_cast<std::size_t>(tracksPerPiece) * trackBytes);
    // Stopped, the temporary file goes with `staged`, and the target is never touched.
    if (!progress.Advance(0, records)) return Outcome::Refusal();
    for (std::int64_t start = 0; start < records; start += tracksPerPiece * spt) {
        const std::int64_t pieceRecords = std::min<std::int64_t>(tracksPerPiece * spt, records - start);
        const std::int64_t pieceTracks = (pieceRecords + spt - 1) / spt;
        const Bytes source = image.ReadRecords(start + 1, pieceTracks * spt);
        std::fill(moved.begin(), moved.end(), std::uint8_t{0xE5});
        for (std::int64_t t = 0; t < pieceTracks; ++t) {
            const std::int64_t first = start + t * spt;  // the track's first record, from 0
            const std::int64_t sectors = std::min<std::int64_t>(spt, records - first);
            const std::uint8_t* sourceTrack = source.data() + static_cast<std::size_t>(t) * trackBytes;
            std::uint8_t* track = moved.data() + static_cast<std::size_t>(t) * trackBytes;
            for (std::int32_t s = 1; s <= sectors; ++s) {
                const std::int32_t from = currentTable[static_cast<std::size_t>(s)];
                const std::int32_t to = newTable[static_cast<std::size_t>(s)];
                // A sector sent beyond the last whole record is dropped: the copy keeps the image's length.
                if (to < 1 || to > sectors) continue;
                std::uint8_t* place = track + static_cast<std::size_t>(to - 1) * sectorBytes;
                if (from >= 1 && from <= spt) {
                    std::memcpy(place, sourceTrack + static_cast<std::size_t>(from - 1) * sectorBytes, sectorBytes);
                } else {
                    // A viewing skew above SPT reads some sectors from other tracks.
                    const Record record = image.ReadRecord(first + from);
                    std::memcpy(place, record.data(), sectorBytes);
                }
            }
        }
        if (Status written = staged->Write(moved.data(), static_cast<std::size_t>(pieceRecords) * sectorBytes);
            !written)
            return failure(written.error());
        if (!progress.Advance(start + pieceRecords, records)) return Outcome::Refusal();
    }
    const Bytes tail(static_cast<std::size_t>(length - records * kRecordBytes), 0xE5);
    if (Status written = staged->Write(tail.data(), tail.size()); !written) return failure(written.error());
    if (Status renamed = staged->RenameTo(targetPath); !renamed) return failure(renamed.error());
    return Outcome::Success();
}

Outcome SaveSkewedCopyForAnswer(Session& state, std::string_view typed, Progress& progress) {
    OpenDisk& disk = state.disk;
    if (!disk.IsOpen()) return Outcome::Refusal();
    const SkewAnswer answer = ReadSkewAnswer(typed, disk.SPT);
    if (answer.verdict == SkewAnswer::Verdict::Ends) return Outcome::Refusal();
    if (answer.verdict == SkewAnswer::Verdict::Refused) {
        state.prompt.Message(answer.refusal, kSkewQuestionTitle);
        return Outcome::Refusal();
    }

    const std::string name = disk.imageName + "." + answer.answer;
    const std::string path = state.hostFolder + name;
    // A hidden file or a link counts too: nothing is replaced without asking.
    if (state.files.SomethingAt(path)) {
        if (!state.prompt.Question("File '" + name + "' Exists\r\nOverwrite ?", "File Exists",
                                   QuestionKind::Destructive))
            return Outcome::Refusal();
    }
    // The new order: entries 1..SPT of a table that serves up to 256 sectors per track.
    SkewTable newTable{}, currentTable{};
    BuildSkewTable(newTable, disk.SPT, answer.skew);
    const std::vector<std::int32_t>& inUse = disk.mapping.trackRecord;
    for (std::size_t s = 1; s < currentTable.size() && s < inUse.size(); ++s)
        currentTable[s] = static_cast<std::int16_t>(inUse[s]);
    progress.Working(name);
    return WriteSkewedCopy(*disk.imageFile, disk.SPT, currentTable, newTable, path, progress);
}

Outcome SaveSkewedCopyForAnswer(Session& state, std::string_view typed) {
    Progress unseen;
    return SaveSkewedCopyForAnswer(state, typed, unseen);
}

Outcome SaveSkewedCopy(Session& state, Progress& progress) {
    if (!state.disk.IsOpen()) return Outcome::Refusal();
    return SaveSkewedCopyForAnswer(state, state.prompt.Input(kSkewQuestion, kSkewQuestionTitle), progress);
}

Outcome SaveSkewedCopy(Session& state) {
    Progress unseen;
    return SaveSkewedCopy(state, unseen);
}

}  // namespace morvane
