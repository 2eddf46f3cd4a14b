#include "core/containers/container_image.h"

#include <algorithm>

#include "core/containers/container_label.h"
#include "core/containers/raw_like_check.h"
#include "core/containers/track_records.h"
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

// A checked container's disk in track order, and what was read of it.
struct ContainerDisk {
    ContainerLayout layout;
    Bytes disk;
    ContainerGeometry geometry;
    std::vector<bool> read;         // per sector: its bytes read as data (sound or deleted)
    std::vector<SectorData> marks;  // per sector: what the disk holds of it; empty when all is sound
    std::int64_t trackBytes = 0;
    std::vector<ContainerSector> outside;  // sectors recorded that the geometry does not place
};

// The sectors a container records that `g` places nowhere: another size, a number past the track's
// sectors, a number listed twice on its track (the first is the one read). Each at its track's place.
std::vector<ContainerSector> SectorsOutside(const ContainerLayout& layout, const ContainerGeometry& g) {
    std::vector<ContainerSector> outside;
    for (const ContainerTrack& t : layout.tracks) {
        const std::size_t track =
            static_cast<std::size_t>(t.cylinder) * static_cast<std::size_t>(g.heads) + static_cast<std::size_t>(t.head);
        std::set<int> seen;
        for (const ContainerSector& s : t.sectors) {
            const int k = track < g.firstSector.size() ? s.id - g.firstSector[track] : -1;
            if (seen.insert(s.id).second && s.bytes == g.sectorBytes && k >= 0 && k < g.sectorsPerTrack) continue;
            ContainerSector at = s;
            at.cylinder = t.cylinder;
            at.head = t.head;
            outside.push_back(at);
        }
    }
    return outside;
}

Result<ContainerDisk> ReadContainerDisk(ContainerKind kind, std::span<const std::uint8_t> whole) {
    auto layout = CheckContainer(kind, whole);
    if (!layout) return layout.status();
    ContainerDisk disk{*layout, {}, {}, {}, {}, layout->trackBytes, {}};
    // A CFI file is its tracks compressed, a YDSK file a plain image after its header: read as they are.
    if (kind == ContainerKind::Cfi) {
        disk.disk = DecodeCfi(whole);
        return disk;
    }
    if (kind == ContainerKind::Ydsk) {
        disk.disk.assign(whole.begin() + 128, whole.end());
        disk.trackBytes = 0;
        return disk;
    }
    // A SIMH file is its sectors in order, each one's 128 data bytes framed: read without libdsk,
    // whose driver reads 254 tracks whatever the file holds.
    if (kind == ContainerKind::Simh) {
        disk.disk = SimhDisk(whole, layout->cylinders);
        if (auto geometry = GeometryToRead(*layout)) disk.geometry = std::move(*geometry);
        disk.trackBytes = std::int64_t{layout->sectorsPerTrack} * layout->sectorBytes;
        return disk;
    }
    auto geometry = GeometryToRead(*layout);
    if (!geometry) return geometry.status();
    auto sectors = ReadContainerSectors(kind, whole, *geometry);
    if (!sectors) return sectors.status();
    disk.trackBytes = std::int64_t{geometry->sectorsPerTrack} * geometry->sectorBytes;
    disk.disk = std::move(sectors->bytes);
    disk.read = std::move(sectors->read);
    // A sector libdsk could not read is missing, whatever its mark; one read with a data error is
    // doubtful, and counts as not read for a write.
    disk.marks.assign(disk.read.size(), SectorData::Sound);
    for (std::size_t n = 0; n < disk.read.size(); ++n) {
        const SectorData mark = geometry->marks.empty() ? SectorData::Sound : geometry->marks[n];
        disk.marks[n] = disk.read[n] ? mark : SectorData::Missing;
        disk.read[n] = disk.read[n] && ReadsAsData(mark);
    }
    disk.outside = SectorsOutside(*layout, *geometry);
    disk.geometry = std::move(*geometry);
    return disk;
}

// An ImageDisk file's comment: the text between its first line (the writer's version and a time
// stamp, which libdsk writes anew) and the 0x1A that ends it.
std::span<const std::uint8_t> ImageDiskComment(std::span<const std::uint8_t> file) {
    const auto end = std::find(file.begin(), file.end(), std::uint8_t{0x1A});
    const auto line = std::find(file.begin(), end, std::uint8_t{'\n'});
    return line == end ? std::span<const std::uint8_t>() : std::span(line + 1, end);
}

