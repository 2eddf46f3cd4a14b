/*
 * Turns a DiskDefinitions reading into a flat byte record and back, and names the cache file it is
 * kept in. Writer appends each value as eight little-endian bytes, and each text as its length
 * then its bytes. Reader walks the same order and, once any read fails, stays failed, so callers
 * check ok() once after a run of reads. EncodeKeptDefinitions writes a header (magic, path,
 * program, text length and hash, stamp) and then every format and problem. DecodeKeptDefinitions
 * checks that header against the DefinitionsRead given before it decodes any format, so
 * WriteFormat and ReadFormat must keep the same field order.
 */
#include "core/formats/kept_definitions.h"

#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace morvane {

namespace {

// Changed whenever the layout below changes.
constexpr std::array<std::uint8_t, 8> kMagic = {'M', 'V', 'D', 'E', 'F', 'S', 0, 2};
// Bit k of the stored flavour mask stands for kFlavours[k], so reordering or inserting here
// changes the layout; Cpm3 with Zsys is stored as 2 + 16 = 18.
constexpr OsFlavour kFlavours[] = {OsFlavour::Cpm22, OsFlavour::Cpm3, OsFlavour::Isx, OsFlavour::P2dos,
                                   OsFlavour::Zsys};

class Writer {
public:
    void Raw(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    // The cast to unsigned lets a negative value round-trip through two's complement; the low byte
    // goes first.
    void Number(std::int64_t n) {
        const auto u = static_cast<std::uint64_t>(n);
        for (int k = 0; k < 8; ++k) out_.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
    }
    void Text(std::string_view text) {
        Number(static_cast<std::int64_t>(text.size()));
        out_.insert(out_.end(), text.begin(), text.end());
    }
    // Always two numbers, a flag of 0 or 1 then the value (0 when absent), so Reader::Maybe can
    // check the flag.
    void Maybe(const std::optional<int>& n) {
        Number(n ? 1 : 0);
        Number(n.value_or(0));
    }
    Bytes Take() { return std::move(out_); }

private:
    Bytes out_;
};

// Reads what Writer wrote; any read past the end, or a value out of its range, fails the whole reading.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    std::size_t Left() const { return bytes_.size() - at_; }

    bool Raw(std::span<const std::uint8_t> expected) {
        if (!ok_ || Left() < expected.size() || std::memcmp(bytes_.data() + at_, expected.data(), expected.size()) != 0)
            return ok_ = false;
        at_ += expected.size();
        return true;
    }
    // Once ok_ is false every read returns 0 without moving. The bytes are little-endian on every
    // host: a big-endian one assembles them from the last byte down.
    std::int64_t Number() {
        if (!ok_ || Left() < 8) {
            ok_ = false;
            return 0;
        }
        std::uint64_t u = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&u, bytes_.data() + at_, 8);
        } else {
            for (int k = 7; k >= 0; --k) u = u << 8 | bytes_[at_ + static_cast<std::size_t>(k)];
        }
        at_ += 8;
        return static_cast<std::int64_t>(u);
    }
    int Int() {
        const std::int64_t n = Number();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) ok_ = false;
        return ok_ ? static_cast<int>(n) : 0;
    }
    // A count of things each taking at least `eachBytes`: never more than the bytes left could hold.
    std::size_t Count(std::size_t eachBytes) {
        // The count is bounded before any caller resizes: with 100 bytes left and eachBytes 8, at
        // most 12 pass, so a damaged count cannot cause a huge allocation.
        const std::int64_t n = Number();
        if (!ok_ || n < 0 || static_cast<std::uint64_t>(n) > Left() / eachBytes) {
            ok_ = false;
            return 0;
        }
        return static_cast<std::size_t>(n);
    }
    // A view of the bytes read, valid as long as they are.
    std::string_view View() {
        // The length prefix is checked against the bytes left, at one byte per character.
        const std::size_t size = Count(1);
        if (!ok_) return {};
        const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return text;
    }
    std::string Text() { return std::string(View()); }
    // Both numbers are read before the flag is checked, so the position stays in step with
    // Writer::Maybe; a flag other than 0 or 1 fails the reading.
    std::optional<int> Maybe() {
        const std::int64_t has = Number();
        const int n = Int();
        if (has != 0 && has != 1) ok_ = false;
        return has == 1 ? std::optional<int>(n) : std::nullopt;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};


void WriteFormat(Writer& w, const DiskFormat& f) {
    w.Text(f.name);
    w.Text(f.description);
    w.Text(f.source.file);
    w.Number(f.source.line);
    w.Number(f.sectorBytes);
    w.Number(f.sectorsPerTrack);
    w.Number(f.tracks);
    w.Number(f.skew.step);
    w.Number(static_cast<std::int64_t>(f.skew.table.size()));
    for (const int s : f.skew.table) w.Number(s);
    w.Number(f.bootTracks);
    w.Maybe(f.bootSectors);
    w.Number(f.offsetBytes);
    w.Number(f.blockBytes);
    w.Number(f.directoryEntries);
    w.Maybe(f.directoryBlocks);
    w.Maybe(f.checkSize);
    w.Maybe(f.logicalExtents);
    std::int64_t flavours = 0;
    for (std::size_t k = 0; k < std::size(kFlavours); ++k)
        if (f.os.Has(kFlavours[k])) flavours |= std::int64_t{1} << k;
    w.Number(flavours);
    w.Text(f.libdskFormat);
}

