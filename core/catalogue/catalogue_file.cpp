/*
 * Finds the catalogue text file, decodes its entry lines into DiskType records and appends new
 * ones. Entry lines keep multi-byte hex fields at fixed columns, least significant byte first.
 * NormaliseEntryLine reorders them into one fixed-width string, which DecodeEntryLine slices with
 * the k...At offsets and AppendEntryLine compares to confirm a write. ReadCatalogueFiles runs
 * FindCataloguePath, then joins the types of the catalogue in use and of the user's catalogue.
 * Size lookups take either the last matching line (FindTypeBySize) or the first
 * (FindFirstTypeBySize).
 */
#include "core/catalogue/catalogue_file.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "core/catalogue/user_catalogue.h"
#include "core/platform/host_path.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

// The table starts zeroed, so every byte value not listed here reads 0, the invalid case; letters
// are listed in both cases.
constexpr std::array<signed char, 256> kAllocNibbleBits = [] {
    std::array<signed char, 256> table{};
    table['F'] = table['f'] = 4;
    table['E'] = table['e'] = 3;
    table['C'] = table['c'] = 2;
    table['8'] = 1;
    table['0'] = -1;
    return table;
}();

// Normalised positions (0-based) and widths of the fields.
constexpr std::size_t kSizeAt = 0, kSptAt = 8, kBshAt = 12, kBlmAt = 14, kExmAt = 16, kDsmAt = 18, kDrmAt = 22,
                      kAlAt = 26, kCksAt = 30, kOffAt = 34, kDescriptionAt = 38;

// Line positions (1-based), in normalised order: each multi-byte field most significant byte first.
constexpr int kLinePositions[] = {7, 5, 3, 1, 12, 10, 14, 16, 18, 22, 20, 26, 24, 28, 30, 34, 32, 38, 36};
// CatalogueEntryLine writes 8 digits, a blank, 30 digits and " = ", which is 42 characters, so the
// description starts at 0-based 42.
constexpr std::size_t kLineDescriptionAt = 42;  // 0-based: position 43

std::string_view Field(std::string_view entry, std::size_t at, std::size_t width) {
    if (at >= entry.size()) return {};
    return entry.substr(at, width);
}

std::uint32_t FieldValue(std::string_view entry, std::size_t at, std::size_t width) {
    return static_cast<std::uint32_t>(HexDigitsValue(Field(entry, at, width)));
}

// Keeps the low 16 bits and reads them as two's complement: FFFF gives -1 and 8000 gives -32768.
std::int32_t Signed16(std::uint32_t value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); }

bool IsEntryLine(const std::string& line) { return !line.empty() && line[0] >= '0' && line[0] <= '9'; }

// Editors that save UTF-8 may put a byte-order mark first; it would hide a first entry line.
void DropByteOrderMark(std::vector<std::string>& lines) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // rfind from position 0 only tests whether the front line starts with the mark.
    if (!lines.empty() && lines.front().rfind(kByteOrderMark, 0) == 0) lines.front().erase(0, kByteOrderMark.size());
}

}  // namespace

int LeadingBitsOfHexDigit(unsigned char c) { return kAllocNibbleBits[c]; }

// Each step halves the value and sets the top bit, adding one leading one: n = 3 gives 0x8000,
// 0xC000, 0xE000. The cap of 16 keeps the result within 16 bits, and n <= 0 gives 0.
std::uint16_t DirBitmap(int n) {
    std::uint32_t value = 0;
    for (int k = 0; k < n && k < 16; ++k) value = value / 2 + 32768;
    return static_cast<std::uint16_t>(value);
}

