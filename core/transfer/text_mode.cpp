/*
 * Converts between CP/M text and host text. HostTextFromCpm converts a file in pieces and keeps
 * two flags across calls: whether a ^Z has ended the file and whether a CR is held back.
 * HostTextPieces wraps a NextPiece source in a closure that drives the converter until it has
 * output or the source ends. CpmTextFromHost converts a whole buffer in one pass.
 */
#include "core/transfer/text_mode.h"

#include <memory>

namespace morvane {

namespace {
constexpr std::uint8_t kCr = 0x0D, kLf = 0x0A;
}  // namespace

Bytes HostTextFromCpm::Next(std::span<const std::uint8_t> piece) {
    Bytes text;
    for (const std::uint8_t c : piece) {
        // Once a ^Z has been seen, this and every later piece give nothing.
        if (ended_) break;
        if (c == kCpmEndOfFile) {
            ended_ = true;
            break;
        }
        // A held CR is written only when the next byte is not LF. With pieces "A\r" and "\nB", the
        // first gives "A" and holds the CR; the second gives "\nB".
        if (heldCr_ && c != kLf) text.push_back(kCr);
        heldCr_ = c == kCr;
        if (!heldCr_) text.push_back(c);
    }
    return text;
}

Bytes HostTextFromCpm::Finish() {
    Bytes text;
    if (heldCr_) text.push_back(kCr);
    // Clearing the flag makes a second Finish return nothing.
    heldCr_ = false;
    return text;
}

NextPiece HostTextPieces(NextPiece cpm) {
    struct Converting {
        NextPiece cpm;
        HostTextFromCpm text;
        Bytes out;
        bool finished = false;
    };
    // Shared ownership lets the copyable closure keep the converter and the output buffer alive.
    // The returned span points into out and holds only until the next call.
    auto state = std::make_shared<Converting>();
    state->cpm = std::move(cpm);
    return [state]() -> std::span<const std::uint8_t> {
        Converting& s = *state;
        s.out.clear();
        // A piece can convert to nothing (a lone CR). The loop then reads on, and once finished
        // every call returns an empty span.
        while (s.out.empty() && !s.finished) {
            const std::span<const std::uint8_t> piece = s.cpm();
            if (!piece.empty()) s.out = s.text.Next(piece);
            // Nothing after the ^Z is read.
            if (piece.empty() || s.text.Ended()) {
                const Bytes rest = s.text.Finish();
                s.out.insert(s.out.end(), rest.begin(), rest.end());
                s.finished = true;
            }
        }
        return std::span<const std::uint8_t>(s.out.data(), s.out.size());
    };
}

Bytes CpmTextFromHost(std::span<const std::uint8_t> host) {
    Bytes cpm;
    // The reserve is a guess of one LF per 16 bytes plus the ^Z; more LFs simply grow the buffer.
    cpm.reserve(host.size() + host.size() / 16 + 1);
    for (const std::uint8_t c : host) {
        // Each LF gets a CR in front of it whatever byte precedes it.
        if (c == kLf) cpm.push_back(kCr);
        cpm.push_back(c);
    }
    cpm.push_back(kCpmEndOfFile);
    return cpm;
}

}  // namespace morvane
