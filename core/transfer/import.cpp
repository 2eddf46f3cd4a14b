#include "core/transfer/import.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/containers/held_writes.h"
#include "core/disk/addressing.h"
#include "core/disk/date_stamps.h"
#include "core/disk/decoded_directory.h"
#include "core/disk/directory.h"
#include "core/disk/directory_entry.h"
#include "core/disk/entry_kind.h"
#include "core/disk/listing.h"
#include "core/opening/chosen_format.h"
#include "core/platform/host_path.h"
#include "core/text/host_text.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"
#include "core/transfer/cpm_name.h"
#include "core/transfer/delete.h"
#include "core/transfer/several_files.h"
#include "core/transfer/text_mode.h"
#include "core/transfer/writable_image.h"
#include "core/transfer/write_guard.h"

namespace morvane {

namespace {

constexpr std::uint8_t kEndOfText = 0x1A;
constexpr std::int64_t kExtentRecords = 128;
// Host file bytes read and written at a time: whole blocks, at least one. A piece this size stays in
// the processor's cache between the read and the write, and costs few page faults.
constexpr std::size_t kPieceBytes = std::size_t{64} << 10;
// EX holds the extent within its module (0..31); S2 counts modules, up to 63.
constexpr std::int64_t kLastExtent = 63 * 32 + 31;
// The largest file whose last entry still has an extent number within kLastExtent.
constexpr std::uint64_t kMaxFileBytes = ((kLastExtent + 1) * kExtentRecords - 1) * kRecordBytes;

// How a file of R records spreads over blocks and directory entries on the open disk.
struct Shape {
    std::int64_t blockBytes;
    std::int64_t slots;  // block pointers per entry
    std::int64_t recordsPerEntry;
};

Shape ShapeOf(const OpenDisk& disk) {
    const std::int64_t slots = disk.DSM > 255 ? 8 : 16;
    return {std::int64_t{disk.blockRecords} * kRecordBytes, slots, std::int64_t{disk.blockRecords} * slots};
}

// The directory as it will be once the replaced file (if any) is gone.
struct Room {
    std::vector<std::int32_t> freeBlocks;       // ascending
    std::vector<std::int32_t> freeEntries;      // ascending
    std::set<std::int32_t> replacedBlocks;      // blocks that only the replaced file holds
    std::vector<std::int32_t> replacedEntries;  // the replaced file's entries, ascending
};

Room FindRoom(const OpenDisk& disk, const DecodedDirectory& decoded, const std::string& replaced, int user) {
    const std::int64_t blocks = std::int64_t{disk.DSM} + 1;
    std::string map(static_cast<std::size_t>(blocks), '.');
    std::fill_n(map.begin(), std::clamp<std::int64_t>(disk.dirBlocks, 0, blocks), 'D');
    Room room;
    room.freeEntries = decoded.freeEntries;
    const ListedFile* old = replaced.empty() ? nullptr : decoded.FileNamed(replaced, user);
    if (old) {
        room.replacedEntries = old->entries;
        room.freeEntries.insert(room.freeEntries.end(), old->entries.begin(), old->entries.end());
        std::sort(room.freeEntries.begin(), room.freeEntries.end());
    }
    const auto mark = [&](std::int32_t b) {
        if (b > 0 && b <= disk.DSM) map[static_cast<std::size_t>(b)] = '*';
    };
    for (const ListedFile& file : decoded.files)
        if (&file != old) ForEachAllocationBlock(disk.DSM, file.alloc.data(), file.alloc.size(), mark);
    for (const std::int32_t b : decoded.heldBlocks) mark(b);
    std::set<std::int32_t> held;
    if (old)
        ForEachAllocationBlock(disk.DSM, old->alloc.data(), old->alloc.size(), [&](std::int32_t b) {
            if (b > 0 && b <= disk.DSM) held.insert(b);
        });
    // Entries 0..DRM lie in the first blocks whatever the type's directory bitmap claims (a bad bitmap
    // digit undercounts them); data written there would overwrite entries. Block 0 always holds the
    // first entries, and a pointer of 0 means "no block".
    const std::int64_t dirSectors = (std::int64_t{disk.DRM} + 4) / 4;
    const std::int64_t entryBlocks = (dirSectors + disk.blockRecords - 1) / disk.blockRecords;
    // A block the type places (partly) beyond the image's end is no room: writing it would grow the image.
    const std::int64_t imageBytes = disk.imageFile->Length();
    for (std::int64_t b = std::max<std::int64_t>(1, entryBlocks); b < blocks; ++b)
        if (map[static_cast<std::size_t>(b)] == '.' && BlockInsideImage(disk, b, imageBytes))
            room.freeBlocks.push_back(static_cast<std::int32_t>(b));
    for (std::int32_t b : held)
        if (map[static_cast<std::size_t>(b)] == '.') room.replacedBlocks.insert(b);
    return room;
}

// The entries of a new file, in the order written.
struct Plan {
    std::vector<std::int32_t> blocks;  // in the order taken
    std::int64_t entries = 0;          // N
    std::int64_t lastExtent = 0;
    std::int64_t lastRecordCount = 0;
};

Plan PlanFile(const Shape& shape, std::uint64_t length) {
    const auto records = static_cast<std::int64_t>((length + kRecordBytes - 1) / kRecordBytes);  // R
    Plan plan;
    plan.entries = records / shape.recordsPerEntry + 1;
    plan.lastExtent = records % shape.recordsPerEntry != 0 ? (records - 1) / kExtentRecords : records / kExtentRecords;
    plan.lastRecordCount = records > kExtentRecords * plan.lastExtent ? (records - 1) % kExtentRecords + 1 : 0;
    return plan;
}

// A file's bytes already in memory, read as a host file is.
class BytesReader : public HostFileReader {
public:
    explicit BytesReader(const Bytes& bytes) : bytes_(bytes) {}
    Result<std::size_t> Read(std::uint8_t* to, std::size_t count) override {
        const std::size_t n = std::min(count, bytes_.size() - at_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, to);
        at_ += n;
        return n;
    }

private:
    const Bytes& bytes_;
    std::size_t at_ = 0;
};

// A host file as read through to its end.
struct HostFileRead {
    Bytes bytes;               // what it holds; empty when that is more than was kept
    std::uint64_t length = 0;  // the bytes it held, counted to its end
};

// Reads the host file to its end whatever its stated size (a procfs file states 0 and holds data). At
// most `kept` bytes are held; reading stops once a file is known to hold more (a device such as
// /dev/zero never ends), and the refusal tells the length read so far.
Result<HostFileRead> ReadToItsEnd(HostFileReader& reader, std::uint64_t kept) {
    HostFileRead read;
    Bytes piece(kPieceBytes);
    while (read.length <= kept) {
        const Result<std::size_t> got = reader.Read(piece.data(), piece.size());
        if (!got) return got.status();
        if (*got == 0) break;
        read.length += *got;
        if (read.length <= kept)
            read.bytes.insert(read.bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(*got));
        else
            Bytes().swap(read.bytes);
    }
    return read;
}

// The most bytes a file may hold and still fit the room: its blocks and the extent numbers.
std::uint64_t RoomBytes(const Shape& shape, const Room& room) {
    const auto blocks =
        static_cast<std::uint64_t>(room.freeBlocks.size()) * static_cast<std::uint64_t>(shape.blockBytes);
    return std::min(blocks, kMaxFileBytes);
}

// Blocks a file of this length is written into: always one, even for an empty file.
std::size_t BlocksFor(const Shape& shape, std::uint64_t length) {
    return std::max<std::size_t>(1, (length + shape.blockBytes - 1) / static_cast<std::uint64_t>(shape.blockBytes));
}

// Shows the reason and returns false when a file of this length cannot be written.
bool Fits(Session& state, Prompt& prompt, const Shape& shape, const Room& room, std::uint64_t length) {
    const std::int64_t freeBytes = static_cast<std::int64_t>(room.freeBlocks.size()) * shape.blockBytes;
    const std::uint64_t blocksNeeded = BlocksFor(shape, length);
    if (blocksNeeded > room.freeBlocks.size()) {
        const auto shownLength = static_cast<std::int64_t>(std::min<std::uint64_t>(length, INT64_MAX));
        prompt.Message("Not enough space\r\nFile: " + FormatGroupedBlankZero(shownLength, state.thousandsSeparator) +
                           "\r\nDisk: " + FormatGroupedBlankZero(freeBytes, state.thousandsSeparator),
                       "No Space");
        return false;
    }
    if (length > kMaxFileBytes) {
        prompt.Message("File too big for a CP/M directory\r\nFile: " +
                           FormatGrouped(static_cast<std::int64_t>(length), state.thousandsSeparator) + "\r\nLimit: " +
                           FormatGrouped(static_cast<std::int64_t>(kMaxFileBytes), state.thousandsSeparator),
                       "File Too Big");
        return false;
    }
    if (static_cast<std::int64_t>(room.freeEntries.size()) < PlanFile(shape, length).entries) {
        prompt.Message("Not enough directory entries", "No Space");
        return false;
    }
    return true;
}

// What WriteData took from the host file.
struct Written {
    std::uint64_t bytes = 0;                    // read from the host file
    std::size_t blocks = 0;                     // the first `blocks` of the plan hold them
    std::vector<std::int64_t> heldBackSectors;  // sectors of the replaced file's blocks, not yet written
    Bytes heldBack;                             // their data, 128 bytes a sector
};

// Reads up to `length` bytes from the host file a piece at a time into the planned blocks, each block
// padded with 0x1A to its end (an empty file still takes one block). Blocks that only the replaced file
// holds are kept back for the caller to write once that file's entries are gone. A file that ends
// early takes fewer blocks; bytes beyond `length` are not read.
Result<Written> WriteData(OpenDisk& disk, const std::vector<std::int32_t>& blocks, const Room& room,
                          HostFileReader& reader, std::uint64_t length) {
    const auto blockBytes = static_cast<std::size_t>(disk.blockRecords) * kRecordBytes;
    // No larger than the file needs: a small file touches no more memory than its blocks.
    const std::size_t blocksPerPiece =
        std::min(std::max<std::size_t>(1, kPieceBytes / blockBytes), std::max<std::size_t>(1, blocks.size()));
    // Never cleared: each read fills what is written, and the tail past the file is padded below.
    const auto piece = std::make_unique_for_overwrite<std::uint8_t[]>(blocksPerPiece * blockBytes);
    std::vector<std::int64_t> sectors;
    Bytes data;
    Written written;
    std::uint64_t left = length;
    while (written.blocks < blocks.size()) {
        const std::size_t count = std::min(blocksPerPiece, blocks.size() - written.blocks);
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(left, count * blockBytes));
        const Result<std::size_t> got = reader.Read(piece.get(), wanted);
        if (!got) return got.status();
        written.bytes += *got;
        left -= *got;
        const std::size_t filled = written.blocks == 0 && *got == 0 ? 1 : (*got + blockBytes - 1) / blockBytes;
        std::fill(piece.get() + *got, piece.get() + filled * blockBytes, kEndOfText);
        sectors.clear();
        data.clear();
        const auto first = blocks.begin() + static_cast<std::ptrdiff_t>(written.blocks);
        const bool holdsBack = std::any_of(first, first + static_cast<std::ptrdiff_t>(filled),
                                           [&](std::int32_t block) { return room.replacedBlocks.count(block) != 0; });
        for (std::size_t k = 0; k < filled; ++k) {
            const std::int32_t block = blocks[written.blocks + k];
            const bool heldBack = room.replacedBlocks.count(block) != 0;
            const std::uint8_t* from = piece.get() + k * blockBytes;
            for (std::int32_t r = 0; r < disk.blockRecords; ++r, from += kRecordBytes) {
                const std::int64_t sector = std::int64_t{block} * disk.blockRecords + r;
                (heldBack ? written.heldBackSectors : sectors).push_back(sector);
                // Without blocks held back the piece is the data, sector for sector.
                if (!holdsBack) continue;
                Bytes& to = heldBack ? written.heldBack : data;
                to.insert(to.end(), from, from + kRecordBytes);
            }
        }
        if (Status s = WriteSectors(disk, sectors, holdsBack ? data.data() : piece.get()); !s) return s;
        written.blocks += filled;
        if (*got < wanted || filled == 0) break;  // the host file ended early
    }
    return written;
}

// A file of the same name in the user area written is replaced, and only once the new file is known to
// fit; the same name in other user areas is another file. The directory is read now, not taken from
// the listing: another program may have changed the image since. Gives the replaced file's name as
// the directory holds it ("" for none); none when the user keeps the old file. Of twins (names that
// differ only in case) the one replaced is the one named byte for byte, and only when the caller says
// so: otherwise none is, and the user is told which files they are.
std::optional<std::string> AskToReplace(Session& state, Prompt& prompt, const FileChoices& choices, const CpmName& name,
                                        int user) {
    const DecodedDirectory decoded = DecodeDirectory(Directory::Read(state.disk), RulesOf(state.disk));
    const std::string listed = name.Listed();
    const std::vector<std::string> alike = decoded.NamesAlike(listed, user);
    if (alike.empty()) return std::string();
    std::string replaced = alike.front();
    if (alike.size() > 1) {
        if (!choices.exactNames) {
            prompt.Message(CaseTwinsText(listed, alike, user), kCaseTwinsTitle);
            return std::nullopt;
        }
        if (std::find(alike.begin(), alike.end(), listed) == alike.end()) return std::string();
        replaced = listed;
    }
    if (!AskAboutFile(state.prompt, choices.toAll, "File Exists, Overwrite File?", "Overwrite",
                      QuestionKind::Destructive))
        return std::nullopt;
    return replaced;
}

// The blocks the data goes into, in order. A replaced file keeps its blocks while the new data is
// written, whenever the disk has room enough without them: stopped at any point, the image then holds
// the old file or the new one. Fits has made sure there are `count` free blocks.
std::vector<std::int32_t> BlocksForData(const Room& room, std::size_t count) {
    std::vector<std::int32_t> blocks;
    std::copy_if(room.freeBlocks.begin(), room.freeBlocks.end(), std::back_inserter(blocks),
                 [&](std::int32_t b) { return room.replacedBlocks.count(b) == 0; });
    if (blocks.size() < count) blocks = room.freeBlocks;
    blocks.resize(count);
    return blocks;
}

// The new file's entries in extent order: each holds `slots` blocks and a full 128 records per logical
// extent but the last, which tells its records and, in byte 13, the bytes used of its last record (the
// bytes left unused where the format counts them so).
std::vector<DirEntry> FileEntries(const Shape& shape, const Plan& plan, const CpmName& name, std::uint16_t attributes,
                                  std::uint64_t bytes, bool reversedByteCount) {
    std::vector<DirEntry> entries;
    for (std::int64_t k = 1; k <= plan.entries; ++k) {
        const bool last = k == plan.entries;
        const std::int64_t extent = last ? plan.lastExtent : k * shape.recordsPerEntry / kExtentRecords - 1;
        DirEntryFields fields{static_cast<std::uint8_t>(UserOfAttributes(attributes)), name.base, name.ext, attributes};
        fields.EX = static_cast<std::uint8_t>(extent % 32);
        fields.S2 = static_cast<std::uint8_t>(extent / 32);
        fields.RC = static_cast<std::uint8_t>(last ? plan.lastRecordCount : kExtentRecords);
        fields.lastRecordBytes =
            last ? LastRecordByteField(static_cast<std::int64_t>(bytes), reversedByteCount) : std::uint8_t{0};
        const auto first = static_cast<std::size_t>((k - 1) * shape.slots);
        for (std::size_t s = first; s < first + static_cast<std::size_t>(shape.slots) && s < plan.blocks.size(); ++s)
            fields.blocks.push_back(plan.blocks[s]);
        fields.wideBlocks = shape.slots == 8;
        entries.push_back(EncodeDirEntry(fields));
    }
    return entries;
}

// The new file's stamps, where the disk keeps them: created and updated when the host file was last
// changed; none known, none set (a slot's old stamps belong to another file).
FileStamps ImportedStamps(const HostFiles& files, const std::string& path) {
    const std::optional<std::int64_t> modified = files.ModifiedAt(path);
    if (!modified) return {};
    const DateStamp stamp = StampAt(LocalCalendarTime(*modified));
    return {stamp, stamp};
}

// Writes the new entries after the data. Blocks that only the replaced file holds (taken only when the
// disk has no other room) were held back: the replaced file's entries go first, then those blocks'
// data, so no entry ever points at data being overwritten. Otherwise the new entries are written over
// the replaced file's own entries first (one entry replaces another in a single write) and its
// remaining entries are freed last.
Status WriteEntries(OpenDisk& disk, Directory& directory, const Room& room,
                    const Written& written, const std::vector<DirEntry>& entries, const FileStamps& stamps) {
    const bool reusesReplaced = !written.heldBackSectors.empty();
    std::vector<std::int32_t> slots = room.freeEntries;
    if (!reusesReplaced) {
        slots = room.replacedEntries;
        std::copy_if(room.freeEntries.begin(), room.freeEntries.end(), std::back_inserter(slots), [&](std::int32_t de) {
            return std::find(room.replacedEntries.begin(), room.replacedEntries.end(), de) ==
                   room.replacedEntries.end();
        });
    }
    Status status;
    if (reusesReplaced) {
        ClearEntries(directory, room.replacedEntries);
        status = directory.WriteChanged(disk);
        if (status) status = WriteSectors(disk, written.heldBackSectors, written.heldBack.data());
    }
    for (std::size_t k = 0; k < entries.size(); ++k) {
        directory.SetEntry(slots[k], entries[k]);
        SetEntryStamps(directory, slots[k], stamps);
    }
    if (!reusesReplaced)
        for (std::size_t k = entries.size(); k < room.replacedEntries.size(); ++k) {
            DirEntry old = directory.Entry(room.replacedEntries[k]);
            old[0] = kFreeEntry;
            directory.SetEntry(room.replacedEntries[k], old);
        }
    if (status) status = directory.WriteChanged(disk);
    return status;
}

}  // namespace

