/*
 * Passes host text through unchanged when it is well-formed UTF-8. Otherwise each byte is taken as
 * the code point of the same value and written as UTF-8. HostTextWidth counts code points for
 * valid text and bytes for any other.
 */
#include "core/text/host_text.h"

#include <algorithm>

#include "core/text/cp437.h"

namespace morvane {

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int follow = 0;
        char32_t c = 0;
        char32_t min = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1, c = lead & 0x1F, min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2, c = lead & 0x0F, min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3, c = lead & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // Fails when fewer than follow bytes remain after the lead. For example, with a 4-byte
        // lead at i and 3 bytes left, size - i is 3, which is not more than follow = 3.
        if (text.size() - i <= static_cast<std::size_t>(follow)) return false;
        for (int k = 1; k <= follow; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            c = (c << 6) | (b & 0x3F);
        }
        // Refuses overlong forms (below min), values past U+10FFFF, and UTF-16 surrogates. For
        // example, E0 80 80 decodes to 0, which is below 0x800, so it is refused.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += follow + 1;
    }
    return true;
}

void AppendHostTextAsUtf8(std::string& out, std::string_view text) {
    if (IsValidUtf8(text)) {
        out += text;
        return;
    }
    // Each byte becomes the code point of the same value: 0xE9 turns into the two bytes C3 A9.
    for (const char ch : text) AppendUtf8(out, static_cast<unsigned char>(ch));
}

std::string HostTextAsUtf8(std::string_view text) {
    std::string out;
    AppendHostTextAsUtf8(out, text);
    return out;
}

std::size_t HostTextWidth(std::string_view text) {
    if (!IsValidUtf8(text)) return text.size();
    // Every UTF-8 continuation byte has the top bits 10, so counting the bytes that do not gives
    // one per code point.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace morvane