DiskFormat ReadFormat(Reader& r) {
    DiskFormat f;
    f.name = r.Text();
    f.description = r.Text();
    f.source.file = r.Text();
    f.source.line = r.Int();
    f.sectorBytes = r.Int();
    f.sectorsPerTrack = r.Int();
    f.tracks = r.Int();
    f.skew.step = r.Int();
    // Count(8) because each skew entry is one eight-byte number.
    f.skew.table.resize(r.Count(8));
    for (int& s : f.skew.table) s = r.Int();
    f.bootTracks = r.Int();
    f.bootSectors = r.Maybe();
    f.offsetBytes = r.Number();
    f.blockBytes = r.Int();
    f.directoryEntries = r.Int();
    f.directoryBlocks = r.Maybe();
    f.checkSize = r.Maybe();
    f.logicalExtents = r.Maybe();
    const std::int64_t flavours = r.Number();
    // Bits above the listed flavours are ignored.
    for (std::size_t k = 0; k < std::size(kFlavours); ++k)
        if (flavours & (std::int64_t{1} << k)) f.os.Add(kFlavours[k]);
    f.libdskFormat = r.Text();
    return f;
}

// FNV-1a: tells one text of a file from another (not made against a chosen collision; the file is the
// user's or the system's own).
std::uint64_t TextHash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ull;
    return hash;
}

// Sixteen lower-case digits, most significant first and zero-padded: 0x1f gives fourteen zeros
// then 1f.
std::string Hex64(std::uint64_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int k = 15; k >= 0; --k, n >>= 4) hex[static_cast<std::size_t>(k)] = kDigits[n & 0xF];
    return hex;
}

}  // namespace

// The stamp's five numbers are written even without a stamp (all zero then), so the header has one
// layout and the flag before them tells the cases apart.
Bytes EncodeKeptDefinitions(const DiskDefinitions& definitions, const DefinitionsRead& from) {
    Writer w;
    w.Raw(kMagic);
    w.Text(from.path);
    w.Text(from.program);
    // An absent text is kept as the length and hash of an empty text.
    const std::string_view text = from.text.value_or(std::string_view());
    w.Number(static_cast<std::int64_t>(text.size()));
    w.Number(static_cast<std::int64_t>(TextHash(text)));
    w.Number(from.stamp ? 1 : 0);
    const FileStamp stamp = from.stamp.value_or(FileStamp{});
    w.Number(static_cast<std::int64_t>(stamp.identity.device));
    w.Number(static_cast<std::int64_t>(stamp.identity.inode));
    w.Number(static_cast<std::int64_t>(stamp.length));
    w.Number(stamp.modifiedAt);
    w.Number(stamp.changedAt);
    w.Number(static_cast<std::int64_t>(definitions.formats.size()));
    for (const DiskFormat& f : definitions.formats) WriteFormat(w, f);
    w.Number(static_cast<std::int64_t>(definitions.problems.size()));
    for (const FormatProblem& p : definitions.problems) {
        w.Text(p.file);
        w.Number(p.line);
        w.Text(p.text);
    }
    return w.Take();
}

std::optional<DiskDefinitions> DecodeKeptDefinitions(std::span<const std::uint8_t> bytes, const DefinitionsRead& from) {
    Reader r(bytes);
    if (!r.Raw(kMagic)) return std::nullopt;
    // Path and program are compared as views into the bytes before anything else is decoded; a
    // failed view is empty, so ok() is checked as well.
    if (r.View() != from.path || r.View() != from.program || !r.ok()) return std::nullopt;
    const std::int64_t textLength = r.Number();
    const auto textHash = static_cast<std::uint64_t>(r.Number());
    const std::int64_t hasStamp = r.Number();
    FileStamp stamp;
    stamp.identity.device = static_cast<std::uint64_t>(r.Number());
    stamp.identity.inode = static_cast<std::uint64_t>(r.Number());
    stamp.length = static_cast<std::uint64_t>(r.Number());
    stamp.modifiedAt = r.Number();
    stamp.changedAt = r.Number();
    if (!r.ok()) return std::nullopt;
    // With the text at hand only its length and hash decide; without it the kept stamp must be
    // present and equal the file's in every field.
    if (from.text) {
        if (textLength != static_cast<std::int64_t>(from.text->size()) || textHash != TextHash(*from.text))
            return std::nullopt;
    } else if (hasStamp != 1 || !from.stamp || stamp != *from.stamp) {
        return std::nullopt;
    }
    DiskDefinitions definitions;
    // A format takes at least 23 numbers of 8 bytes, a problem 3.
    definitions.formats.resize(r.Count(23 * 8));
    for (DiskFormat& f : definitions.formats) {
        f = ReadFormat(r);
        // One format failing the reader's checks rejects the whole kept reading, so the file is
        // read again.
        if (!r.ok() || !IsUsableFormat(f)) return std::nullopt;
    }
    definitions.problems.resize(r.Count(3 * 8));
    for (FormatProblem& p : definitions.problems) {
        p.file = r.Text();
        p.line = r.Int();
        p.text = r.Text();
    }
    // Trailing bytes count as damage too.
    if (!r.ok() || !r.AtEnd()) return std::nullopt;
    return definitions;
}

std::string KeptDefinitionsPath(const std::string& path, const Environment& env) {
    // An empty path means nothing is kept: ReadDefinitionsFile then reads the file itself and
    // writes no kept reading.
    if (env.ProgramStamp().empty()) return {};
    fs::path folder = env.Variable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is to be ignored: it would move with the current folder.
    if (folder.empty() || !folder.is_absolute()) {
        const fs::path home = env.Variable("HOME");
        if (home.empty() || !home.is_absolute()) return {};
        folder = home / ".cache";
    }
    // A name per definitions file; the path inside tells a clash apart.
    return (folder / "morvane" / ("diskdefs-" + Hex64(TextHash(path)))).string();
}

}  // namespace morvane
