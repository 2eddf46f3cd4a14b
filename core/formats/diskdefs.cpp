/*
 * Reads a diskdefs text into the formats it defines and the problems found, each problem with its
 * file and line. ReadDiskDefinitions splits the text into lines and feeds them in order to a
 * DefinitionsReader. The reader collects each definition's values in a Draft between its diskdef
 * line and its end, and then checks the whole definition with FaultOf. A definition with any
 * problem is dropped. Names, descriptions and words are views into the text, so the text must
 * outlive the reading. MergeDiskDefinitions joins several files' results and keeps the first
 * format of each name.
 */
#include "core/formats/diskdefs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/text/number_text.h"

namespace morvane {

namespace {

// Every number read is capped here, so the required values, kept as 64-bit while reading, also fit
// an int.
constexpr std::int64_t kLargestNumber = INT32_MAX;
// Offsets may reach 2^52 bytes; the unit multiplication is tested against this bound before it is
// done.
constexpr std::int64_t kLargestOffset = std::int64_t{1} << 52;

// The reader looks at each character of a file a few times at most and allocates only for what it
// keeps: the system's file is read at every start of the command line.

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

std::size_t SkipWord(std::string_view text, std::size_t at) {
    while (at < text.size() && !IsBlank(text[at])) ++at;
    return at;
}

// The first two words of a text split at blanks, and how many words it has (3 stands for 3 or more).
struct Words {
    std::string_view first, second;
    int count = 0;
};

Words WordsOf(std::string_view text) {
    Words words;
    // Reading stops after a third word: only the first two are kept, and the count tells 0, 1, 2
    // or more.
    for (std::size_t at = SkipBlanks(text, 0); at < text.size() && words.count < 3; at = SkipBlanks(text, at)) {
        const std::size_t end = SkipWord(text, at);
        if (words.count < 2) (words.count == 0 ? words.first : words.second) = text.substr(at, end - at);
        ++words.count;
        at = end;
    }
    return words;
}

// A line up to its comment ("#" or ";" anywhere), and its words, found in one pass.
struct LineText {
    std::string_view text;
    Words words;
};

enum class CharKind : std::uint8_t { Other, Blank, Comment };

// A lookup table classes each character with a single read; every byte not set here stays Other.
constexpr std::array<CharKind, 256> kCharKinds = [] {
    std::array<CharKind, 256> kinds{};
    kinds[' '] = kinds['\t'] = CharKind::Blank;
    kinds['#'] = kinds[';'] = CharKind::Comment;
    return kinds;
}();

// A comment sign ends both the words and the text, even inside a word: "ibm#x" yields the word
// "ibm" and the text "ibm".
LineText ReadLineText(std::string_view raw) {
    LineText line;
    Words& words = line.words;
    std::size_t at = 0, wordStart = 0;
    bool inWord = false;
    const auto endWord = [&] {
        if (words.count < 2) (words.count == 0 ? words.first : words.second) = raw.substr(wordStart, at - wordStart);
        // The count stops at 3, which stands for 3 or more, as in WordsOf.
        if (words.count < 3) ++words.count;
        inWord = false;
    };
    for (; at < raw.size(); ++at) {
        const CharKind kind = kCharKinds[static_cast<unsigned char>(raw[at])];
        if (kind == CharKind::Other) {
            if (!inWord) {
                wordStart = at;
                inWord = true;
            }
        } else {
            if (inWord) endWord();
            if (kind == CharKind::Comment) break;
        }
    }
    if (inWord) endWord();
    // at stops on the comment sign, so the text leaves out the sign and everything after it.
    line.text = raw.substr(0, at);
    return line;
}

// The rest of the line after its first word and the one blank that ends it: the value of diskdef,
// os and skewtab, blanks and all.
std::string_view RestAfterFirstWord(std::string_view text) {
    const std::size_t start = SkipBlanks(text, 0);
    if (start == text.size()) return {};
    const std::size_t end = SkipWord(text, start);
    // Exactly one blank is skipped: "diskdef  ibm" gives " ibm", and the diskdef check then finds
    // a blank around the name.
    return end == text.size() ? std::string_view{} : text.substr(end + 1);
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 is larger than any base, so anything other than a letter or a digit ends the digits.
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
        // 0x counts as hexadecimal only when a hex digit follows it; "0x" alone reads as the octal
        // number 0, with one character used.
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
        // Clamping keeps the sum from overflowing; the remaining digits are still consumed, so
        // used covers them, but the value stays empty.
        if (value > kLargestNumber) {
            tooLarge = true;
            value = kLargestNumber;
        }
    }
    // With no digits, used stays 0 even when blanks or a sign were read, so callers see nothing
    // consumed.
    if (at == digitsStart) return read;
    read.used = at;
    if (!tooLarge) read.value = negative ? -value : value;
    return read;
}

// A whole word as a number, or none.
std::optional<std::int64_t> WholeNumber(std::string_view word, int base) {
    // Most values are plain decimals: up to 9 digits, the first not 0, stay below kLargestNumber.
    if (base == 0 && !word.empty() && word.size() <= 9 && word[0] >= '1' && word[0] <= '9') {
        std::int64_t value = 0;
        std::size_t at = 0;
        // A non-digit stops this loop early, and the word then falls through to the full reading
        // below.
        for (; at < word.size() && word[at] >= '0' && word[at] <= '9'; ++at) value = value * 10 + (word[at] - '0');
        if (at == word.size()) return value;
    }
    const NumberRead read = ReadNumber(word, base);
    // Any trailing character means the word is not a number: "12k" gives none, "0x1A" gives 26 and
    // "010" gives 8.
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
    // n & (n - 1) clears the lowest set bit and so leaves 0 only for a power of two; a low bound
    // of 1 or more rules out 0.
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
        // Base 10 still allows blanks and a sign before each number; FaultOf refuses a negative
        // entry later.
        const NumberRead read = ReadNumber(value.substr(at), 10);
        if (!read.value) return std::nullopt;
        table.push_back(static_cast<int>(*read.value));
        at += read.used;
        if (at == value.size()) return table;
        if (value[at] != ',') return std::nullopt;
        // A comma at the very end ends the table; "0,2,,4" fails because the empty item has no
        // digits.
        if (++at == value.size()) return table;
    }
}