// What must hold of a container's copy after a write besides its disk: each track's sector IDs, in
// the order the container lists them; an ImageDisk file's comment; a YDSK file's header.
// The tracks as recorded, too (ImageDisk, CPC DSK, Extended CPC DSK): every untouched track record
// byte for byte, and the header of each written one.
bool KeepsWhatSurrounds(ContainerKind kind, std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
                        const ContainerLayout& was, const ContainerLayout& is,
                        const std::vector<std::pair<int, int>>& touched) {
    if (was.tracks != is.tracks || !KeepsTrackRecords(kind, before, after, touched)) return false;
    if (kind == ContainerKind::ImageDisk) {
        const auto a = ImageDiskComment(before), b = ImageDiskComment(after);
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    if (kind == ContainerKind::Ydsk) return std::equal(before.begin(), before.begin() + 128, after.begin());
    return true;
}

std::string CannotOpen(const std::string& path, const std::string& why) {
    return "File '" + path + "' cannot be opened: " + why;
}

}  // namespace

ContainerImageFile::ContainerImageFile(ContainerKind kind, Bytes bytes, ContainerGeometry geometry,
                                       std::vector<bool> read, std::int64_t trackBytes, std::vector<SectorData> marks)
    : kind_(kind),
      disk_(std::move(bytes), true),
      geometry_(std::move(geometry)),
      read_(std::move(read)),
      marks_(std::move(marks)),
      trackBytes_(trackBytes),
      writer_(WriteContainerSectors) {}

bool ContainerImageFile::ReadOnly() const { return !ReadOnlyReason().empty(); }

std::string ContainerImageFile::ReadOnlyReason() const {
    if (!MorvaneWritesKind(kind_)) return ContainerReadOnlyReason(kind_);
    if (!writable_ || !files_ || !host_ || host_->ReadOnly()) return "files cannot be added or deleted";
    return std::string();
}

FileAtPath ContainerImageFile::AtPath() const {
    if (!host_) return FileAtPath::Same;
    const FileAtPath at = host_->AtPath();
    if (at != FileAtPath::Same) return at;
    // A container that takes writes keeps its disk: a write then refuses a file changed since (Replace).
    if (writable_) return FileAtPath::Same;
    if (host_->Length() != followedLength_ || files_->ModifiedAt(path_) != followedModifiedAt_)
        return FileAtPath::Replaced;
    return FileAtPath::Same;
}

void ContainerImageFile::Follows(HostFiles& files, std::string path, std::unique_ptr<RecordFile> host) {
    files_ = &files;
    path_ = std::move(path);
    host_ = std::move(host);
    followedLength_ = host_->Length();
    followedModifiedAt_ = files_->ModifiedAt(path_);
}

void ContainerImageFile::WritesGoTo(HostFiles& files, std::string path, std::unique_ptr<RecordFile> host,
                                    Bytes container) {
    Follows(files, std::move(path), std::move(host));
    writable_ = true;
    container_ = std::move(container);
}

Status ContainerImageFile::WriteRecords(std::int64_t first, const std::uint8_t* from, std::int64_t count) {
    if (const std::string why = ReadOnlyReason(); !why.empty()) return Status::Fail(why);
    if (first < 1 || count < 0 || (first - 1 + count) * kRecordBytes > Length())
        return Status::Fail("Cannot write '" + path_ + "': the records lie beyond the disk's end");
    for (std::int64_t n = first; n < first + count; ++n)
        if (const auto missing = MissingSectorOf(n))
            return Status::Fail("Cannot write '" + path_ + "': the container lacks " + *missing);
    Bytes disk = disk_.bytes();
    std::copy(from, from + count * kRecordBytes,
              disk.begin() + static_cast<std::ptrdiff_t>((first - 1) * kRecordBytes));
    std::set<std::int64_t> records;
    for (std::int64_t n = first - 1; n < first - 1 + count; ++n) records.insert(n);
    if (holding_) {
        held_.insert(records.begin(), records.end());
        disk_ = MemoryRecordFile(std::move(disk));
        return Status::Ok();
    }
    return Replace(disk, records);
}

void ContainerImageFile::HoldWrites() {
    if (holding_) return;
    holding_ = true;
    heldFrom_ = disk_.bytes();
    held_.clear();
}

Status ContainerImageFile::WriteHeld() {
    if (!holding_) return Status::Ok();
    holding_ = false;
    if (held_.empty()) return Status::Ok();
    const Bytes disk = disk_.bytes();
    disk_ = MemoryRecordFile(std::move(heldFrom_));
    const Status replaced = Replace(disk, held_);
    held_.clear();
    return replaced;
}

