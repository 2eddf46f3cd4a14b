#include "core/formats/diskdefs.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/text/number_text.h"

namespace morvane {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::int64_t kLargestNumber = INT32_MAX;
constexpr std::int64_t kLargestOffset = std::int64_t{1} << 52;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view CutComment(std::string_view line) {
    const std::size_t at = line.find_first_of("#;");
    return at == std::string_view::npos ? line : line.substr(0, at);
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(kBlanks, at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string_view FirstWordOf(std::string_view text) {
    const std::vector<std::string_view> words = Words(text);
    return words.empty() ? std::string_view{} : words[0];
}

// The rest of the line after its first word and the one blank that ends it: the value of diskdef,
// os and skewtab, blanks and all.
std::string_view RestAfterFirstWord(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return {};
    const std::size_t end = text.find_first_of(kBlanks, start);
    return end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

struct NumberRead {
    std::optional<std::int64_t> value;  // none: no digits, or more than kLargestNumber
    std::size_t used = 0;               // characters read
};

// A number as strtol reads it from the start of the text (leading blanks, a sign, digits); base 0
// takes 0x for hexadecimal and a leading 0 for octal.
NumberRead ReadNumber(std::string_view text, int base) {
    std::size_t at = 0;
    while (at < text.size() &&
           (IsBlank(text[at]) || text[at] == '\n' || text[at] == '\r' || text[at] == '\v' || text[at] == '\f'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (base == 0) {
        if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
            DigitValue(text[at + 2]) < 16) {
            base = 16;
            at += 2;
        } else {
            base = at < text.size() && text[at] == '0' ? 8 : 10;
        }
    }
    NumberRead read;
    std::int64_t value = 0;
    bool tooLarge = false;
    const std::size_t digitsStart = at;
    while (at < text.size() && DigitValue(text[at]) < base) {
        value = value * base + DigitValue(text[at++]);
        if (value > kLargestNumber) {
            tooLarge = true;
            value = kLargestNumber;
        }
    }
    if (at == digitsStart) return read;
    read.used = at;
    if (!tooLarge) read.value = negative ? -value : value;
    return read;
}

// A whole word as a number, or none.
std::optional<std::int64_t> WholeNumber(std::string_view word, int base) {
    const NumberRead read = ReadNumber(word, base);
    if (read.used != word.size()) return std::nullopt;
    return read.value;
}

// Built by appending: GCC 12 at -O3 takes "..." + string for overlapping copies (-Wrestrict).
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted.append(text);
    quoted += '"';
    return quoted;
}

std::string Grouped(std::int64_t n) { return FormatGrouped(n, ","); }

bool PowerOfTwoWithin(std::int64_t n, std::int64_t low, std::int64_t high) {
    return n >= low && n <= high && (n & (n - 1)) == 0;
}

std::optional<OsFlavour> OsFlavourNamed(std::string_view value) {
    if (value == "2.2") return OsFlavour::Cpm22;
    if (value == "3") return OsFlavour::Cpm3;
    if (value == "isx") return OsFlavour::Isx;
    if (value == "p2dos") return OsFlavour::P2dos;
    if (value == "zsys") return OsFlavour::Zsys;
    return std::nullopt;
}

// skewtab's value: decimal numbers, each perhaps after blanks, split by commas; one comma may end it.
std::optional<std::vector<int>> SkewTable(std::string_view value) {
    std::vector<int> table;
    std::size_t at = 0;
    while (true) {
        const NumberRead read = ReadNumber(value.substr(at), 10);
        if (!read.value) return std::nullopt;
        table.push_back(static_cast<int>(*read.value));
        at += read.used;
        if (at == value.size()) return table;
        if (value[at] != ',') return std::nullopt;
        if (++at == value.size()) return table;
    }
}

// One definition between its diskdef line and its end.
struct Draft {
    DiskFormat format;
    int problems = 0;
    std::map<std::string, int, std::less<>> lineOf;  // the last line of each keyword given
    // The keywords every definition gives, as read; checked once the definition ends.
    std::optional<std::int64_t> sectorBytes, sectorsPerTrack, tracks, blockBytes, directoryEntries, bootTracks;

    std::optional<std::int64_t>* RequiredField(std::string_view keyword) {
        if (keyword == "seclen") return &sectorBytes;
        if (keyword == "tracks") return &tracks;
        if (keyword == "sectrk") return &sectorsPerTrack;
        if (keyword == "blocksize") return &blockBytes;
        if (keyword == "maxdir") return &directoryEntries;
        if (keyword == "boottrk") return &bootTracks;
        return nullptr;
    }
};

class DefinitionsReader {
public:
    explicit DefinitionsReader(const std::string& file) : file_(file) {}

    void Line(int number, std::string_view raw) {
        const std::string_view text = CutComment(raw);
        const std::vector<std::string_view> words = Words(text);
        if (!draft_) {
            Outside(number, raw, text, words);
            return;
        }
        if (words.empty()) return;
        if (words[0] == "end" && words.size() == 1) {
            End();
            return;
        }
        Keyword(number, text, words);
    }

    DiskDefinitions Finish() {
        if (draft_) {
            Problem(draft_->format.source.line, "no end before the file ends; " + NotUsed());
            draft_.reset();
        }
        return std::move(read_);
    }

private:
    void Outside(int number, std::string_view raw, std::string_view text, const std::vector<std::string_view>& words) {
        if (words.empty()) {
            // A comment line just above a diskdef line describes it; a blank line breaks the link.
            const std::size_t start = raw.find_first_not_of(kBlanks);
            if (start == std::string_view::npos) {
                comments_.clear();
            } else {
                const std::size_t textStart = raw.find_first_not_of("#; \t", start);
                if (textStart != std::string_view::npos) {
                    std::string_view comment = raw.substr(textStart);
                    comment = comment.substr(0, comment.find_last_not_of(kBlanks) + 1);
                    comments_.emplace_back(comment);
                }
            }
            return;
        }
        if (words[0] != "diskdef") {
            Problem(number, Quoted(words[0]) + " outside any definition; ignored");
            comments_.clear();
            return;
        }
        draft_.emplace();
        DiskFormat& format = draft_->format;
        format.name = std::string(RestAfterFirstWord(text));
        format.source = {file_, number};
        if (!comments_.empty()) format.description = comments_.front();
        comments_.clear();
        const std::vector<std::string_view> nameWords = Words(format.name);
        if (nameWords.empty()) {
            Problem(number, "diskdef without a name; the definition is not used");
        } else if (format.name.find_first_of(kBlanks) != std::string::npos) {
            Problem(number, "blanks or more text around the name " + Quoted(nameWords[0]) +
                                " on its diskdef line (a comment counts); the definition is not used");
        } else if (const auto seen = firstLineOf_.find(format.name); seen != firstLineOf_.end()) {
            Problem(number, Quoted(format.name) + " is defined before, at line " + std::to_string(seen->second) +
                                ", and the first definition counts; this one is not used");
        } else {
            firstLineOf_.emplace(format.name, number);
        }
    }

    void Keyword(int number, std::string_view text, const std::vector<std::string_view>& words) {
        const std::string_view keyword = words[0];
        if (keyword == "diskdef") {
            Problem(number, "diskdef " + Quoted(FirstWordOf(RestAfterFirstWord(text))) + " inside " +
                                Quoted(FirstWordOf(draft_->format.name)) +
                                ", which has no end before it; neither is used");
            return;
        }
        if (words.size() == 1) {
            Problem(number, Quoted(keyword) + " without a value; " + NotUsed());
            return;
        }
        Draft& d = *draft_;
        DiskFormat& format = d.format;
        std::optional<std::int64_t>* numberField = d.RequiredField(keyword);
        const bool known = numberField || keyword == "dirblks" || keyword == "bootsec" || keyword == "skew" ||
                           keyword == "logicalextents" || keyword == "cks" || keyword == "skewtab" || keyword == "os" ||
                           keyword == "offset" || keyword == "libdsk:format";
        if (!known) return;  // sides, datarate, FM, OS and every other unknown keyword
        d.lineOf[std::string(keyword)] = number;

        if (keyword == "os") {
            const std::string_view value = RestAfterFirstWord(text);
            if (const auto flavour = OsFlavourNamed(value)) {
                format.os.Add(*flavour);
            } else {
                Problem(number, "os " + Quoted(value) + " is not 2.2, 3, isx, p2dos or zsys; " + NotUsed());
            }
            return;
        }
        if (keyword == "skewtab") {
            const std::string_view value = RestAfterFirstWord(text);
            if (auto table = SkewTable(value); table && !table->empty()) {
                format.skew.table = std::move(*table);
            } else {
                Problem(number,
                        "skewtab " + Quoted(value) + " is not a list of sector numbers split by commas; " + NotUsed());
            }
            return;
        }
        if (words.size() > 2) {
            Problem(number, "more than one value after " + std::string(keyword) + "; " + NotUsed());
            return;
        }
        const std::string_view value = words[1];
        if (keyword == "libdsk:format") {
            format.libdskFormat = std::string(value);
            return;
        }
        if (keyword == "offset") {
            Offset(number, value);
            return;
        }
        const std::optional<std::int64_t> n = WholeNumber(value, 0);
        if (!n) {
            Problem(number, std::string(keyword) + " " + Quoted(value) + " is not a whole number; " + NotUsed());
            return;
        }
        const int small = static_cast<int>(*n);
        if (numberField) {
            *numberField = *n;
        } else if (keyword == "dirblks") {
            // 0 asks for the blocks maxdir fills, as if dirblks were not given.
            format.directoryBlocks = small > 0 ? std::optional<int>(small) : std::nullopt;
            if (small < 0) Problem(number, "dirblks " + std::to_string(small) + " is negative; " + NotUsed());
        } else if (keyword == "bootsec") {
            // A negative count means none is stated: the boot area is boottrk's.
            format.bootSectors = small >= 0 ? std::optional<int>(small) : std::nullopt;
        } else if (keyword == "skew") {
            format.skew.step = small;
            if (small < 0) Problem(number, "skew " + std::to_string(small) + " is negative; " + NotUsed());
        } else if (keyword == "logicalextents") {
            format.logicalExtents = small;
        } else if (keyword == "cks") {
            format.checkSize = small;
        }
    }

    void Offset(int number, std::string_view value) {
        const NumberRead read = ReadNumber(value, 10);
        if (!read.value) {
            Problem(number, "offset " + Quoted(value) + " is not a number of bytes, K, M, T or S; " + NotUsed());
            return;
        }
        if (*read.value < 0) {
            Problem(number, "offset " + Quoted(value) + " is negative; " + NotUsed());
            return;
        }
        Draft& d = *draft_;
        std::int64_t unit = 1;
        if (read.used < value.size()) {
            const char u = value[read.used];
            if (u == 'K' || u == 'k') {
                unit = 1024;
            } else if (u == 'M' || u == 'm') {
                unit = 1024 * 1024;
            } else if (u == 'T' || u == 't' || u == 'S' || u == 's') {
                // Tracks and sectors are those the definition has given by this line.
                if (!d.sectorBytes || !d.sectorsPerTrack || !d.tracks) {
                    Problem(number, "offset " + Quoted(value) +
                                        " in tracks or sectors before seclen, sectrk and tracks; " + NotUsed());
                    return;
                }
                const std::int64_t sector = std::max<std::int64_t>(*d.sectorBytes, 0);
                unit = (u == 'S' || u == 's') ? sector : sector * std::max<std::int64_t>(*d.sectorsPerTrack, 0);
            } else {
                Problem(number, "offset " + Quoted(value) + " has a unit other than K, M, T or S; " + NotUsed());
                return;
            }
        }
        if (unit != 0 && *read.value > kLargestOffset / unit) {
            Problem(number, "offset " + Quoted(value) + " is too large; " + NotUsed());
            return;
        }
        d.format.offsetBytes = *read.value * unit;
    }

    void End() {
        Draft& d = *draft_;
        if (d.problems == 0) Check(d);
        if (d.problems == 0) read_.formats.push_back(std::move(d.format));
        draft_.reset();
    }

    // The checks of the whole definition, once its lines are read; the first that fails is reported.
    void Check(Draft& d) {
        DiskFormat& f = d.format;
        const auto at = [&](std::string_view keyword) {
            const auto it = d.lineOf.find(keyword);
            return it == d.lineOf.end() ? f.source.line : it->second;
        };
        std::string missing;
        const std::pair<const char*, const std::optional<std::int64_t>*> required[] = {
            {"seclen", &d.sectorBytes},   {"tracks", &d.tracks},           {"sectrk", &d.sectorsPerTrack},
            {"blocksize", &d.blockBytes}, {"maxdir", &d.directoryEntries}, {"boottrk", &d.bootTracks}};
        for (const auto& [keyword, field] : required)
            if (!*field) missing += std::string(missing.empty() ? "" : ", ") + keyword;
        if (!missing.empty()) return Problem(f.source.line, "no " + missing + "; " + NotUsed());

        if (!PowerOfTwoWithin(*d.sectorBytes, kSmallestSectorBytes, kLargestSectorBytes))
            return Problem(at("seclen"), "seclen " + Grouped(*d.sectorBytes) + " is not a power of two from " +
                                             Grouped(kSmallestSectorBytes) + " to " + Grouped(kLargestSectorBytes) +
                                             "; " + NotUsed());
        if (*d.sectorsPerTrack < 1 || *d.sectorsPerTrack * *d.sectorBytes / 128 > kMostRecordsPerTrack)
            return Problem(at("sectrk"), "sectrk " + Grouped(*d.sectorsPerTrack) + " is not from 1 to " +
                                             Grouped(kMostRecordsPerTrack * 128 / *d.sectorBytes) + " sectors of " +
                                             Grouped(*d.sectorBytes) + " bytes; " + NotUsed());
        if (*d.tracks < 1)
            return Problem(at("tracks"), "tracks " + Grouped(*d.tracks) + " is not 1 or more; " + NotUsed());
        if (!PowerOfTwoWithin(*d.blockBytes, kSmallestBlockBytes, kLargestBlockBytes))
            return Problem(at("blocksize"), "blocksize " + Grouped(*d.blockBytes) + " is not 1,024, 2,048, 4,096, " +
                                                "8,192 or 16,384; " + NotUsed());
        if (*d.directoryEntries < 1)
            return Problem(at("maxdir"), "maxdir " + Grouped(*d.directoryEntries) + " is not 1 or more; " + NotUsed());
        if (*d.bootTracks < 0)
            return Problem(at("boottrk"), "boottrk " + Grouped(*d.bootTracks) + " is negative; " + NotUsed());
        f.sectorBytes = static_cast<int>(*d.sectorBytes);
        f.sectorsPerTrack = static_cast<int>(*d.sectorsPerTrack);
        f.tracks = static_cast<int>(*d.tracks);
        f.blockBytes = static_cast<int>(*d.blockBytes);
        f.directoryEntries = static_cast<int>(*d.directoryEntries);
        f.bootTracks = static_cast<int>(*d.bootTracks);

        if (f.offsetBytes % f.sectorBytes != 0)
            return Problem(at("offset"), "offset " + Grouped(f.offsetBytes) + " bytes is not a whole number of " +
                                             Grouped(f.sectorBytes) + "-byte sectors; " + NotUsed());
        if (f.skew.IsTable()) {
            std::vector<bool> seen(static_cast<std::size_t>(f.sectorsPerTrack), false);
            bool each = static_cast<int>(f.skew.table.size()) == f.sectorsPerTrack;
            for (const int s : f.skew.table) {
                each = each && s >= 0 && s < f.sectorsPerTrack && !seen[static_cast<std::size_t>(s)];
                if (each) seen[static_cast<std::size_t>(s)] = true;
            }
            if (!each)
                return Problem(at("skewtab"), "skewtab does not list each sector 0 to " +
                                                  std::to_string(f.sectorsPerTrack - 1) + " once; " + NotUsed());
        }
        const std::int64_t blocks = BlockCount(f);
        const int needed = static_cast<int>((std::int64_t{f.directoryEntries} * 32 + f.blockBytes - 1) / f.blockBytes);
        if (f.directoryBlocks && *f.directoryBlocks < needed)
            return Problem(at("dirblks"), "dirblks " + std::to_string(*f.directoryBlocks) + " holds fewer than " +
                                              Grouped(f.directoryEntries) + " entries; " + NotUsed());
        const int dirBlocks = DirectoryBlockCount(f);
        if (dirBlocks > kMostDirectoryBlocks)
            return Problem(
                at(f.directoryBlocks ? "dirblks" : "maxdir"),
                "the directory takes " + Grouped(dirBlocks) + " blocks, more than AL0 and AL1 hold (16); " + NotUsed());
        if (blocks <= dirBlocks)
            return Problem(f.source.line, "no room for blocks after the boot area and the directory; " + NotUsed());
        if (blocks > kMostBlocks)
            return Problem(f.source.line, Grouped(blocks) + " blocks, more than CP/M addresses (65,536); " + NotUsed());
        if (f.blockBytes == 1024 && blocks > 256)
            return Problem(at("blocksize"), "1,024-byte blocks with more than 256 blocks (" + Grouped(blocks) +
                                                "): no extent mask fits; " + NotUsed());
        const int logicalPerEntry = f.blockBytes / 1024 * (blocks > 256 ? 8 : 16) / 16;
        if (f.logicalExtents && (!PowerOfTwoWithin(*f.logicalExtents, 1, logicalPerEntry)))
            return Problem(at("logicalextents"), "logicalextents " + std::to_string(*f.logicalExtents) +
                                                     " is not a power of two up to " + std::to_string(logicalPerEntry) +
                                                     ", the 16 KB extents an entry holds; " + NotUsed());
        if (f.checkSize && (*f.checkSize < 0 || *f.checkSize > 0xFFFF))
            return Problem(at("cks"), "cks " + std::to_string(*f.checkSize) + " is not from 0 to 65,535; " + NotUsed());
    }

    std::string NotUsed() const {
        return draft_ ? Quoted(draft_->format.name) + " is not used" : std::string("not used");
    }

    void Problem(int line, std::string text) {
        if (draft_) ++draft_->problems;
        read_.problems.push_back({file_, line, std::move(text)});
    }

    const std::string& file_;
    DiskDefinitions read_;
    std::optional<Draft> draft_;
    std::vector<std::string> comments_;
    std::map<std::string, int, std::less<>> firstLineOf_;
};

}  // namespace

DiskDefinitions ReadDiskDefinitions(std::string_view text, const std::string& file) {
    DefinitionsReader reader(file);
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        reader.Line(++number, line);
        start = end + 1;
    }
    return reader.Finish();
}

DiskDefinitions MergeDiskDefinitions(const std::vector<DiskDefinitions>& filesInOrder) {
    DiskDefinitions merged;
    std::set<std::string, std::less<>> names;
    for (const DiskDefinitions& file : filesInOrder) {
        for (const DiskFormat& format : file.formats)
            if (names.insert(format.name).second) merged.formats.push_back(format);
        merged.problems.insert(merged.problems.end(), file.problems.begin(), file.problems.end());
    }
    return merged;
}

}  // namespace morvane
