/*
 * Converts the open disk between a raw image and a container file (Extended CPC DSK or ImageDisk).
 * ConvertedDisk reads every record of the image. For a raw target it returns them as they are.
 * Otherwise RawGeometry works out a geometry, NewContainer builds the container, and
 * WholeDiskInContainer reads it back; the result is given only if it matches the bytes.
 * ConvertOpenDisk adds the overwrite question, the write through HostFiles and the message about
 * dropped sectors. The source counts as a container when its image file is a ContainerImageFile.
 */
#include "core/tools/disk_convert.h"

#include "core/containers/container_image.h"
#include "core/platform/disk_container.h"

namespace morvane {

namespace {

// The raw image's geometry: that of the libdsk format its format names, else as its format or
// catalogue type tells it, one side with sectors numbered from 1.
Result<ContainerGeometry> RawGeometry(const OpenDisk& disk, std::int64_t length) {
    // A named libdsk format takes precedence; its geometry must cover exactly the image's length.
    // If the format's geometry cannot be found, that failure is returned as it is.
    if (disk.format && !disk.format->libdskFormat.empty()) {
        Result<ContainerGeometry> named = LibdskFormatGeometry(disk.format->libdskFormat);
        if (named && named->DiskBytes() != length)
            return Result<ContainerGeometry>::Fail("the image is not as large as libdsk's format '" +
                                                   disk.format->libdskFormat + "'");
        return named;
    }
    ContainerGeometry g;
    g.heads = 1;
    if (disk.format) {
        // A format whose disk starts after a header is refused, since the image's bytes would not
        // begin with the first sector.
        if (disk.format->offsetBytes != 0)
            return Result<ContainerGeometry>::Fail("the format's disk starts after a header of its own");
        g.sectorBytes = disk.format->sectorBytes;
        g.sectorsPerTrack = disk.format->sectorsPerTrack;
    } else {
        // Without a format, each record is taken as one sector and the disk's SPT as the sectors
        // per track.
        g.sectorBytes = kRecordBytes;
        g.sectorsPerTrack = disk.SPT;
    }
    // The product is computed in 64 bits, and the check against 1 also keeps the division from
    // seeing zero. With 512-byte sectors, 9 per track, a 737280-byte image has 4608-byte tracks
    // and so 160 cylinders, all on head 0.
    const std::int64_t trackBytes = std::int64_t{g.sectorBytes} * g.sectorsPerTrack;
    if (trackBytes < 1 || length % trackBytes != 0)
        return Result<ContainerGeometry>::Fail("the image is not a whole number of its format's tracks");
    g.cylinders = static_cast<int>(length / trackBytes);
    // Every cylinder's first sector ID is 1, and every sector is marked as held.
    g.firstSector.assign(static_cast<std::size_t>(g.cylinders), 1);
    g.held.assign(static_cast<std::size_t>(g.Sectors()), true);
    return g;
}

}  // namespace

std::optional<ConvertTo> ConvertToNamed(std::string_view name) {
    if (name == "raw") return ConvertTo::Raw;
    if (name == "edsk") return ConvertTo::ExtendedCpcDsk;
    if (name == "imd") return ConvertTo::ImageDisk;
    return std::nullopt;
}

ConvertTo UsualConversion(const OpenDisk& disk) {
    // A container converts to a raw image; anything else converts to an Extended CPC DSK.
    return dynamic_cast<const ContainerImageFile*>(disk.imageFile.get()) ? ConvertTo::Raw
                                                                         : ConvertTo::ExtendedCpcDsk;
}

std::int64_t SectorsDropped(const OpenDisk& disk) {
    const auto* container = dynamic_cast<const ContainerImageFile*>(disk.imageFile.get());
    // A raw image records no sectors, so it gives 0.
    return container ? static_cast<std::int64_t>(container->SectorsOutsideGeometry().size()) : 0;
}

Result<Bytes> ConvertedDisk(const OpenDisk& disk, ConvertTo to, bool dropOutside) {
    RecordFile& image = *disk.imageFile;
    const std::int64_t length = image.Length();
    const auto* container = dynamic_cast<const ContainerImageFile*>(&image);
    // Missing or bad sectors refuse every target, including a raw one, before any bytes are read.
    if (container && container->MissingSectors())
        return Result<Bytes>::Fail("the container lacks " + std::to_string(container->MissingSectors()) +
                                   " sectors of its disk or holds them bad");
    // Sectors outside the geometry refuse the conversion unless they may be dropped. The message
    // names the first one and counts the rest: three such sectors give "(and 2 more)".
    if (container && !dropOutside && !container->SectorsOutsideGeometry().empty()) {
        const auto& outside = container->SectorsOutsideGeometry();
        const ContainerSector& first = outside.front();
        const std::string more =
            outside.size() == 1 ? std::string() : " (and " + std::to_string(outside.size() - 1) + " more)";
        return Result<Bytes>::Fail("sector " + std::to_string(first.id) + " of cylinder " +
                                   std::to_string(first.cylinder) + ", head " + std::to_string(first.head) + more +
                                   " lies outside the disk's geometry and would be dropped");
    }
    if (length % kRecordBytes != 0) return Result<Bytes>::Fail("the image is not a whole number of records");
    // Reading from record 1 for length/kRecordBytes records takes the whole image.
    Bytes bytes = image.ReadRecords(1, length / kRecordBytes);
    // A raw target gets the bytes without any read-back check.
    if (to == ConvertTo::Raw) return bytes;

    const ContainerKind kind = to == ConvertTo::ImageDisk ? ContainerKind::ImageDisk : ContainerKind::ExtendedCpcDsk;
    const Result<ContainerGeometry> geometry = RawGeometry(disk, length);
    if (!geometry) return geometry.status();
    Result<Bytes> made = NewContainer(kind, *geometry, bytes);
    if (!made) return made;
    // If the new container does not decode to exactly the same bytes, nothing is given back.
    const Result<Bytes> back = WholeDiskInContainer(kind, *made);
    if (!back || *back != bytes)
        return Result<Bytes>::Fail("the new " + ContainerKindName(kind) + " file does not read back as the disk");
    return made;
}

Outcome ConvertOpenDisk(const OpenDisk& disk, ConvertTo to, const std::string& path, HostFiles& files, Prompt& prompt,
                        bool dropOutside) {
    // With no image open, the result is a refusal with no message.
    if (!disk.IsOpen()) return Outcome::Refusal();
    // The conversion runs before the overwrite question, so a disk that cannot convert never
    // prompts.
    const Result<Bytes> converted = ConvertedDisk(disk, to, dropOutside);
    if (!converted) return Outcome::Failure("Cannot write '" + path + "': " + converted.error());
    // Answering No to the overwrite question is a refusal, and nothing is written.
    if (files.SomethingAt(path) &&
        !prompt.Question("File '" + path + "' Exists\r\nOverwrite ?", "File Exists", QuestionKind::Destructive))
        return Outcome::Refusal();
    if (Status written = files.WriteFile(path, *converted); !written) return Outcome::Failure(written.error());
    // Dropped sectors are counted only when dropping was allowed, and only after the write
    // succeeded: 1 gives "1 sector", 5 give "5 sectors".
    if (const std::int64_t dropped = dropOutside ? SectorsDropped(disk) : 0; dropped > 0)
        prompt.Message(
            std::to_string(dropped) + (dropped == 1 ? " sector" : " sectors") + " outside the disk's geometry dropped",
            "Convert");
    return Outcome::Success();
}

}  // namespace morvane