void ContainerImageFile::DropHeld() {
    if (!holding_) return;
    holding_ = false;
    disk_ = MemoryRecordFile(std::move(heldFrom_));
    held_.clear();
}

Status ContainerImageFile::Replace(const Bytes& disk, const std::set<std::int64_t>& records) {
    const auto failure = [this](const std::string& why) {
        return Status::Fail("Cannot write '" + path_ + "': " + why);
    };
    // Another program may have changed the file since it was opened: its changes are not overwritten.
    const Result<Bytes> now = files_->ReadFile(path_);
    if (!now) return now.status();
    if (*now != container_) return failure("the file was changed by another program since it was opened");

    const std::vector<std::int64_t> changed(records.begin(), records.end());
    const Result<Bytes> copy = writer_(kind_, container_, geometry_, disk, changed);
    if (!copy) return failure(copy.error());
    // The copy opened again: every sector, changed or not, as meant, and nothing around them lost.
    const Result<ContainerDisk> reopened = ReadContainerDisk(kind_, *copy);
    if (!reopened) return failure("the written copy does not open again: " + reopened.error());
    const Result<ContainerLayout> was = CheckContainer(kind_, container_);
    if (!was || reopened->disk != disk || (!read_.empty() && reopened->read != read_) ||
        !KeepsWhatSurrounds(kind_, container_, *copy, *was, reopened->layout, TracksOf(records)))
        return failure("the written copy does not read back as written; the file is left as it was");
    // The copy reaches the disk before it replaces the file: a power cut leaves one whole container.
    if (Status placed = files_->ReplaceFileDurably(path_, *copy); !placed) return placed;

    // The file now at the path is the new one: its identity is what later writes follow.
    if (auto host = files_->OpenRecords(path_)) host_ = std::move(*host);
    followedLength_ = host_->Length();
    followedModifiedAt_ = files_->ModifiedAt(path_);
    container_ = *copy;
    disk_ = MemoryRecordFile(disk);
    return Status::Ok();
}

