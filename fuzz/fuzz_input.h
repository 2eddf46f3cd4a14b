#pragma once
// The bytes a fuzzer hands a harness, read from the front: small numbers first, the rest as a blob.
// The seed generator writes its seeds with InputWriter in the same order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvane::fuzz {

class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Missing bytes read as 0.
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
    std::uint32_t U24() { return static_cast<std::uint32_t>(U16() | (Byte() << 16)); }
    // A text of up to `limit` bytes, its length in the first byte.
    std::string Text(std::size_t limit = 255) {
        const std::vector<std::uint8_t>& bytes = Take(std::min<std::size_t>(Byte(), limit));
        return std::string(bytes.begin(), bytes.end());
    }
    // Up to n bytes.
    const std::vector<std::uint8_t>& Take(std::size_t n) {
        n = std::min(n, size_ - at_);
        last_.assign(data_ + at_, data_ + at_ + n);
        at_ += n;
        return last_;
    }
    std::vector<std::uint8_t> Rest() { return Take(size_ - at_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::vector<std::uint8_t> last_;
};

class InputWriter {
public:
    InputWriter& Byte(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    InputWriter& U16(std::uint16_t v) {
        return Byte(static_cast<std::uint8_t>(v)).Byte(static_cast<std::uint8_t>(v >> 8));
    }
    InputWriter& U24(std::uint32_t v) {
        return U16(static_cast<std::uint16_t>(v)).Byte(static_cast<std::uint8_t>(v >> 16));
    }
    InputWriter& Text(const std::string& s) {
        Byte(static_cast<std::uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    InputWriter& Blob(const std::vector<std::uint8_t>& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    std::vector<std::uint8_t> bytes;
};

}  // namespace morvane::fuzz
