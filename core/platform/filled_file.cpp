/*
 * Writes a file of one repeated byte in pieces of at most 1 MiB into a temporary file beside the
 * target, tells progress after each piece, and renames it over the target only once every byte is
 * written.
 */
#include "core/platform/filled_file.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/platform/temporary_file.h"

namespace morvane {

namespace {

constexpr std::int64_t kPieceBytes = 1 << 20;

}  // namespace

Outcome WriteFilledFile(const std::string& path, std::int64_t length, std::uint8_t fill, Progress& progress) {
    const std::filesystem::path target(path);
    const auto failure = [&](const std::string& reason) {
        return Outcome::Failure("Cannot create '" + path + "': " + reason);
    };
    Result<TemporaryFile> temp = TemporaryFile::CreateBeside(target);
    if (!temp) return failure(temp.error());
    // One buffer, the smaller of the length and a piece, serves every write: a 3 MiB file is three
    // writes of 1 MiB; a length of 0 or less gives an empty buffer and no writes.
    const std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::clamp<std::int64_t>(length, 0, kPieceBytes)),
                                          fill);
    const std::int64_t total = std::max<std::int64_t>(length, 0);
    // Stopped, the temporary file goes with `temp`, and the target is never touched.
    if (!progress.Advance(0, total)) return Outcome::Refusal();
    for (std::int64_t left = total; left > 0;) {
        const std::int64_t n = std::min(left, kPieceBytes);
        if (Status written = temp->Write(piece.data(), static_cast<std::size_t>(n)); !written)
            return failure(written.error());
        left -= n;
        if (!progress.Advance(total - left, total)) return Outcome::Refusal();
    }
    if (Status placed = temp->RenameTo(target); !placed) return failure(placed.error());
    return Outcome::Success();
}

}  // namespace morvane
