#include "core/containers/container_image.h"

#include <algorithm>

#include "core/platform/disk_container.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

// A CFI file's tracks decoded one after another; the check has walked every block.
Bytes DecodeCfi(std::span<const std::uint8_t> f) {
    Bytes disk;
    std::size_t at = 0;
    while (at + 2 <= f.size()) {
        const std::size_t end = at + 2 + (f[at] | f[at + 1] << 8);
        for (at += 2; at + 2 <= end;) {
            const int word = f[at] | f[at + 1] << 8;
            if (word & 0x8000) {
                disk.insert(disk.end(), static_cast<std::size_t>(word & 0x7FFF), f[at + 2]);
                at += 3;
            } else {
                disk.insert(disk.end(), f.begin() + static_cast<std::ptrdiff_t>(at + 2),
                            f.begin() + static_cast<std::ptrdiff_t>(at + 2 + static_cast<std::size_t>(word)));
                at += 2 + static_cast<std::size_t>(word);
            }
        }
        at = end;
    }
    return disk;
}

bool NamedCfi(const std::string& path) {
    return path.size() >= 4 && EqualsIgnoreCase(std::string_view(path).substr(path.size() - 4), ".cfi");
}

std::string CannotOpen(const std::string& path, const std::string& why) {
    return "File '" + path + "' cannot be opened: " + why;
}

}  // namespace

ContainerImageFile::ContainerImageFile(ContainerKind kind, Bytes bytes, ContainerGeometry geometry,
                                       std::vector<bool> read, std::int64_t trackBytes)
    : kind_(kind),
      disk_(std::move(bytes), true),
      geometry_(std::move(geometry)),
      read_(std::move(read)),
      trackBytes_(trackBytes) {}

Status ContainerImageFile::WriteRecord(std::int64_t, const Record&) {
    return Status::Fail(ContainerReadOnlyReason(kind_));
}

std::optional<std::string> ContainerImageFile::MissingSectorOf(std::int64_t n) const {
    if (read_.empty() || n < 1 || geometry_.sectorBytes < 1) return std::nullopt;
    const std::int64_t sector = (n - 1) * kRecordBytes / geometry_.sectorBytes;
    if (sector >= static_cast<std::int64_t>(read_.size()) || read_[static_cast<std::size_t>(sector)])
        return std::nullopt;
    const std::int64_t track = sector / geometry_.sectorsPerTrack;
    const int id =
        geometry_.firstSector[static_cast<std::size_t>(track)] + static_cast<int>(sector % geometry_.sectorsPerTrack);
    return "sector " + std::to_string(id) + " of cylinder " + std::to_string(track / geometry_.heads) + ", head " +
           std::to_string(track % geometry_.heads);
}

std::string ContainerReadOnlyReason(ContainerKind kind) {
    return "Morvane does not write " + ContainerKindName(kind) + " files; convert the disk first";
}

std::string ContainerCaptionNote(const ContainerImageFile& file) {
    const std::int64_t missing = file.MissingSectors();
    return " (read-only: " + ContainerReadOnlyReason(file.kind()) +
           (missing == 0
                ? std::string()
                : "; " + std::to_string(missing) + (missing == 1 ? " sector is" : " sectors are") + " missing or bad") +
           ")";
}

Result<std::unique_ptr<RecordFile>> DiskInContainer(const std::string& path, std::unique_ptr<RecordFile> file) {
    const std::int64_t length = file->Length();
    const Bytes start = file->ReadRecords(1, 1);
    const std::size_t known = static_cast<std::size_t>(std::min<std::int64_t>(length, kContainerSignatureBytes));
    const bool namedCfi = NamedCfi(path);
    const auto kind = ContainerSignature(std::span(start).first(known), namedCfi);
    if (!kind) return file;
    if (length > kLargestContainerBytes)
        return Result<std::unique_ptr<RecordFile>>::Fail(
            CannotOpen(path, "too large for a " + ContainerKindName(*kind) + " file"));
    Bytes whole = file->ReadRecords(1, (length + kRecordBytes - 1) / kRecordBytes);
    whole.resize(static_cast<std::size_t>(length));
    const auto layout = CheckContainer(*kind, whole);
    if (!layout) return Result<std::unique_ptr<RecordFile>>::Fail(CannotOpen(path, layout.error()));

    // A CFI file is its tracks compressed, a YDSK file a plain image after its header: read as they are.
    if (*kind == ContainerKind::Cfi)
        return std::unique_ptr<RecordFile>(std::make_unique<ContainerImageFile>(
            *kind, DecodeCfi(whole), ContainerGeometry{}, std::vector<bool>{}, layout->trackBytes));
    if (*kind == ContainerKind::Ydsk)
        return std::unique_ptr<RecordFile>(std::make_unique<ContainerImageFile>(
            *kind, Bytes(whole.begin() + 128, whole.end()), ContainerGeometry{}, std::vector<bool>{}, 0));

    auto geometry = GeometryToRead(*layout);
    if (!geometry) return Result<std::unique_ptr<RecordFile>>::Fail(CannotOpen(path, geometry.error()));
    auto sectors = ReadContainerSectors(*kind, whole, *geometry);
    if (!sectors) return Result<std::unique_ptr<RecordFile>>::Fail(CannotOpen(path, sectors.error()));
    const std::int64_t trackBytes = std::int64_t{geometry->sectorsPerTrack} * geometry->sectorBytes;
    return std::unique_ptr<RecordFile>(std::make_unique<ContainerImageFile>(
        *kind, std::move(sectors->bytes), std::move(*geometry), std::move(sectors->read), trackBytes));
}

}  // namespace morvane
