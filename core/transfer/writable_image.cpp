#include "core/transfer/writable_image.h"

#include "core/containers/container_image.h"
#include "core/disk/addressing.h"
#include "core/disk/listing.h"

namespace morvane {

bool ImageIsWritable(Session& session) {
    const OpenDisk& disk = session.disk;
    // Changes go to the file now at the image's path, never to one that has been replaced or removed.
    if (!FollowImageFile(session.disk, session.files)) return false;
    if (disk.imageFile->ReadOnly()) {
        const auto* container = dynamic_cast<const ContainerImageFile*>(disk.imageFile.get());
        session.prompt.Message("File '" + disk.imagePath + "' is read-only: " +
                                   (container ? container->ReadOnlyReason()
                                              : std::string("files cannot be added or deleted")),
                               "Read Only");
        return false;
    }
    // Writing through such a table would put one sector over another: another file's data, the
    // directory, or a record beyond the image's end.
    if (!TableGivesEachSectorItsOwnRecord(disk)) {
        session.prompt.Message(
            "The viewing skew puts two sectors of a track in one place: files cannot be added or "
            "deleted until it is set to 0 to " +
                std::to_string(disk.SPT),
            "Viewing Skew");
        return false;
    }
    return true;
}

}  // namespace morvane
