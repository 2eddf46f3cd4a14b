#pragma once
// Looking inside a CP/M file of the image without copying it out: its bytes, and whether they read as
// text or are shown as hex and characters.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/platform/record_file.h"
#include "core/result.h"
#include "core/file_choices.h"
#include "core/session.h"

namespace morvane {

// True when, up to the first ^Z, no byte is a control character but CR, LF, TAB and FF (bytes 0x80 and
// up are characters of the character set). An empty file reads as text.
bool ReadsAsText(std::span<const std::uint8_t> bytes);

// The text up to the first ^Z as lines, each CR LF or LF ending one (a last line without an end
// counts). The characters are the file's own bytes.
std::vector<std::string> TextLines(std::span<const std::uint8_t> bytes);

// 16 bytes a line: the offset in 6 hex digits, the bytes in hex, then the bytes as characters (those
// below 0x20 and 0x7F as "."; 0x80 and up as they are, for the character set to show).
std::vector<std::string> HexLines(std::span<const std::uint8_t> bytes);

// The file's bytes (exact length) for viewing or writing out whole: the format check first (read
// through a layout in doubt a file's blocks are other bytes), then the blocks of that user area.
struct FileContents {
    Outcome outcome;  // done, refused (the user has been told), or failed with its message
    Bytes bytes;
};
FileContents ReadListedFile(Session& session, const std::string& name, int user, ImplausibleWrites guard);

}  // namespace morvane
