#include "core/platform/filled_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace morvane {

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;
constexpr int kNameAttempts = 100;

std::string Failure(const std::string& path, const std::string& reason) {
    return "Cannot create '" + path + "': " + reason;
}

// A hidden name beside the target, so the host list does not show the file while it grows.
fs::path TemporaryNameBeside(const fs::path& target, std::mt19937_64& random) {
    static const char* digits = "0123456789abcdef";
    std::string suffix;
    for (std::uint64_t bits = random(), k = 0; k < 12; ++k, bits >>= 4) suffix += digits[bits & 15];
    return target.parent_path() / ("." + target.filename().string() + "." + suffix + ".morvane-part");
}

}  // namespace

Status WriteFilledFile(const std::string& path, std::int64_t length, std::uint8_t fill) {
    const fs::path target(path);
    std::mt19937_64 random(std::random_device{}());
    fs::path temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < kNameAttempts && !file; ++attempt) {
        temporary = TemporaryNameBeside(target, random);
        // "x": created exclusively; an existing file or link of that name makes it fail, never followed.
        file = std::fopen(temporary.string().c_str(), "wbx");
        if (!file && errno != EEXIST) return Status::Fail(Failure(path, std::strerror(errno)));
    }
    if (!file) return Status::Fail(Failure(path, "no free temporary name in its folder"));

    auto discard = [&](const std::string& reason) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Status::Fail(Failure(path, reason));
    };
    const std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::clamp<std::int64_t>(length, 0, kPieceBytes)),
                                          fill);
    for (std::int64_t left = std::max<std::int64_t>(length, 0); left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, kPieceBytes));
        if (std::fwrite(piece.data(), 1, n, file) != n) {
            const std::string reason = std::strerror(errno);
            std::fclose(file);
            return discard(reason);
        }
        left -= static_cast<std::int64_t>(n);
    }
    // Buffered bytes reach the disk here: a full disk may only show now.
    if (std::fclose(file) != 0) return discard(std::strerror(errno));
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) return discard(ec.message());
    return Status::Ok();
}

}  // namespace morvane