// The first folder holding the file wins, in the order host, program, installed data (skipped when
// empty), then the search path. If none holds it, the bare name is returned, and that file may not
// exist.
std::string FindCataloguePath(const std::string& hostFolder, const Environment& env, const HostFiles& files) {
    std::string found;
    auto tryFolder = [&](std::string_view folder) {
        const std::string path = WithTrailingSeparator(folder) + kCatalogName;
        if (!files.FileExists(path)) return false;
        found = path;
        return true;
    };
    if (tryFolder(hostFolder) || tryFolder(env.ProgramFolder())) return found;
    const std::string dataFolder = env.InstalledDataFolder();
    if (!dataFolder.empty() && tryFolder(dataFolder)) return found;
    // An empty piece (an empty variable, or two separators in a row) tries the root folder.
    const std::string path = env.Variable(kPathVariable);
    // An empty variable still gives one empty piece, and the last piece runs to the end (npos
    // length). With ';' as separator, "a;;b" tries "a", "", "b".
    for (std::size_t start = 0;;) {
        const std::size_t end = path.find(kPathListSeparator, start);
        const std::size_t length = end == std::string::npos ? std::string::npos : end - start;
        if (tryFolder(Trim(std::string_view(path).substr(start, length)))) return found;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return kCatalogName;
}

std::string NormaliseEntryLine(const std::string& line) {
    std::string numbers;
    // Example: for a 10-character line the size pairs are whole, the SPT pair at 12 is blank and
    // the pair at 10 gives one character. kept is then 11, and the blanks after it are cut.
    std::size_t kept = 0;  // normalised characters up to the last one the line had
    for (const int position : kLinePositions) {
        for (int k = 0; k < 2; ++k) {
            const auto at = static_cast<std::size_t>(position - 1 + k);
            if (at < line.size()) {
                numbers += line[at];
                kept = numbers.size();
            } else {
                numbers += ' ';
            }
        }
    }
    numbers.resize(kept);
    // A line this long has every digit position, so kept is 38 and the description lands at
    // kDescriptionAt.
    if (line.size() > kLineDescriptionAt) numbers += line.substr(kLineDescriptionAt);
    return numbers;
}

std::vector<DiskType> DecodeCatalogueLines(std::vector<std::string> lines) {
    DropByteOrderMark(lines);
    std::vector<DiskType> types;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (IsEntryLine(lines[k])) types.push_back(DecodeEntryLine(lines[k], static_cast<int>(k + 1)));
    return types;
}

Result<std::vector<DiskType>> ReadDiskTypes(const HostFiles& files, const std::string& path) {
    auto lines = files.ReadLines(path);
    if (!lines) return lines.status();
    return DecodeCatalogueLines(std::move(*lines));
}

// catalogue.path is updated even when nothing is read. Types are gathered in a local vector, so a
// failed read leaves the held types alone. The in-use file comes first, which makes the user's
// line of a size the later one.
Catalogue ReadCatalogueFiles(Catalogue catalogue, const std::string& hostFolder, const Environment& env,
                             const HostFiles& files) {
    catalogue.path = FindCataloguePath(hostFolder, env, files);
    std::vector<std::string> sources;
    if (files.FileExists(catalogue.path)) sources.push_back(catalogue.path);
    const std::string user = UserCataloguePath(env);
    const bool userFollows =
        !user.empty() && files.FileExists(user) && (sources.empty() || !files.SameFile(catalogue.path, user));
    if (userFollows) sources.push_back(user);
    if (sources.empty()) return catalogue;
    std::vector<DiskType> types;
    for (const std::string& source : sources) {
        auto read = ReadDiskTypes(files, source);
        if (!read) return catalogue;  // unreadable: like a missing file, the previous types stay
        types.insert(types.end(), std::make_move_iterator(read->begin()), std::make_move_iterator(read->end()));
    }
    catalogue.types = std::move(types);
    catalogue.userPath = userFollows ? user : std::string();
    return catalogue;
}

DiskType DecodeEntryLine(const std::string& line, int lineNumber) {
    const std::string entry = NormaliseEntryLine(line);
    DiskType type;
    type.imageSize = static_cast<std::int32_t>(FieldValue(entry, kSizeAt, 8));
    type.SPT = Signed16(FieldValue(entry, kSptAt, 4));
    type.BSH = static_cast<std::int32_t>(FieldValue(entry, kBshAt, 2));
    type.BLM = static_cast<std::int32_t>(FieldValue(entry, kBlmAt, 2));
    type.EXM = static_cast<std::int32_t>(FieldValue(entry, kExmAt, 2));
    type.DSM = static_cast<std::int32_t>(FieldValue(entry, kDsmAt, 4));
    type.DRM = static_cast<std::int32_t>(FieldValue(entry, kDrmAt, 4));
    type.CKS = static_cast<std::int32_t>(FieldValue(entry, kCksAt, 4));
    type.OFF = Signed16(FieldValue(entry, kOffAt, 4));
    // A valid bitmap is a run of ones from the top, ended by the first "0" (or the line's end).
    for (const char digit : Field(entry, kAlAt, 4)) {
        const int bits = LeadingBitsOfHexDigit(static_cast<unsigned char>(digit));
        // Example: "FC00" adds 4 for F and 2 for C, then the 0 stops the walk, giving 6. A 9
        // records a problem and the walk goes on.
        if (bits < 0) break;
        if (bits == 0)
            type.directoryProblems.push_back({lineNumber, kInvalidDirectoryDigitText, kInvalidDirectoryDigitTitle});
        else
            type.dirBlocks += bits;
    }
    type.description = std::string(Field(entry, kDescriptionAt, std::string_view::npos));
    type.line = lineNumber;
    return type;
}

void TellProblems(const std::vector<CatalogueProblem>& problems, Prompt& prompt) {
    for (const CatalogueProblem& problem : problems) prompt.Message(problem.text, problem.title);
}

// Walks from the highest 1-based index down, so the later line of a size wins; with the user's
// catalogue read last, its line wins.
int FindTypeBySize(const Catalogue& catalogue, std::int64_t length) {
    for (int i = catalogue.Count(); i >= 1; --i)
        if (catalogue.Type(i).imageSize == length) return i;
    return 0;
}

int FindFirstTypeBySize(const Catalogue& catalogue, std::int64_t length) {
    const auto sizes = FirstTypeOfEachSize(catalogue);
    const auto found = sizes.find(length);
    return found == sizes.end() ? 0 : found->second;
}

std::unordered_map<std::int64_t, int> FirstTypeOfEachSize(const Catalogue& catalogue) {
    std::unordered_map<std::int64_t, int> sizes;
    for (int i = 1; i <= catalogue.Count(); ++i) sizes.emplace(catalogue.Type(i).imageSize, i);  // the first stays
    return sizes;
}

std::string CatalogueEntryLine(const std::string& shownCode, const std::string& description) {
    std::string code;
    for (const char c : shownCode)
        if (c != ' ') code += c;
    // Example: with a 38-digit code, the line is 8 digits, a blank, 30 digits and " = ", so the
    // description sits at position 43, where NormaliseEntryLine looks for it. A code of 8 digits
    // or fewer gives an empty second group.
    return code.substr(0, 8) + " " + (code.size() > 8 ? code.substr(8, 30) : "") + " = " + description;
}

Status AppendEntryLine(HostFiles& files, const std::string& path, const std::string& line) {
    if (Status appended = files.AppendLine(path, line); !appended) return appended;
    // "Saved" only once the file reads back with the type in it, as every later read will see it.
    auto lines = files.ReadLines(path);
    if (!lines) return lines.status();
    DropByteOrderMark(*lines);
    // Both sides are normalised alike, so only a read-back line that decodes to the same fields
    // and description counts. A line not starting with a digit never counts.
    const std::string wanted = NormaliseEntryLine(line);
    if (std::none_of(lines->begin(), lines->end(),
                     [&](const std::string& read) { return IsEntryLine(read) && NormaliseEntryLine(read) == wanted; }))
        return Status::Fail("The disk type written to '" + path + "' does not read back from it.");
    return Status::Ok();
}

}  // namespace morvane