bool ImageTakesFiles(Session& state, ImplausibleWrites guard) {
    if (!state.disk.IsOpen()) return false;
    if (!ImageIsWritable(state)) return false;
    if (!DirectoryWriteAllowed(state, guard)) return false;
    const Shape shape = ShapeOf(state.disk);
    // An entry must span at least one logical extent of 128 records, or its extent number means nothing
    // (1 KB blocks with 16-bit pointers have no valid extent mask).
    if (shape.recordsPerEntry < kExtentRecords) {
        state.prompt.Message("Files cannot be added to this disk type: a directory entry of " +
                                 std::to_string(shape.slots) + " blocks of " + std::to_string(shape.blockBytes) +
                                 " bytes holds less than one extent",
                             "Disk Type Error");
        return false;
    }
    return true;
}

Outcome ImportHostFile(Session& state, const std::string& hostPath, std::uint16_t attributes,
                       const FileChoices& choices) {
    OpenDisk& disk = state.disk;
    FileNamingPrompt prompt(state.prompt, choices.toAll);  // one of several files: every text names it
    const std::string hostName = HostFileName(hostPath);
    if (!disk.IsOpen()) return Outcome::Refusal();

    if (hostName == disk.imageName) {
        prompt.Message("Cannot add Disk File to itself, that's just silly", "ID-10-T error");
        return Outcome::Refusal();
    }
    if (!ImageTakesFiles(state, choices.guard)) return Outcome::Refusal();
    const Shape shape = ShapeOf(disk);

    const std::optional<CpmName> name = CpmNameOf(hostName, prompt);
    if (!name) return Outcome::Refusal();
    const int user = UserOfAttributes(attributes);
    if (const UserAreas areas = UserAreasOf(disk); user > areas.last) {
        prompt.Message(UserAreaBeyondText(user, areas), "User Area");
        return Outcome::Refusal();
    }
    const std::optional<std::string> replaced = AskToReplace(state, prompt, choices, *name, user);
    if (!replaced) return Outcome::Refusal();

    const std::string& path = hostPath;
    // The stated size refuses a file too large before anything is read; what it holds decides after.
    const Result<std::uint64_t> stated = state.files.FileLength(path);
    if (!stated) return Outcome::Failure(stated.error());
    // Read again: the question may have waited while another program changed the image.
    Directory directory = Directory::Read(disk);
    const Room room = FindRoom(disk, DecodeDirectory(directory, RulesOf(disk)), *replaced, user);
    if (!Fits(state, prompt, shape, room, *stated)) return Outcome::Refusal();
    const Result<std::unique_ptr<HostFileReader>> reader = state.files.OpenForReading(path);
    if (!reader) return Outcome::Failure(reader.error());
    // Read whole before anything is written: a read that fails midway leaves the image as it was.
    Result<HostFileRead> read = ReadToItsEnd(**reader, RoomBytes(shape, room));
    if (!read) return Outcome::Failure(read.error());
    // In text mode the CP/M text, longer than the file, is what must fit.
    if (choices.textMode && read->bytes.size() == read->length) {
        read->bytes = CpmTextFromHost(read->bytes);
        read->length = read->bytes.size();
    }
    if (!Fits(state, prompt, shape, room, read->length)) return Outcome::Refusal();
    BytesReader bytes(read->bytes);

    const std::vector<std::int32_t> planned = BlocksForData(room, BlocksFor(shape, read->length));
    // A container takes the data and the entries in one replacement of its file, or nothing.
    HeldWrites held(*disk.imageFile);
    // The new data lands before any entry changes (see WriteEntries for the blocks held back).
    Result<Written> written = WriteData(disk, planned, room, bytes, read->length);
    if (!written) {
        held.Finish(written.status());
        KeepImageOpen(state.disk, state.files);
        return Outcome::Failure(written.error());
    }
    Plan plan = PlanFile(shape, written->bytes);
    plan.blocks.assign(planned.begin(), planned.begin() + static_cast<std::ptrdiff_t>(written->blocks));
    const std::vector<DirEntry> entries =
        FileEntries(shape, plan, *name, attributes, written->bytes, disk.reversedByteCount);
    const Status status = held.Finish(
        WriteEntries(disk, directory, room, *written, entries, ImportedStamps(state.files, path)));

    KeepWrittenDisk(state);
    return Outcome::From(status);
}

}  // namespace morvane
