/*
 * Reads and writes single 32-byte directory entries of the image and decodes or encodes their
 * fields: name, extent number, record count, attributes and block pointers. Also compares typed
 * names with listed ones and checks a raw name field and a typed name part for characters a name
 * may not hold. Each 128-byte record holds 4 entries, so entry de lies in logical sector de / 4 at
 * byte (de % 4) * 32.
 */
#include "core/disk/directory_entry.h"

#include <algorithm>
#include <cstring>

#include "core/disk/addressing.h"
#include "core/text/strings.h"

namespace morvane {

namespace {
constexpr std::uint8_t kHighBit = 0x80;
constexpr std::size_t kEntryBytes = 32;
constexpr std::int32_t kEntriesPerRecord = kRecordBytes / kEntryBytes;
}  // namespace

DirEntry ReadDirEntry(OpenDisk& disk, std::int32_t de) {
    // Entry 9 is read from sector 2 at byte 32.
    const Record record = disk.imageFile->ReadRecord(RecordOfSector(disk, de / kEntriesPerRecord));
    DirEntry entry;
    std::memcpy(entry.data(), record.data() + (de % kEntriesPerRecord) * kEntryBytes, kEntryBytes);
    return entry;
}

Status WriteDirEntry(OpenDisk& disk, std::int32_t de, const DirEntry& entry) {
    const std::int64_t n = RecordOfSector(disk, de / kEntriesPerRecord);
    // Read, change, write back: the other three entries of the record keep their bytes, and the
    // change reaches the image at once.
    Record record = disk.imageFile->ReadRecord(n);
    std::memcpy(record.data() + (de % kEntriesPerRecord) * kEntryBytes, entry.data(), kEntryBytes);
    return disk.imageFile->WriteRecord(n, record);
}

std::string EntryName(const DirEntry& entry) {
    // Bit 7 of every name and type character is an attribute (f1'-f8', t1'-t3'), never part of the name.
    std::string name(8, ' ');
    for (std::size_t k = 0; k < 8; ++k) name[k] = static_cast<char>(entry[1 + k] & ~kHighBit);
    name.erase(name.find_last_not_of(' ') + 1);  // npos + 1 == 0 clears an all-blank name
    name += '.';
    // The point is added even for a blank type, so such a name ends in a point.
    for (int k = 9; k <= 11; ++k) name += static_cast<char>(entry[k] & ~kHighBit);
    return Trim(name);
}

namespace {
// Gives a typed name without a type the point that a listed name with a blank type carries.
std::string WithPoint(const std::string& name) { return name.find('.') == std::string::npos ? name + "." : name; }
}  // namespace

bool TypedNameFinds(const std::string& typed, const std::string& listed) {
    return EqualsIgnoreCase(listed, WithPoint(typed));
}

bool TypedNameIs(const std::string& typed, const std::string& listed) { return listed == WithPoint(typed); }

// S2 counts groups of 32 extents: S2 1 and EX 3 give extent 35.
std::int32_t ExtentNumber(const DirEntry& entry) { return entry[14] * 32 + entry[12]; }

// Extent 35 with RC 0x40 gives 35 * 128 + 64 = 4544 records.
std::int32_t EntryRecords(const DirEntry& entry) { return ExtentNumber(entry) * 128 + entry[15]; }

std::uint16_t EntryAttributes(const DirEntry& entry) {
    // The user byte stays in the low bits beside the attribute flags.
    std::uint16_t attrib = entry[0];
    if (entry[9] & kHighBit) attrib |= kReadOnlyAttribute;
    if (entry[10] & kHighBit) attrib |= kSystemAttribute;
    if (entry[11] & kHighBit) attrib |= kArchiveAttribute;
    return attrib;
}

DirEntry EncodeDirEntry(const DirEntryFields& fields) {
    DirEntry entry{};
    entry[0] = fields.user;
    // Characters past 8 in the name or 3 in the type are dropped; shorter parts are padded with
    // blanks.
    for (std::size_t k = 0; k < 8; ++k)
        entry[1 + k] = k < fields.name.size() ? static_cast<std::uint8_t>(fields.name[k]) : std::uint8_t{' '};
    for (std::size_t k = 0; k < 3; ++k)
        entry[9 + k] = k < fields.type.size() ? static_cast<std::uint8_t>(fields.type[k]) : std::uint8_t{' '};
    // The attributes are bit 7 of the type's three characters.
    if (fields.attributes & kReadOnlyAttribute) entry[9] |= kHighBit;
    if (fields.attributes & kSystemAttribute) entry[10] |= kHighBit;
    if (fields.attributes & kArchiveAttribute) entry[11] |= kHighBit;
    entry[12] = fields.EX;
    entry[13] = fields.lastRecordBytes;
    entry[14] = fields.S2;
    entry[15] = fields.RC;
    const std::size_t width = fields.wideBlocks ? 2 : 1;
    // Wide pointers fit 8 per entry, byte pointers 16; further blocks are not written. Block
    // 0x1234 wide is stored as 0x34, 0x12.
    for (std::size_t s = 0; s < fields.blocks.size() && 16 + (s + 1) * width <= kEntryBytes; ++s) {
        const auto block = static_cast<std::uint32_t>(fields.blocks[s]);
        entry[16 + s * width] = static_cast<std::uint8_t>(block & 0xFF);
        if (fields.wideBlocks) entry[17 + s * width] = static_cast<std::uint8_t>(block >> 8);
    }
    return entry;
}

bool IsSoundNameField(const std::uint8_t* nameAndType) {
    for (std::size_t k = 0; k < 11; ++k) {
        const std::uint8_t c = nameAndType[k] & ~kHighBit;
        if (c < 0x20 || c >= 0x7F) return false;
    }
    // A name with a non-blank first character passes; a blank first character passes only when the
    // whole name is blank and the type is not, so an all-blank field fails.
    if ((nameAndType[0] & ~kHighBit) != ' ') return true;
    const auto blank = [&](std::size_t k) { return (nameAndType[k] & ~kHighBit) == ' '; };
    bool nameBlank = true, typeBlank = true;
    for (std::size_t k = 0; k < 8; ++k) nameBlank = nameBlank && blank(k);
    for (std::size_t k = 8; k < 11; ++k) typeBlank = typeBlank && blank(k);
    return nameBlank && !typeBlank;
}

bool HasIllegalNameChar(std::string_view part, Prompt& prompt) {
    const bool illegal =
        std::any_of(part.begin(), part.end(), [](char c) { return kCpmNameChars.find(c) == std::string_view::npos; });
    // One message for the whole part, however many characters fail.
    if (illegal) prompt.Message("Illegal Character in File Name", "Name Error");
    return illegal;
}

}  // namespace morvane
