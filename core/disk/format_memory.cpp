/*
 * Remembers the disk format chosen for each image file in a text file with one line per choice.
 * Each line is written by MemoryLine with its fields escaped and read back through Fields and
 * ReadMemoryLine. Lines are keyed by ImageKey: the normalised absolute path, the length and, when
 * the host gives one, the identity. RecallRemembered reads every line and keeps the last one whose
 * key matches in full. RememberFormat rewrites the whole file: it drops the heading and any line
 * for the same path, trims the oldest lines, and appends the new choice last. LayoutText,
 * EntryTexts and SeenOf turn an open disk into the DiskSeen texts kept in a line's two optional
 * trailing fields.
 */
#include "core/disk/format_memory.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "core/disk/decoded_directory.h"
#include "core/catalogue/user_catalogue.h"
#include "core/disk/addressing.h"
#include "core/text/number_text.h"

namespace fs = std::filesystem;

namespace morvane {

namespace {

// Written as the first line on every rewrite, and dropped from the lines kept so it never repeats.
// It holds no tab, so it reads as one field, and ReadMemoryLine rejects it as a choice.
constexpr const char* kHeading = "# Morvane: the disk format chosen for each image file";
// The oldest choices go first beyond this many, so the file stays small.
constexpr std::size_t kMostChoices = 1000;

// The words stored in a line's fifth field. The final empty string is reached only for a value
// outside the three kinds, and KindOfWord never matches it.
constexpr const char* KindWord(ChosenFormat::Kind kind) {
    switch (kind) {
        case ChosenFormat::Kind::Format:
            return "format";
        case ChosenFormat::Kind::Type:
            return "type";
        case ChosenFormat::Kind::Design:
            return "design";
    }
    return "";
}

// Tries each kind's word in turn; any other word gives none, and ReadMemoryLine then rejects the
// line.
std::optional<ChosenFormat::Kind> KindOfWord(const std::string& word) {
    for (const auto kind : {ChosenFormat::Kind::Format, ChosenFormat::Kind::Type, ChosenFormat::Kind::Design})
        if (word == KindWord(kind)) return kind;
    return std::nullopt;
}

// Turns each backslash, tab, CR and LF into a two-character escape, so a field never holds the tab
// that separates fields or a line break that would end the line. For example, "a<tab>b" is written
// as a, backslash, t, b.
std::string Escaped(const std::string& field) {
    std::string out;
    for (const char c : field) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The line's fields unescaped; none for an escape that is not one of Escaped's.
std::optional<std::vector<std::string>> Fields(const std::string& line) {
    // Starts with one empty field, so an empty line gives one empty field and each tab opens
    // another: "a<tab>b<tab>" gives "a", "b" and "". Escaped tabs are added to the field, so they
    // never split it.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
            continue;
        }
        if (c != '\\') {
            fields.back() += c;
            continue;
        }
        // A backslash at the very end of the line has nothing to escape, so the line is rejected.
        if (++i == line.size()) return std::nullopt;
        switch (line[i]) {
            case '\\':
                fields.back() += '\\';
                break;
            case 't':
                fields.back() += '\t';
                break;
            case 'r':
                fields.back() += '\r';
                break;
            case 'n':
                fields.back() += '\n';
                break;
            // Any escape that Escaped never writes marks the line as damaged.
            default:
                return std::nullopt;
        }
    }
    return fields;
}

template <class Number>
std::optional<Number> NumberField(const std::string& text) {
    Number value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" (trailing text) and "" are both rejected.
    // from_chars also takes no leading blank or '+'. A signed type still accepts '-', so callers
    // check the sign themselves.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The path as the memory keys it: absolute, with no "." or ".." steps.
std::string KeyPath(const std::string& path) {
    // When the path cannot be made absolute, the given path is normalised as it stands.
    // lexically_normal only removes "." and "a/.." steps in the text; it does not touch the
    // filesystem, so links are not resolved.
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

// The memory's lines; none when it cannot be read. A missing memory has none.
Result<std::vector<std::string>> MemoryLines(const HostFiles& files, const std::string& path) {
    // A missing memory reads as empty, so a recall finds nothing and a first RememberFormat writes
    // a new file. A read failure is passed on as an error.
    if (!files.FileExists(path)) return std::vector<std::string>{};
    return files.ReadLines(path);
}

}  // namespace

// Builds "dpb" and nine DPB values, then "records" and the header, boot and per-track counts, then
// "order" and the track's record order, then "sides" and the side layout and cylinders. Next comes
// "os" and five 0/1 digits, then " reversed" when set. Two disks give the same text only when all
// of these agree.
std::string LayoutText(const OpenDisk& disk) {
    const RecordMapping& m = disk.mapping;
    std::string text = "dpb";
    // Each number appended by itself: no temporaries joined with +.
    const auto number = [&text](std::int64_t v) { text.append(" ").append(std::to_string(v)); };
    for (const std::int32_t v :
         {disk.SPT, disk.BSH, disk.BLM, disk.EXM, disk.DSM, disk.DRM, disk.dirBlocks, disk.CKS, disk.OFF})
        number(v);
    text += " records";
    for (const std::int64_t v :
         {std::int64_t{m.headerRecords}, std::int64_t{m.bootRecords}, std::int64_t{m.recordsPerTrack}})
        number(v);
    text += " order";
    // Only the entries from the second one on are written.
    for (std::size_t s = 1; s < m.trackRecord.size(); ++s) number(m.trackRecord[s]);
    text += " sides";
    number(static_cast<int>(m.sidesLayout.sides));
    number(m.sidesLayout.cylinders);
    text += " os";
    // With no format, the default OsFlavours is used for the five digits.
    const OsFlavours os = disk.format ? disk.format->os : OsFlavours{};
    for (const auto flavour : {OsFlavour::Cpm22, OsFlavour::Cpm3, OsFlavour::Isx, OsFlavour::P2dos, OsFlavour::Zsys})
        text += os.Has(flavour) ? "1" : "0";
    if (disk.reversedByteCount) text += " reversed";
    return text;
}

std::vector<std::string> EntryTexts(const std::vector<ListedFile>& files, std::int32_t dsm) {
    std::vector<std::string> texts;
    for (const ListedFile& file : files) {
        // The name in hex: a directory's names may hold any byte.
        std::string name;
        for (const char c : file.name) name += HexByte(static_cast<std::uint8_t>(c));
        for (std::size_t k = 0; k < file.extents.size(); ++k) {
            const std::vector<std::int32_t> blocks = AllocationBlocks(dsm, file.alloc.data() + 16 * k, 16);
            texts.push_back(std::to_string(file.user) + "." + name + "." + std::to_string(file.extents[k]) + "." +
                            std::to_string(blocks.empty() ? 0 : blocks.front()));
        }
    }
    return texts;
}

DiskSeen SeenOf(OpenDisk& disk) {
    // Decodes the directory as it is now. Only the first kEntriesSeen texts, in listing order, are
    // kept.
    std::vector<std::string> entries = EntryTexts(DecodeOpenDisk(disk).files, disk.DSM);
    if (entries.size() > kEntriesSeen) entries.resize(kEntriesSeen);
    return {LayoutText(disk), std::move(entries)};
}

std::string FormatMemoryPath(const Environment& env) {
    const std::string catalogue = UserCataloguePath(env);
    // No catalogue path means no folder to keep the memory in, so the result is "" and callers
    // give up.
    if (catalogue.empty()) return {};
    return (fs::path(catalogue).parent_path() / kFormatMemoryName).string();
}

std::string MemoryLine(const RememberedFormat& remembered) {
    const ImageKey& image = remembered.image;
    // With no identity, the device and inode fields are left empty rather than dropped, so the
    // line always has seven fields before the seen part.
    const std::string device = image.identity ? std::to_string(image.identity->device) : "";
    const std::string inode = image.identity ? std::to_string(image.identity->inode) : "";
    std::string line = Escaped(image.path) + "\t" + std::to_string(image.length) + "\t" + device + "\t" + inode + "\t" +
                       KindWord(remembered.chosen.kind) + "\t" + Escaped(remembered.chosen.name) + "\t" +
                       Escaped(remembered.chosen.source);
    if (!remembered.seen) return line;
    std::string entries;
    // Entries are joined with single blanks; an empty directory leaves the ninth field empty.
    for (const std::string& e : remembered.seen->entries) entries += (entries.empty() ? "" : " ") + e;
    return line + "\t" + Escaped(remembered.seen->layout) + "\t" + Escaped(entries);
}

std::optional<RememberedFormat> ReadMemoryLine(const std::string& line) {
    const auto fields = Fields(line);
    // Any count other than seven or nine fields marks the line as damaged or unknown.
    if (!fields || (fields->size() != 7 && fields->size() != 9)) return std::nullopt;
    const std::vector<std::string>& f = *fields;
    RememberedFormat remembered;
    remembered.image.path = f[0];
    const auto length = NumberField<std::int64_t>(f[1]);
    const auto kind = KindOfWord(f[4]);
    // An empty path or name, a missing or negative length, or an unknown kind rejects the whole
    // line.
    if (f[0].empty() || !length || *length < 0 || !kind || f[5].empty()) return std::nullopt;
    remembered.image.length = *length;
    // Device and inode both empty means no identity. If either one is present, both must read as
    // numbers.
    if (!f[2].empty() || !f[3].empty()) {
        const auto device = NumberField<std::uint64_t>(f[2]);
        const auto inode = NumberField<std::uint64_t>(f[3]);
        if (!device || !inode) return std::nullopt;
        remembered.image.identity = FileIdentity{*device, *inode};
    }
    remembered.chosen = {*kind, f[5], f[6]};
    if (f.size() == 9) {
        // A nine-field line must carry a layout. An empty ninth field runs the loop zero times,
        // which reads back an empty directory.
        if (f[7].empty()) return std::nullopt;
        DiskSeen seen{f[7], {}};
        // Splits on single blanks: "a b" gives "a" (next start 2), then "b" (end clamped to the
        // size 3, next start 4), and the loop stops.
        for (std::size_t at = 0; at < f[8].size();) {
            const std::size_t end = std::min(f[8].find(' ', at), f[8].size());
            seen.entries.push_back(f[8].substr(at, end - at));
            at = end + 1;
        }
        remembered.seen = std::move(seen);
    }
    return remembered;
}

std::optional<ImageKey> KeyOfImage(const HostFiles& files, const std::string& path) {
    const auto length = files.FileLength(path);
    // The key needs the length; the identity may be absent when the host cannot tell it.
    if (!length) return std::nullopt;
    return ImageKey{KeyPath(path), static_cast<std::int64_t>(*length), files.IdentityOf(path)};
}

std::optional<RememberedFormat> RecallRemembered(const Environment& env, const HostFiles& files,
                                                 const ImageKey& image) {
    const std::string path = FormatMemoryPath(env);
    if (path.empty()) return std::nullopt;
    const auto lines = MemoryLines(files, path);
    // An unreadable memory reads as no choice rather than as an error.
    if (!lines) return std::nullopt;
    std::optional<RememberedFormat> latest;
    // Every line is read, and the last match on path, length and identity wins. A file that grew
    // no longer matches its old line.
    for (const std::string& line : *lines)
        if (auto remembered = ReadMemoryLine(line); remembered && remembered->image == image)
            latest = std::move(remembered);
    return latest;
}

std::optional<ChosenFormat> RecallFormat(const Environment& env, const HostFiles& files, const ImageKey& image) {
    const auto remembered = RecallRemembered(env, files, image);
    if (!remembered) return std::nullopt;
    return remembered->chosen;
}

Status RememberFormat(const Environment& env, HostFiles& files, const ImageKey& image, const ChosenFormat& chosen,
                      const std::optional<DiskSeen>& seen) {
    const std::string path = FormatMemoryPath(env);
    if (path.empty()) return Status::Fail("No configuration folder to remember the disk's format in");
    const auto lines = MemoryLines(files, path);
    if (!lines) return lines.status();
    std::vector<std::string> kept;
    for (const std::string& line : *lines) {
        const auto remembered = ReadMemoryLine(line);
        // Every line for this path is dropped, whatever its length or identity, so a path holds at
        // most one choice. Lines that do not read as choices are kept as they are.
        if (line == kHeading || (remembered && remembered->image.path == image.path)) continue;
        kept.push_back(line);
    }
    // Keeps the newest kMostChoices-1 lines so the new one fits within kMostChoices. For example,
    // 1000 kept lines lose the first one, leaving 999 plus the new line. Unreadable lines count
    // toward the limit too.
    if (kept.size() >= kMostChoices) kept.erase(kept.begin(), kept.end() - (kMostChoices - 1));
    std::string text = std::string(kHeading) + "\n";
    for (const std::string& line : kept) text += line + "\n";
    text += MemoryLine({image, chosen, seen}) + "\n";
    std::error_code ec;
    // The folder is created before writing, and a failure names the folder. The text is then
    // written whole in one WriteFile.
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) return Status::Fail("Cannot create '" + fs::path(path).parent_path().string() + "': " + ec.message());
    return files.WriteFile(path, Bytes(text.begin(), text.end()));
}

}  // namespace morvane