// The keywords the syntax knows; every other word is ignored.
enum class Keyword {
    // The order must match kKeywords: KeywordNamed turns an index into a Keyword, and
    // Draft::lineOf is indexed by the Keyword.
    Seclen, Tracks, Sectrk, Blocksize, Maxdir, Boottrk,  // given by every definition
    Dirblks, Bootsec, Skew, Logicalextents, Cks, Skewtab, Os, Offset, LibdskFormat
};
constexpr std::string_view kKeywords[] = {"seclen", "tracks",  "sectrk",         "blocksize", "maxdir",
                                          "boottrk", "dirblks", "bootsec",        "skew",      "logicalextents",
                                          "cks",     "skewtab", "os",             "offset",    "libdsk:format"};
constexpr std::size_t kKeywordCount = std::size(kKeywords);

std::optional<Keyword> KeywordNamed(std::string_view word) {
    for (std::size_t k = 0; k < kKeywordCount; ++k)
        if (kKeywords[k] == word) return static_cast<Keyword>(k);
    return std::nullopt;
}

// One definition between its diskdef line and its end.
struct Draft {
    DiskFormat format;
    int problems = 0;
    std::array<int, kKeywordCount> lineOf{};  // the last line of each keyword given; 0 for none
    // The keywords every definition gives, as read; checked once the definition ends.
    std::optional<std::int64_t> sectorBytes, sectorsPerTrack, tracks, blockBytes, directoryEntries, bootTracks;

