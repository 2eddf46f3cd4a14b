#include "core/platform/filled_file.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/platform/temporary_file.h"

namespace morvane {

namespace {

constexpr std::int64_t kPieceBytes = 1 << 20;

}  // namespace

Status WriteFilledFile(const std::string& path, std::int64_t length, std::uint8_t fill) {
    const std::filesystem::path target(path);
    const auto failure = [&](const std::string& reason) {
        return Status::Fail("Cannot create '" + path + "': " + reason);
    };
    Result<TemporaryFile> temp = TemporaryFile::CreateBeside(target);
    if (!temp) return failure(temp.error());
    const std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::clamp<std::int64_t>(length, 0, kPieceBytes)),
                                          fill);
    for (std::int64_t left = std::max<std::int64_t>(length, 0); left > 0;) {
        const std::int64_t n = std::min(left, kPieceBytes);
        if (Status written = temp->Write(piece.data(), static_cast<std::size_t>(n)); !written)
            return failure(written.error());
        left -= n;
    }
    if (Status placed = temp->RenameTo(target); !placed) return failure(placed.error());
    return Status::Ok();
}

}  // namespace morvane