std::vector<std::pair<int, int>> ContainerImageFile::TracksOf(const std::set<std::int64_t>& records) const {
    std::vector<std::pair<int, int>> tracks;
    if (geometry_.sectorBytes < 1 || geometry_.sectorsPerTrack < 1 || geometry_.heads < 1) return tracks;
    for (const std::int64_t r : records) {
        const std::int64_t track = r * kRecordBytes / geometry_.sectorBytes / geometry_.sectorsPerTrack;
        const std::pair place(static_cast<int>(track / geometry_.heads), static_cast<int>(track % geometry_.heads));
        if (tracks.empty() || tracks.back() != place) tracks.push_back(place);
    }
    return tracks;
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

SectorData ContainerImageFile::SectorDataOf(std::int64_t n) const {
    if (marks_.empty() || n < 1 || geometry_.sectorBytes < 1) return SectorData::Sound;
    const std::int64_t sector = (n - 1) * kRecordBytes / geometry_.sectorBytes;
    return sector < static_cast<std::int64_t>(marks_.size()) ? marks_[static_cast<std::size_t>(sector)]
                                                             : SectorData::Sound;
}

std::vector<std::int64_t> ContainerImageFile::UnreadableSectors() const {
    std::vector<std::int64_t> sectors;
    // A sector with a data error is read, its bytes doubtful: only one no read gave bytes for is unread.
    for (std::size_t n = 0; n < read_.size(); ++n)
        if (!read_[n] && n < geometry_.held.size() && geometry_.held[n] &&
            (marks_.empty() || marks_[n] == SectorData::Missing))
            sectors.push_back(static_cast<std::int64_t>(n));
    return sectors;
}

std::optional<std::string> ContainerImageFile::UnreadableNote() const {
    const std::vector<std::int64_t> sectors = UnreadableSectors();
    if (sectors.empty() || geometry_.sectorsPerTrack < 1) return std::nullopt;
    std::vector<std::int64_t> tracks;
    for (const std::int64_t sector : sectors)
        if (const std::int64_t track = sector / geometry_.sectorsPerTrack; tracks.empty() || tracks.back() != track)
            tracks.push_back(track);
    // The tracks as runs: "tracks 0-76", "track 4", "tracks 2, 5-7".
    std::string runs;
    for (std::size_t k = 0; k < tracks.size();) {
        std::size_t last = k;
        while (last + 1 < tracks.size() && tracks[last + 1] == tracks[last] + 1) ++last;
        if (!runs.empty()) runs += ", ";
        runs += std::to_string(tracks[k]);
        if (last > k) {
            runs += '-';
            runs += std::to_string(tracks[last]);
        }
        k = last + 1;
    }
    const std::size_t n = sectors.size();
    return std::to_string(n) + (n == 1 ? " sector cannot" : " sectors cannot") + " be read, on " +
           (tracks.size() > 1 ? "tracks " : "track ") + runs;
}

Result<Bytes> WholeDiskInContainer(ContainerKind kind, std::span<const std::uint8_t> file) {
    auto disk = ReadContainerDisk(kind, file);
    if (!disk) return disk.status();
    if (std::count(disk->read.begin(), disk->read.end(), false) > 0)
        return Result<Bytes>::Fail("the " + ContainerKindName(kind) + " file lacks sectors of its disk");
    return std::move(disk->disk);
}

std::string ContainerReadOnlyReason(ContainerKind kind) {
    return "Morvane does not write " + ContainerKindName(kind) + " files; convert the disk first";
}

std::string NoFormatFitsText(const ContainerImageFile& file) {
    const ContainerGeometry& g = file.geometry();
    std::string text = ContainerKindName(file.kind());
    if (g.sectorsPerTrack > 0)
        text += ", " + std::to_string(g.cylinders) + "x" + (g.heads > 1 ? std::to_string(g.heads) + "x" : "") +
                std::to_string(g.sectorsPerTrack) + "x" + std::to_string(g.sectorBytes);
    return text + ": no disk format of this geometry is known; add one to a diskdefs file";
}

std::string ContainerCaptionNote(const ContainerImageFile& file) {
    // Sectors held but unread are named with their tracks: a disk read as nothing is never shown empty.
    const std::int64_t missing = file.MissingSectors() - static_cast<std::int64_t>(file.UnreadableSectors().size());
    std::string missingNote =
        missing == 0 ? std::string()
                     : std::to_string(missing) + (missing == 1 ? " sector is" : " sectors are") + " missing or bad";
    if (const std::optional<std::string> unreadable = file.UnreadableNote())
        missingNote = *unreadable + (missingNote.empty() ? "" : "; " + missingNote);
    if (file.ReadOnly())
        return " (read-only: " + file.ReadOnlyReason() + (missingNote.empty() ? "" : "; " + missingNote) + ")";
    return missingNote.empty() ? std::string() : " (" + missingNote + ")";
}

Result<std::unique_ptr<RecordFile>> DiskInContainer(const std::string& path, std::unique_ptr<RecordFile> file,
                                                    HostFiles* files, std::optional<ContainerKind> named) {
    const std::int64_t length = file->Length();
    Bytes start = file->ReadRecords(1, static_cast<std::int64_t>(kRawLikeShapeBytes + kRecordBytes - 1) / kRecordBytes);
    start.resize(static_cast<std::size_t>(std::min<std::int64_t>(length, static_cast<std::int64_t>(start.size()))));
    const std::size_t known = std::min(start.size(), kContainerSignatureBytes);
    const bool namedCfi = NamedCfi(path);
    auto kind = named ? named : ContainerSignature(std::span(start).first(known), namedCfi);
    // A file with no signature may still have the shape of a kind that carries none.
    const bool byShape = !kind && (kind = KindByShape(start, length)).has_value();
    if (!kind) return file;
    if (length > kLargestContainerBytes)
        return Result<std::unique_ptr<RecordFile>>::Fail(
            CannotOpen(path, "too large for a " + ContainerKindName(*kind) + " file"));
    Bytes whole = file->ReadRecords(1, (length + kRecordBytes - 1) / kRecordBytes);
    whole.resize(static_cast<std::size_t>(length));
    auto disk = ReadContainerDisk(*kind, whole);
    if (!disk && byShape) return file;
    if (!disk) return Result<std::unique_ptr<RecordFile>>::Fail(CannotOpen(path, disk.error()));
    auto image = std::make_unique<ContainerImageFile>(*kind, std::move(disk->disk), std::move(disk->geometry),
                                                      std::move(disk->read), disk->trackBytes, std::move(disk->marks));
    image->KeepSectorsOutside(std::move(disk->outside));
    if (files && MorvaneWritesKind(*kind))
        image->WritesGoTo(*files, path, std::move(file), std::move(whole));
    else if (files)
        image->Follows(*files, path, std::move(file));
    if (byShape) image->KnownByShape();
    image->StatesDpb(disk->layout.dpb);
    return std::unique_ptr<RecordFile>(std::move(image));
}

}  // namespace morvane