    // Gives the holder of a required keyword's number, or null for an optional keyword, which
    // KeywordLine stores in the format directly.
    std::optional<std::int64_t>* RequiredField(Keyword keyword) {
        switch (keyword) {
        case Keyword::Seclen: return &sectorBytes;
        case Keyword::Tracks: return &tracks;
        case Keyword::Sectrk: return &sectorsPerTrack;
        case Keyword::Blocksize: return &blockBytes;
        case Keyword::Maxdir: return &directoryEntries;
        case Keyword::Boottrk: return &bootTracks;
        default: return nullptr;
        }
    }
};

// What makes a definition's values unusable, and the keyword to blame (none: the definition as a whole).
struct FormatFault {
    std::optional<Keyword> keyword;
    std::string text;
};

// The checks run in order and the first failing one is returned. Later checks divide by
// sectorBytes and blockBytes and index by sectorsPerTrack, which they do only after the earlier
// checks on those values have passed.
std::optional<FormatFault> FaultOf(const DiskFormat& f) {
    const auto fault = [](std::optional<Keyword> keyword, std::string text) {
        return std::optional<FormatFault>(FormatFault{keyword, std::move(text)});
    };
    if (!PowerOfTwoWithin(f.sectorBytes, kSmallestSectorBytes, kLargestSectorBytes))
        return fault(Keyword::Seclen, "seclen " + Grouped(f.sectorBytes) + " is not a power of two from " +
                                          Grouped(kSmallestSectorBytes) + " to " + Grouped(kLargestSectorBytes));
    // The limit is on the track's size in 128-byte records, so the largest allowed sector count
    // shrinks as sectors grow.
    if (f.sectorsPerTrack < 1 || std::int64_t{f.sectorsPerTrack} * f.sectorBytes / 128 > kMostRecordsPerTrack)
        return fault(Keyword::Sectrk, "sectrk " + Grouped(f.sectorsPerTrack) + " is not from 1 to " +
                                          Grouped(kMostRecordsPerTrack * 128 / f.sectorBytes) + " sectors of " +
                                          Grouped(f.sectorBytes) + " bytes");
    if (f.tracks < 1) return fault(Keyword::Tracks, "tracks " + Grouped(f.tracks) + " is not 1 or more");
    if (!PowerOfTwoWithin(f.blockBytes, kSmallestBlockBytes, kLargestBlockBytes))
        return fault(Keyword::Blocksize,
                     "blocksize " + Grouped(f.blockBytes) + " is not 1,024, 2,048, 4,096, 8,192 or 16,384");
    if (f.directoryEntries < 1)
        return fault(Keyword::Maxdir, "maxdir " + Grouped(f.directoryEntries) + " is not 1 or more");
    if (f.bootTracks < 0) return fault(Keyword::Boottrk, "boottrk " + Grouped(f.bootTracks) + " is negative");
    if (f.offsetBytes < 0 || f.offsetBytes > kLargestOffset)
        return fault(Keyword::Offset, "offset " + Grouped(f.offsetBytes) + " bytes is not from 0 to " +
                                          Grouped(kLargestOffset));
    if (f.offsetBytes % f.sectorBytes != 0)
        return fault(Keyword::Offset, "offset " + Grouped(f.offsetBytes) + " bytes is not a whole number of " +
                                          Grouped(f.sectorBytes) + "-byte sectors");
    if (f.bootSectors && *f.bootSectors < 0)
        return fault(Keyword::Bootsec, "bootsec " + std::to_string(*f.bootSectors) + " is negative");
    if (f.skew.step < 0) return fault(Keyword::Skew, "skew " + std::to_string(f.skew.step) + " is negative");
    if (f.skew.IsTable()) {
        std::vector<bool> seen(static_cast<std::size_t>(f.sectorsPerTrack), false);
        // each turns false for a table of the wrong length, an entry out of range or a repeated
        // entry, and then stays false; the range test comes first, so seen is indexed only within
        // range.
        bool each = static_cast<int>(f.skew.table.size()) == f.sectorsPerTrack;
        for (const int s : f.skew.table) {
            each = each && s >= 0 && s < f.sectorsPerTrack && !seen[static_cast<std::size_t>(s)];
            if (each) seen[static_cast<std::size_t>(s)] = true;
        }
        if (!each)
            return fault(Keyword::Skewtab,
                         "skewtab does not list each sector 0 to " + std::to_string(f.sectorsPerTrack - 1) + " once");
    }
    const std::int64_t blocks = BlockCount(f);
    // The blocks that maxdir entries fill, rounded up; a stated dirblks may not be fewer.
    const int needed = static_cast<int>((std::int64_t{f.directoryEntries} * 32 + f.blockBytes - 1) / f.blockBytes);
    if (f.directoryBlocks && *f.directoryBlocks < needed)
        return fault(Keyword::Dirblks, "dirblks " + std::to_string(*f.directoryBlocks) + " holds fewer than " +
                                           Grouped(f.directoryEntries) + " entries");
    const int dirBlocks = DirectoryBlockCount(f);
    if (dirBlocks > kMostDirectoryBlocks)
        return fault(f.directoryBlocks ? Keyword::Dirblks : Keyword::Maxdir,
                     "the directory takes " + Grouped(dirBlocks) + " blocks, more than AL0 and AL1 hold (16)");
    if (blocks <= dirBlocks) return fault(std::nullopt, "no room for blocks after the boot area and the directory");
    if (blocks > kMostBlocks)
        return fault(std::nullopt, Grouped(blocks) + " blocks, more than CP/M addresses (65,536)");
    // With 1,024-byte blocks and wide pointers an entry spans only 8 KB, less than one 16 KB
    // extent, so DeriveDiskParameters would give EXM 1 x 8 / 16 - 1 = -1.
    if (f.blockBytes == 1024 && blocks > 256)
        return fault(Keyword::Blocksize,
                     "1,024-byte blocks with more than 256 blocks (" + Grouped(blocks) + "): no extent mask fits");
    // This matches DeriveDiskParameters: 4,096-byte blocks with more than 256 blocks give 4 x 8 /
    // 16 = 2, so logicalextents may be 1 or 2.
    const int logicalPerEntry = f.blockBytes / 1024 * (blocks > 256 ? 8 : 16) / 16;
    if (f.logicalExtents && (!PowerOfTwoWithin(*f.logicalExtents, 1, logicalPerEntry)))
        return fault(Keyword::Logicalextents, "logicalextents " + std::to_string(*f.logicalExtents) +
                                                  " is not a power of two up to " + std::to_string(logicalPerEntry) +
                                                  ", the 16 KB extents an entry holds");
    if (f.checkSize && (*f.checkSize < 0 || *f.checkSize > 0xFFFF))
        return fault(Keyword::Cks, "cks " + std::to_string(*f.checkSize) + " is not from 0 to 65,535");
    return std::nullopt;
}

