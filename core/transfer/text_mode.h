#pragma once
// Text mode: CP/M text (CR LF line ends, ended by ^Z) to host text (LF) and back.
#include <cstdint>
#include <span>

#include "core/platform/host_files.h"
#include "core/platform/record_file.h"

namespace morvane {

inline constexpr std::uint8_t kCpmEndOfFile = 0x1A;  // ^Z

// A CP/M file's bytes, given in pieces, as host text: nothing from the first ^Z on, and each CR that
// stands before an LF left out (a CR on its own stays). A CR LF split between two pieces counts.
class HostTextFromCpm {
public:
    // The host text of the next piece of the file.
    Bytes Next(std::span<const std::uint8_t> piece);
    // What is still held back once the file has ended: a CR that was its last byte.
    Bytes Finish();
    bool Ended() const { return ended_; }

private:
    bool ended_ = false;   // a ^Z was seen
    bool heldCr_ = false;  // the last piece ended in a CR
};

// NextPiece over `cpm` giving its host text, pieces that turn out empty skipped.
NextPiece HostTextPieces(NextPiece cpm);

// A host text as a CP/M text file: every LF becomes CR LF and a ^Z ends it (an empty text is the ^Z
// alone), the way cpmtools' text mode writes it.
Bytes CpmTextFromHost(std::span<const std::uint8_t> host);

}  // namespace morvane
