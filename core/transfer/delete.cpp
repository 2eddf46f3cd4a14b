/*
 * Deletes a CP/M file by freeing its directory entries. DeleteListedFile checks writability and
 * the directory guard, asks, then calls DeleteImageFile, which checks writability again and runs
 * ClearFileEntries. That function reads and decodes the directory, finds the file by name and user
 * area, marks its entries free in the copy read, and writes back only the changed records.
 */
#include "core/transfer/delete.h"

#include <algorithm>

#include "core/disk/decoded_directory.h"
#include "core/disk/directory_entry.h"
#include "core/disk/listing.h"
#include "core/opening/chosen_format.h"
#include "core/platform/host_path.h"
#include "core/text/strings.h"
#include "core/transfer/several_files.h"
#include "core/transfer/writable_image.h"
#include "core/transfer/write_guard.h"

namespace morvane {

void ClearEntries(Directory& directory, const std::vector<std::int32_t>& entries) {
    for (const std::int32_t de : entries) {
        DirEntry entry = directory.Entry(de);
        entry[0] = kFreeEntry;
        directory.SetEntry(de, entry);
    }
}

Status ClearFileEntries(OpenDisk& disk, const std::string& ft, int user) {
    Directory directory = Directory::Read(disk);
    const DecodedDirectory decoded = DecodeDirectory(directory, RulesOf(disk));
    const ListedFile* file = decoded.FileNamed(ft, user);
    // A name not found in that user area is no failure: nothing is written and Ok comes back.
    if (!file) return Status::Ok();
    ClearEntries(directory, file->entries);
    return directory.WriteChanged(disk);
}

Outcome DeleteImageFile(Session& state, const std::string& ft, int user) {
    if (!ImageIsWritable(state)) return Outcome::Refusal();
    const Status cleared = ClearFileEntries(state.disk, ft, user);
    // Runs whether or not clearing failed; the status is returned after it.
    KeepWrittenDisk(state);
    return Outcome::From(cleared);
}

Outcome DeleteListedFile(Session& state, const std::string& name, int user, const FileChoices& choices) {
    // Refused before asking: the answer could not be carried out.
    if (state.disk.IsOpen() && !ImageIsWritable(state)) return Outcome::Refusal();
    if (!DirectoryWriteAllowed(state, choices.guard)) return Outcome::Refusal();
    // The same name in another user area is another file: the question says which.
    const std::string question =
        TextAboutFile("Delete File '" + name + "'", name, SharedNameUserArea(state.disk, name, user));
    if (!AskAboutFile(state.prompt, choices.toAll, question, "DELETE?", QuestionKind::Destructive))
        return Outcome::Refusal();
    // Checked again after asking: with no image open, the first check let the question through.
    if (!state.disk.IsOpen()) return Outcome::Refusal();
    return DeleteImageFile(state, name, user);
}

}  // namespace morvane