class DefinitionsReader {
public:
    // file_ holds a reference, so the file name must outlive the reader and the problems it
    // records.
    explicit DefinitionsReader(const std::string& file) : file_(file) {}

    // `raw` stays valid until Finish: names are looked up by views of it.
    void Line(int number, std::string_view raw) {
        const LineText line = ReadLineText(raw);
        const std::string_view text = line.text;
        const Words& words = line.words;
        // Outside a definition, only comment lines, blank lines and diskdef lines have any
        // meaning.
        if (!draft_) {
            Outside(number, raw, text, words);
            return;
        }
        if (words.count == 0) return;
        // An "end" followed by more words does not end the definition: it goes on to KeywordLine
        // as an unknown word and is ignored.
        if (words.first == "end" && words.count == 1) {
            End();
            return;
        }
        KeywordLine(number, text, words);
    }

    DiskDefinitions Finish() {
        // A definition still open when the text ends is reported at its diskdef line and dropped;
        // reporting before the reset lets NotUsed name it.
        if (draft_) {
            Problem(draft_->format.source.line, "no end before the file ends; " + NotUsed());
            draft_.reset();
        }
        return std::move(read_);
    }

private:
    void Outside(int number, std::string_view raw, std::string_view text, const Words& words) {
        if (words.count == 0) {
            // A comment line just above a diskdef line describes it; a blank line breaks the link.
            const std::size_t start = SkipBlanks(raw, 0);
            // A line whose words were all cut away by a comment sign is a comment line; a line of
            // blanks only is a blank line.
            if (start == raw.size()) {
                comment_.reset();
            } else if (!comment_) {
                // Only the first comment line after a blank line or a definition is kept as the
                // description.
                std::size_t textStart = start;
                // Skips the blanks and comment signs that open the line; a line made only of signs
                // leaves no description.
                while (textStart < raw.size() &&
                       (IsBlank(raw[textStart]) || raw[textStart] == '#' || raw[textStart] == ';'))
                    ++textStart;
                if (textStart < raw.size()) {
                    // The trimming loop stays within the line, because a non-blank character lies
                    // at or after textStart.
                    std::size_t textEnd = raw.size();
                    while (IsBlank(raw[textEnd - 1])) --textEnd;
                    comment_ = raw.substr(textStart, textEnd - textStart);
                }
            }
            return;
        }
        // Any other word outside a definition is reported, but it counts against no definition.
        if (words.first != "diskdef") {
            Problem(number, Quoted(words.first) + " outside any definition; ignored");
            comment_.reset();
            return;
        }
        // The draft starts even when its name is refused, so its lines up to end are still
        // consumed; the problem then keeps it out of the formats.
        draft_.emplace();
        DiskFormat& format = draft_->format;
        // The name is cut at a comment sign: "diskdef ibm # pc" gives "ibm ", and the check below
        // refuses its trailing blank.
        const std::string_view name = RestAfterFirstWord(text);
        format.name = std::string(name);
        format.source = {file_, number};
        if (comment_) format.description = std::string(*comment_);
        comment_.reset();
        const Words nameWords = WordsOf(name);
        if (nameWords.count == 0) {
            Problem(number, "diskdef without a name; the definition is not used");
        } else if (nameWords.count > 1 || nameWords.first.size() != name.size()) {
            Problem(number, "blanks or more text around the name " + Quoted(nameWords.first) +
                                " on its diskdef line (a comment counts); the definition is not used");
        } else if (const auto seen = firstLineOf_.find(name); seen != firstLineOf_.end()) {
            Problem(number, Quoted(format.name) + " is defined before, at line " + std::to_string(seen->second) +
                                ", and the first definition counts; this one is not used");
        } else {
            // Only the first diskdef line of each name is recorded, keyed by a view into the text,
            // so a later repeat in the same file is refused.
            firstLineOf_.emplace(name, number);
        }
    }

