#include "core/transfer/delete.h"

#include <algorithm>

#include "core/disk/directory_entry.h"
#include "core/disk/listing.h"
#include "core/opening/chosen_format.h"
#include "core/platform/host_path.h"
#include "core/text/strings.h"
#include "core/transfer/several_files.h"
#include "core/transfer/writable_image.h"
#include "core/transfer/write_guard.h"

namespace morvane {

Status ClearFileEntries(OpenDisk& disk, const std::string& ft, int user) {
    Directory directory = Directory::Read(disk);
    return ClearFileEntries(disk, directory, ft, user);
}

Status ClearFileEntries(OpenDisk& disk, Directory& directory, const std::string& ft, int user) {
    for (std::int32_t de = 0; de < directory.Count(); ++de) {
        DirEntry entry = directory.Entry(de);
        if (entry[0] != user || EntryName(entry) != ft) continue;
        entry[0] = kFreeEntry;
        directory.SetEntry(de, entry);
    }
    return directory.WriteChanged(disk);
}

Outcome DeleteImageFile(Session& state, const std::string& ft, int user) {
    if (!ImageIsWritable(state)) return Outcome::Refusal();
    const Status cleared = ClearFileEntries(state.disk, ft, user);
    ListWrittenDisk(state);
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
    if (!state.disk.IsOpen()) return Outcome::Refusal();
    return DeleteImageFile(state, name, user);
}

}  // namespace morvane
