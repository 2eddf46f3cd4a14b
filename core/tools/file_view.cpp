/*
 * Prepares a listed file for viewing. ReadListedFile fetches its bytes from the open disk;
 * ReadsAsText decides whether they can be shown as text; TextLines or HexLines splits them into
 * display lines. Nothing is kept between calls apart from the session passed in.
 */
#include "core/tools/file_view.h"

#include <algorithm>

#include "core/disk/decoded_directory.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"
#include "core/transfer/file_bytes.h"
#include "core/transfer/text_mode.h"
#include "core/transfer/write_guard.h"

namespace morvane {

namespace {
constexpr std::size_t kHexLineBytes = 16;
}  // namespace

bool ReadsAsText(std::span<const std::uint8_t> bytes) {
    // Only bytes before the first CP/M end-of-file mark are checked; whatever follows it does not
    // affect the choice.
    const auto end = std::find(bytes.begin(), bytes.end(), kCpmEndOfFile);
    return std::all_of(bytes.begin(), end, [](std::uint8_t c) {
        // Bytes from 0x20 up pass except DEL (0x7F), bytes with bit 7 set included. Below 0x20,
        // only CR, LF, tab and form feed pass.
        return c >= 0x20 ? c != 0x7F : c == '\r' || c == '\n' || c == '\t' || c == '\f';
    });
}

std::vector<std::string> TextLines(std::span<const std::uint8_t> bytes) {
    HostTextFromCpm convert;
    Bytes text = convert.Next(bytes);
    // Finish's output goes after Next's, so the lines are split from the converter's whole output.
    const Bytes rest = convert.Finish();
    text.insert(text.end(), rest.begin(), rest.end());
    std::vector<std::string> lines;
    std::string line;
    for (const std::uint8_t c : text) {
        // Lines are split at LF only. A final line with no LF is kept when it is not empty, and a
        // trailing LF adds no empty line.
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> HexLines(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size(); at += kHexLineBytes) {
        const std::size_t n = std::min(kHexLineBytes, bytes.size() - at);
        std::string line;
        // The offset as six hex digits, shifts 20 down to 0: offset 0x1230 gives "001230".
        for (int shift = 20; shift >= 0; shift -= 4) line += "0123456789ABCDEF"[(at >> shift) & 15];
        line += "  ";
        // A short last line gets three blanks for each absent byte, so its character column lines
        // up with the full lines.
        for (std::size_t k = 0; k < kHexLineBytes; ++k) line += k < n ? HexByte(bytes[at + k]) + " " : "   ";
        line += ' ';
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint8_t c = bytes[at + k];
            // Control bytes and DEL show as "."; bytes with bit 7 set are copied as they are.
            line += c < 0x20 || c == 0x7F ? '.' : static_cast<char>(c);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

FileContents ReadListedFile(Session& state, const std::string& name, int user, ImplausibleWrites guard) {
    if (!state.disk.IsOpen()) return {Outcome::Refusal(), {}};
    // Refused when the open disk's format does not allow file access under this guard.
    if (!FormatAllowsFiles(state, guard)) return {Outcome::Refusal(), {}};
    const DecodedDirectory decoded = DecodeOpenDisk(state.disk);
    // The file is looked up again by name and user in a fresh decode of the disk, since it may
    // have gone since it was listed.
    const ListedFile* file = decoded.FileNamed(name, user);
    if (!file) return {Outcome::Failure("File '" + name + "' is no longer on the disk"), {}};
    Result<Bytes> bytes = ReadImageFile(state.disk, *file);
    if (!bytes) return {Outcome::Failure(bytes.error()), {}};
    return {Outcome::Success(), std::move(*bytes)};
}

}  // namespace morvane