    void KeywordLine(int number, std::string_view text, const Words& words) {
        // The inner diskdef is not started: its lines are read into the open draft, which this
        // problem already keeps out of the formats.
        if (words.first == "diskdef") {
            Problem(number, "diskdef " + Quoted(WordsOf(RestAfterFirstWord(text)).first) + " inside " +
                                Quoted(WordsOf(draft_->format.name).first) +
                                ", which has no end before it; neither is used");
            return;
        }
        // Any single word other than end is refused here, before the keyword is looked up, so even
        // an unknown word standing alone spoils the definition.
        if (words.count == 1) {
            Problem(number, Quoted(words.first) + " without a value; " + NotUsed());
            return;
        }
        const std::optional<Keyword> known = KeywordNamed(words.first);
        if (!known) return;  // sides, datarate, FM, OS and every other unknown keyword
        const Keyword keyword = *known;
        Draft& d = *draft_;
        DiskFormat& format = d.format;
        // The line is recorded before its value is checked, so a fault that FaultOf finds is
        // reported at the keyword's last line.
        d.lineOf[static_cast<std::size_t>(keyword)] = number;

        if (keyword == Keyword::Os) {
            const std::string_view value = RestAfterFirstWord(text);
            if (const auto flavour = OsFlavourNamed(value)) {
                // Each os line adds a flavour rather than replacing the earlier ones.
                format.os.Add(*flavour);
            } else {
                Problem(number, "os " + Quoted(value) + " is not 2.2, 3, isx, p2dos or zsys; " + NotUsed());
            }
            return;
        }
        if (keyword == Keyword::Skewtab) {
            const std::string_view value = RestAfterFirstWord(text);
            if (auto table = SkewTable(value); table && !table->empty()) {
                // A later skewtab replaces the earlier table.
                format.skew.table = std::move(*table);
            } else {
                Problem(number,
                        "skewtab " + Quoted(value) + " is not a list of sector numbers split by commas; " + NotUsed());
            }
            return;
        }
        if (words.count > 2) {
            Problem(number, "more than one value after " + std::string(words.first) + "; " + NotUsed());
            return;
        }
        const std::string_view value = words.second;
        if (keyword == Keyword::LibdskFormat) {
            format.libdskFormat = std::string(value);
            return;
        }
        if (keyword == Keyword::Offset) {
            Offset(number, value);
            return;
        }
        // Base 0 reads 0x as hexadecimal and a leading 0 as octal.
        const std::optional<std::int64_t> n = WholeNumber(value, 0);
        if (!n) {
            Problem(number, std::string(words.first) + " " + Quoted(value) + " is not a whole number; " + NotUsed());
            return;
        }
        // n lies between minus and plus INT32_MAX, so the narrowing keeps its value.
        const int small = static_cast<int>(*n);
        if (std::optional<std::int64_t>* numberField = d.RequiredField(keyword)) {
            *numberField = *n;
        } else if (keyword == Keyword::Dirblks) {
            // 0 asks for the blocks maxdir fills, as if dirblks were not given.
            format.directoryBlocks = small > 0 ? std::optional<int>(small) : std::nullopt;
            if (small < 0) Problem(number, "dirblks " + std::to_string(small) + " is negative; " + NotUsed());
        } else if (keyword == Keyword::Bootsec) {
            // A negative count means none is stated: the boot area is boottrk's.
            format.bootSectors = small >= 0 ? std::optional<int>(small) : std::nullopt;
        } else if (keyword == Keyword::Skew) {
            format.skew.step = small;
            if (small < 0) Problem(number, "skew " + std::to_string(small) + " is negative; " + NotUsed());
        } else if (keyword == Keyword::Logicalextents) {
            // logicalextents and cks are stored as given; FaultOf checks their ranges.
            format.logicalExtents = small;
        } else if (keyword == Keyword::Cks) {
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
        // Only the character right after the digits is read as the unit: "2K" gives 2,048 bytes.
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
                // T counts tracks as the definition has given them by this line: with seclen 512
                // and sectrk 9, "2T" is 2 x 4,608 = 9,216 bytes. The max keeps a negative value
                // read so far from making the unit negative.
                unit = (u == 'S' || u == 's') ? sector : sector * std::max<std::int64_t>(*d.sectorsPerTrack, 0);
            } else {
                Problem(number, "offset " + Quoted(value) + " has a unit other than K, M, T or S; " + NotUsed());
                return;
            }
        }
        // Dividing instead of multiplying keeps the test itself from overflowing; a unit of 0
        // leaves the offset at 0.
        if (unit != 0 && *read.value > kLargestOffset / unit) {
            Problem(number, "offset " + Quoted(value) + " is too large; " + NotUsed());
            return;
        }
        d.format.offsetBytes = *read.value * unit;
    }

    void End() {
        Draft& d = *draft_;
        // A definition that already has a problem on any line is not checked further, so
        // whole-definition faults are added only to definitions read cleanly.
        if (d.problems == 0) Check(d);
        if (d.problems == 0) read_.formats.push_back(std::move(d.format));
        draft_.reset();
    }

    // The checks of the whole definition, once its lines are read; the first that fails is reported.
    void Check(Draft& d) {
        DiskFormat& f = d.format;
        std::string missing;
        // All missing keywords are listed in one problem, such as "no seclen, maxdir".
        const std::pair<const char*, const std::optional<std::int64_t>*> required[] = {
            {"seclen", &d.sectorBytes},   {"tracks", &d.tracks},           {"sectrk", &d.sectorsPerTrack},
            {"blocksize", &d.blockBytes}, {"maxdir", &d.directoryEntries}, {"boottrk", &d.bootTracks}};
        for (const auto& [keyword, field] : required)
            if (!*field) missing += std::string(missing.empty() ? "" : ", ") + keyword;
        if (!missing.empty()) return Problem(f.source.line, "no " + missing + "; " + NotUsed());
        // The reader caps every number at INT32_MAX, so each fits its field.
        f.sectorBytes = static_cast<int>(*d.sectorBytes);
        f.sectorsPerTrack = static_cast<int>(*d.sectorsPerTrack);
        f.tracks = static_cast<int>(*d.tracks);
        f.blockBytes = static_cast<int>(*d.blockBytes);
        f.directoryEntries = static_cast<int>(*d.directoryEntries);
        f.bootTracks = static_cast<int>(*d.bootTracks);
        if (const std::optional<FormatFault> fault = FaultOf(f)) {
            // A fault with no keyword, or whose keyword was never given, is reported at the
            // diskdef line.
            const int line = fault->keyword ? d.lineOf[static_cast<std::size_t>(*fault->keyword)] : 0;
            Problem(line == 0 ? f.source.line : line, fault->text + "; " + NotUsed());
        }
    }

    std::string NotUsed() const {
        return draft_ ? Quoted(draft_->format.name) + " is not used" : std::string("not used");
    }

    void Problem(int line, std::string text) {
        // Only problems found while a definition is open count against it; the message is recorded
        // either way.
        if (draft_) ++draft_->problems;
        read_.problems.push_back({file_, line, std::move(text)});
    }

    const std::string& file_;
    DiskDefinitions read_;
    std::optional<Draft> draft_;
    std::optional<std::string_view> comment_;  // the first comment line since a blank or a definition
    std::map<std::string_view, int> firstLineOf_;  // each name used, by its diskdef line
};

}  // namespace

