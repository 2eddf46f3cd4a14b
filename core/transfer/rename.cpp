/*
 * Renames a CP/M file by rewriting the name bytes of every directory entry (extent) that belongs
 * to it. AskAndRenameImageFile asks for the new name and passes it to RenameImageFile.
 * RenameImageFile checks that the image is open and writable and that the write guard allows a
 * directory write, then calls RenameFileEntries. RenameFileEntries checks the name with CpmNameOf,
 * reads and decodes the directory afresh, and confirms that the file is still there and that the
 * new name is free. It then writes the changed directory in one call.
 */
#include "core/transfer/rename.h"

#include <algorithm>
#include <optional>

#include "core/disk/decoded_directory.h"
#include "core/disk/directory_entry.h"
#include "core/disk/listing.h"
#include "core/opening/chosen_format.h"
#include "core/text/strings.h"
#include "core/transfer/cpm_name.h"
#include "core/transfer/writable_image.h"
#include "core/transfer/write_guard.h"

namespace morvane {

namespace {
// Bit 7 of each name byte carries an attribute, not part of the name, so this mask separates the
// two.
constexpr std::uint8_t kHighBit = 0x80;
}  // namespace

bool NameTakenInUserArea(const DecodedDirectory& decoded, const std::string& name, int user, const std::string& self,
                         Prompt& prompt) {
    const std::vector<std::string> alike = decoded.NamesAlike(name, user);
    // An empty list passes all_of, so a name with no match is free. A list holding only the
    // renamed file itself (compared byte for byte) passes too. So renaming foo.txt to FOO.TXT,
    // where alike is {"foo.txt"} and self is "foo.txt", is no clash.
    if (std::all_of(alike.begin(), alike.end(), [&](const std::string& listed) { return listed == self; }))
        return false;
    prompt.Message("File '" + name + "' already exists in user area " + std::to_string(user), "Name Exists");
    return true;
}

Outcome RenameFileEntries(OpenDisk& disk, const std::string& name, int user, const std::string& newName,
                          Prompt& prompt) {
    // A nullopt means CpmNameOf has already told the user why, so the refusal adds no message.
    const std::optional<CpmName> cpmName = CpmNameOf(Trim(newName), prompt);
    if (!cpmName) return Outcome::Refusal();
    // The directory is read now rather than taken from the listing, so the entry numbers match the
    // image. A file that has gone since it was listed is a failure, not a refusal.
    Directory directory = Directory::Read(disk);
    const DecodedDirectory decoded = DecodeDirectory(directory, RulesOf(disk));
    const ListedFile* file = decoded.FileNamed(name, user);
    if (!file) return Outcome::Failure("File '" + name + "' is no longer on the disk");
    if (NameTakenInUserArea(decoded, cpmName->Listed(), user, name, prompt)) return Outcome::Refusal();
    // The name field as the import writes it; the attributes in bit 7 of each character stay.
    const DirEntry named = EncodeDirEntry({static_cast<std::uint8_t>(user), cpmName->base, cpmName->ext});
    for (const std::int32_t de : file->entries) {
        DirEntry entry = directory.Entry(de);
        for (std::size_t k = 1; k <= 11; ++k)
            entry[k] = static_cast<std::uint8_t>((named[k] & ~kHighBit) | (entry[k] & kHighBit));
        directory.SetEntry(de, entry);
    }
    // All extents are changed in memory first, then the changed entries go out in a single write.
    return Outcome::From(directory.WriteChanged(disk));
}

Outcome RenameImageFile(Session& state, const std::string& name, int user, const std::string& newName,
                        ImplausibleWrites guard) {
    if (!state.disk.IsOpen() || !ImageIsWritable(state) || !DirectoryWriteAllowed(state, guard)) return Outcome::Refusal();
    const Outcome renamed = RenameFileEntries(state.disk, name, user, newName, state.prompt);
    // Runs whatever the rename's outcome, including a refusal.
    KeepWrittenDisk(state);
    return renamed;
}

Outcome AskAndRenameImageFile(Session& state, const std::string& name, int user, ImplausibleWrites guard) {
    // Writability is checked before asking for a name, so a read-only image never asks. The write
    // guard is consulted only afterwards, in RenameImageFile.
    if (!state.disk.IsOpen() || !ImageIsWritable(state)) return Outcome::Refusal();
    const std::string newName = Trim(state.prompt.Input("New name for '" + name + "'", "Rename"));
    // A blank answer, or one of spaces only, renames nothing.
    if (newName.empty()) return Outcome::Refusal();
    return RenameImageFile(state, name, user, newName, guard);
}

}  // namespace morvane
