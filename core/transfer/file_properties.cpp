/*
 * Reads and rewrites a CP/M file's read-only, system and archive bits and its user byte.
 * PropertiesOf decodes these from a listed file. SetFileProperties rereads the directory, finds
 * the file by name and user, changes byte 0 and the high bits of bytes 9–11 in each of its
 * entries, and writes the changed directory once. ChangeFileProperties runs that only on an open,
 * writable image the write guard allows, then keeps the written disk.
 */
#include "core/transfer/file_properties.h"

#include "core/disk/decoded_directory.h"
#include "core/disk/directory_entry.h"
#include "core/disk/entry_kind.h"
#include "core/disk/listing.h"
#include "core/opening/chosen_format.h"
#include "core/transfer/rename.h"
#include "core/transfer/writable_image.h"
#include "core/transfer/write_guard.h"

namespace morvane {

namespace {
constexpr std::uint8_t kHighBit = 0x80;

std::uint8_t WithHighBit(std::uint8_t c, bool set) {
    // For example, setting the bit on 0x43 gives 0xC3, and clearing it gives 0x43 back; the low
    // seven bits are never touched.
    return static_cast<std::uint8_t>(set ? c | kHighBit : c & ~kHighBit);
}
}  // namespace

FileProperties PropertiesOf(const ListedFile& file) {
    return {(file.attributes & kReadOnlyAttribute) != 0, (file.attributes & kSystemAttribute) != 0,
            (file.attributes & kArchiveAttribute) != 0, file.user};
}

Outcome SetFileProperties(OpenDisk& disk, const std::string& name, int user, const FileProperties& wanted,
                          Prompt& prompt) {
    // Valid users run from 0 to areas.last; the check happens before anything is read.
    if (const UserAreas areas = UserAreasOf(disk); wanted.user < 0 || wanted.user > areas.last) {
        prompt.Message(UserAreaBeyondText(wanted.user, areas), "User Area");
        return Outcome::Refusal();
    }
    // The directory is read fresh, so a change made since the listing is seen.
    Directory directory = Directory::Read(disk);
    const DecodedDirectory decoded = DecodeDirectory(directory, RulesOf(disk));
    const ListedFile* file = decoded.FileNamed(name, user);
    if (!file) return Outcome::Failure("File '" + name + "' is no longer on the disk");
    // The name clash is checked only when the file moves to another user area.
    if (wanted.user != user && NameTakenInUserArea(decoded, name, wanted.user, "", prompt)) return Outcome::Refusal();
    for (const std::int32_t de : file->entries) {
        DirEntry entry = directory.Entry(de);
        entry[0] = static_cast<std::uint8_t>(wanted.user);
        entry[9] = WithHighBit(entry[9], wanted.readOnly);
        entry[10] = WithHighBit(entry[10], wanted.system);
        entry[11] = WithHighBit(entry[11], wanted.archive);
        directory.SetEntry(de, entry);
    }
    return Outcome::From(directory.WriteChanged(disk));
}

Outcome ChangeFileProperties(Session& state, const std::string& name, int user, const FileProperties& wanted,
                             ImplausibleWrites guard) {
    if (!state.disk.IsOpen() || !ImageIsWritable(state) || !DirectoryWriteAllowed(state, guard)) return Outcome::Refusal();
    const Outcome changed = SetFileProperties(state.disk, name, user, wanted, state.prompt);
    // The disk is kept after a refusal or failure as well as after a success.
    KeepWrittenDisk(state);
    return changed;
}

}  // namespace morvane