// True when FaultOf finds nothing, using the same checks a definition must pass to be read.
bool IsUsableFormat(const DiskFormat& format) { return !FaultOf(format); }

DiskDefinitions ReadDiskDefinitions(std::string_view text, const std::string& file) {
    DefinitionsReader reader(file);
    int number = 0;
    // Lines are numbered from 1; a final newline starts no further line, and a carriage return
    // before a newline is dropped.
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

DiskDefinitions MergeDiskDefinitions(const std::vector<const DiskDefinitions*>& filesInOrder) {
    DiskDefinitions merged;
    std::size_t formats = 0, problems = 0;
    for (const DiskDefinitions* file : filesInOrder) {
        formats += file->formats.size();
        problems += file->problems.size();
    }
    merged.formats.reserve(formats);
    merged.problems.reserve(problems);
    // The set is sized for every format, and its views point into the formats of the files passed
    // in.
    std::unordered_set<std::string_view> names(formats);  // views of the files' own names
    for (const DiskDefinitions* file : filesInOrder) {
        for (const DiskFormat& format : file->formats)
            if (names.insert(format.name).second) merged.formats.push_back(format);
        merged.problems.insert(merged.problems.end(), file->problems.begin(), file->problems.end());
    }
    return merged;
}

}  // namespace morvane
