#pragma once
// The 32-byte CP/M directory entry: reading and writing one in place, and its decoders.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/disk/open_disk.h"
#include "core/platform/prompt.h"
#include "core/result.h"

namespace morvane {

using DirEntry = std::array<std::uint8_t, 32>;

// Byte 0 of an entry no file holds; a blank image is all of it, which CP/M reads as an empty directory.
inline constexpr std::uint8_t kFreeEntry = 0xE5;

// Characters allowed in the name and type parts of a new CP/M file name.
inline constexpr std::string_view kCpmNameChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%()-+/";

DirEntry ReadDirEntry(OpenDisk& disk, std::int32_t de);
// Writes the entry over its place; the other three entries of the record stay as read.
Status WriteDirEntry(OpenDisk& disk, std::int32_t de, const DirEntry& entry);

// "NAME.TYP" with bit 7 (the attributes) cleared in every character, whatever byte UU holds
// (KindOfEntry says what the entry is).
std::string EntryName(const DirEntry& entry);
// The one comparison of names: whether a name (typed in any case, "FOO" for "FOO."; or another
// entry's) finds the name `listed` as EntryName gives it. Names that differ only in case are twins.
bool TypedNameFinds(const std::string& typed, const std::string& listed);
// Whether it is `listed` byte for byte ("FOO" for "FOO." too): of twins, the one meant.
bool TypedNameIs(const std::string& typed, const std::string& listed);

// The entry's extent number: EX holds the extent within its module, S2 counts modules of 32 extents.
std::int32_t ExtentNumber(const DirEntry& entry);
// Records up to the end of the last logical extent the entry covers: extent x 128 + RC.
std::int32_t EntryRecords(const DirEntry& entry);

// Byte 13 of a file's last entry: how many bytes of the last record are the file's, 1-127 (0: all). Some
// systems (isx) store the bytes left unused instead; `reversed` reads and writes that form.
inline std::uint8_t LastRecordByteField(std::int64_t fileBytes, bool reversed) {
    const auto used = static_cast<std::uint8_t>(fileBytes % 128);
    return reversed && used != 0 ? static_cast<std::uint8_t>(128 - used) : used;
}
inline std::uint8_t LastRecordBytesOf(std::uint8_t field, bool reversed) {
    return reversed && field >= 1 && field <= 127 ? static_cast<std::uint8_t>(128 - field) : field;
}
// The attribute word: the user number in the low byte, and these bits.
inline constexpr std::uint16_t kReadOnlyAttribute = 0x100;  // bit 7 of T1
inline constexpr std::uint16_t kArchiveAttribute = 0x200;   // bit 7 of T3
inline constexpr std::uint16_t kSystemAttribute = 0x400;    // bit 7 of T2

// The user number an attribute word holds.
inline int UserOfAttributes(std::uint16_t attrib) { return attrib & 0xFF; }

// The entry's attribute word.
std::uint16_t EntryAttributes(const DirEntry& entry);

// The fields of an entry as EncodeDirEntry writes them.
struct DirEntryFields {
    std::uint8_t user = 0;               // byte 0: the user number 0-31, or kFreeEntry
    std::string name{}, type{};          // blank-padded to 8 and 3 characters, longer ones cut
    std::uint16_t attributes = 0;        // kReadOnlyAttribute, kSystemAttribute, kArchiveAttribute
    std::uint8_t EX = 0;                 // byte 12: the extent within its module
    std::uint8_t lastRecordBytes = 0;    // byte 13 as stored (LastRecordByteField)
    std::uint8_t S2 = 0;                 // byte 14: modules of 32 extents
    std::uint8_t RC = 0;                 // byte 15: records of the last logical extent
    std::vector<std::int32_t> blocks{};  // block pointers from byte 16: 16 of one byte, or 8 of two
    bool wideBlocks = false;             // two bytes a pointer, least significant first (DSM > 255)
};
// The entry's 32 bytes. The attribute word's low byte is not read (user is byte 0); pointers beyond
// the 16 bytes of the allocation field are left out.
DirEntry EncodeDirEntry(const DirEntryFields& fields);

// Whether the 11 bytes of a name and type (bit 7, the attributes, cleared) read as a file's name:
// printable, and not starting with a blank unless the name is all blanks and the type is not (the
// import writes ".ABC" so). The directory check and the import hold names to this one rule.
bool IsSoundNameField(const std::uint8_t* nameAndType);
// Tells the user and returns true at the first character outside kCpmNameChars.
bool HasIllegalNameChar(std::string_view part, Prompt& prompt);

}  // namespace morvane
