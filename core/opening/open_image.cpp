#include "core/opening/open_image.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "core/catalogue/catalogue_file.h"
#include "core/containers/container_image.h"
#include "core/disk/addressing.h"
#include "core/disk/date_stamps.h"
#include "core/disk/directory_plausibility.h"
#include "core/disk/format_candidates.h"
#include "core/disk/format_layout.h"
#include "core/disk/listing.h"
#include "core/host/host_list.h"
#include "core/opening/chosen_format.h"
#include "core/opening/near_length.h"
#include "core/session.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

// Why a catalogue type cannot address an image with 32-bit record and byte numbers; none when it can.
std::optional<std::string> AddressingProblem(const DiskParameters& p, const std::string& separator) {
    if (p.SPT < 1 || p.SPT > 256) return "has SPT " + std::to_string(p.SPT) + ": sectors per track must be 1 to 256";
    if (p.OFF < 0) return "has OFF " + std::to_string(p.OFF) + ": reserved tracks cannot be negative";
    // 2^BSH records of 128 bytes must leave a block's byte count inside 32 bits.
    if (p.BSH > 23) return "has BSH " + std::to_string(p.BSH) + ": its blocks are too large to count in 32 bits";
    const std::int64_t bytes = std::int64_t{p.OFF} * p.SPT * kRecordBytes +
                               (std::int64_t{p.DSM} + 1) * (std::int64_t{1} << p.BSH) * kRecordBytes;
    if (bytes > std::numeric_limits<std::int32_t>::max())
        return "needs " + FormatGrouped(bytes, separator) + " bytes: more than 32-bit record and byte numbers reach";
    return std::nullopt;
}

// The known format of the file's length that reads the directory clearly better than catalogue type i
// at the opening skew, the best such; null for none. A format that differs from the type only in its
// skew counts too: the skew a disk was written at is the format's (ibm-3740's 6 for the 8" type read
// at 0), and a type reading as well as the format keeps the disk.
const DiskFormat* FormatReadingClearlyBetter(Session& state, RecordFile& file, int i) {
    const std::vector<DiskFormat>& formats = KnownFormats(state);
    const std::vector<FormatCandidate> candidates = FormatCandidates(file, Catalogue{}, formats, state.scoredDirectories);
    if (candidates.empty()) return nullptr;
    FormatLayout type;
    type.parameters = TypeParameters(state.catalogue, i);  // a bad AL0/AL1 digit is told when the type is opened
    if (!CanScoreDirectory(type.parameters)) return nullptr;
    type.mapping = MappingAtSkew(type.parameters.SPT, type.parameters.OFF, state.disk.viewingSkew);
    const DirectoryScore typeReading = state.scoredDirectories.Score(file, type.parameters, type.mapping);
    const FormatCandidate* best = nullptr;
    for (const FormatCandidate& c : candidates)
        if (ReadsClearlyBetter(c.reading, typeReading) && (!best || ReadsClearlyBetter(c.reading, best->reading)))
            best = &c;
    return best ? &formats[static_cast<std::size_t>(best->format)] : nullptr;
}

// Whether a known layout of the image's length reads its directory as CP/M's: sound entries, most
// of those in use.
bool ReadsAsCpmDirectory(Session& state, RecordFile& file) {
    const std::vector<FormatCandidate> candidates =
        FormatCandidates(file, state.catalogue, KnownFormats(state), state.scoredDirectories);
    const FormatCandidate* best = BestCandidate(candidates);
    return best && best->reading.soundEntries > 0 && best->reading.soundEntries > best->reading.unsoundEntries;
}

}  // namespace

ImageFileOpened OpenImageFile(Session& state, const std::string& path, std::optional<ContainerKind> container) {
    OpenDisk& disk = state.disk;
    disk.containerNamed = container;
    ImageFileOpened opened;
    opened.shown.folder = FolderOfPath(path);
    opened.shown.name = NameOfPath(path);
    disk.imageName = opened.shown.name;
    disk.imagePath = path;
    disk.gone.reset();

    if (!state.files.FileExists(disk.imagePath)) {
        disk.gone = ImageGone{ImageGone::Missing};
        return opened;
    }
    // A file that refuses writing comes back read-only; changes to it are refused later.
    auto file = state.files.OpenRecords(disk.imagePath);
    if (!file) {
        disk.imageFile.reset();
        state.prompt.Message(file.error(), "File Error");
        return opened;
    }
    opened.shown.lengthText = HostLengthText(state.catalogue, static_cast<std::uint64_t>((*file)->Length()));
    // A container's disk opens as a plain image of its sectors; writes go back through the host files.
    auto image = DiskInContainer(disk.imagePath, std::move(*file), &state.files, disk.containerNamed);
    if (!image) {
        disk.imageFile.reset();
        state.prompt.Message(image.error(), "File Type Error");
        return opened;
    }
    if (const auto* container = dynamic_cast<const ContainerImageFile*>(image->get())) {
        // Known by its shape alone, a file is that kind only when its directory reads as CP/M's.
        if (container->byShape() && !ReadsAsCpmDirectory(state, **image)) {
            file = state.files.OpenRecords(disk.imagePath);
            if (!file) {
                disk.imageFile.reset();
                state.prompt.Message(file.error(), "File Error");
                return opened;
            }
            opened.file = std::move(*file);
            return opened;
        }
        opened.shown.containerNote = ContainerCaptionNote(*container);
    }
    opened.file = std::move(*image);
    return opened;
}

namespace {

// The layout a container's header states, as a format of its disk: the sector size from PSH, SPT's
// records in order on each track, OFF reserved tracks; its DPB is the header's own.
struct StatedLayout {
    DiskFormat format;
    FormatLayout placed;
};

std::optional<StatedLayout> LayoutStated(const ContainerImageFile& container) {
    const std::optional<StatedDpb>& d = container.statedDpb();
    if (!d) return std::nullopt;
    StatedLayout stated;
    DiskFormat& f = stated.format;
    f.name = ContainerKindShortName(container.kind()) + " header";
    f.sectorBytes = 128 << d->PSH;
    f.sectorsPerTrack = d->SPT / (1 << d->PSH);
    const std::int64_t trackBytes = std::int64_t{f.sectorsPerTrack} * f.sectorBytes;
    if (trackBytes < 1 || container.Length() / trackBytes <= d->OFF) return std::nullopt;
    f.tracks = static_cast<int>(std::min<std::int64_t>(container.Length() / trackBytes, 65535));
    f.bootTracks = d->OFF;
    f.blockBytes = 128 << d->BSH;
    f.directoryEntries = d->DRM + 1;
    const int al = d->AL0 << 8 | d->AL1;
    int blocks = 0;
    while (blocks < 16 && (al & (0x8000 >> blocks)) != 0) ++blocks;
    f.directoryBlocks = blocks;
    f.checkSize = d->CKS;
    f.os.Add(OsFlavour::Cpm22);
    stated.placed = LayoutOf(f);
    stated.placed.parameters = {d->SPT, d->BSH, d->BLM, d->EXM, d->DSM, d->DRM, blocks, d->CKS, d->OFF};
    return stated;
}

// Opens a container whose header states its disk's parameters as them, unless a known format reads
// the directory clearly better; CP/M 3's rules where its directory holds a label or date stamps. False
// when it did not open.
bool OpenedAsStatedLayout(Session& state, std::unique_ptr<RecordFile>& file) {
    const auto* container = dynamic_cast<const ContainerImageFile*>(file.get());
    if (!container) return false;
    std::optional<StatedLayout> stated = LayoutStated(*container);
    if (!stated || !CanScoreDirectory(stated->placed.parameters) ||
        AddressingProblem(stated->placed.parameters, state.thousandsSeparator))
        return false;
    const DirectoryScore reading =
        state.scoredDirectories.Score(*file, stated->placed.parameters, stated->placed.mapping);
    for (const FormatCandidate& c :
         FormatCandidates(*file, state.catalogue, KnownFormats(state), state.scoredDirectories))
        if (ReadsClearlyBetter(c.reading, reading)) return false;

    // The header names no system: a label or date stamps in the directory are CP/M 3's.
    const Bytes directory = DirectoryBytes(*file, stated->placed.parameters, stated->placed.mapping);
    for (std::size_t at = 0; at < directory.size(); at += 32) {
        if (directory[at] != kLabelEntry && directory[at] != kStampEntry) continue;
        stated->format.os = OsFlavours{};
        stated->format.os.Add(OsFlavour::Cpm3);
        stated->format.name += " (CP/M 3)";
        break;
    }
    Layout layout;
    layout.typeSize = file->Length();
    LoadDiskParameters(layout, stated->placed.parameters, 0);
    layout.mapping = stated->placed.mapping;
    layout.formatName = stated->format.name;
    layout.format = stated->format;
    OpenAs(state.disk, std::move(file), std::move(layout));
    KeepImageOpen(state.disk, state.files);
    return true;
}

// Opens the file as the catalogue's type of its length or a format reading it clearly better, else the
// best format of its length, else (asked) a type near its length.
void OpenImageFileByItsLength(Session& state, std::unique_ptr<RecordFile> file, OpenedImage& shown) {
    OpenDisk& disk = state.disk;
    const Catalogue& cat = state.catalogue;
    if (OpenedAsStatedLayout(state, file)) return;
    const int i = FindTypeBySize(cat, file->Length());
    if (i == 0) {
        // No catalogue type of this length: the disk format of this length that reads the directory best.
        const std::vector<DiskFormat>& formats = KnownFormats(state);
        const std::vector<FormatCandidate> candidates = FormatCandidates(*file, Catalogue{}, formats, state.scoredDirectories);
        if (const FormatCandidate* best = BestCandidate(candidates)) {
            OpenImageFileAsFormat(state, std::move(file), formats[static_cast<std::size_t>(best->format)], false);
            return;
        }
        // An image a little longer or shorter than a type may be opened read-only as that type; a
        // container's disk is as long as its tracks.
        const auto* container = dynamic_cast<const ContainerImageFile*>(file.get());
        if (auto readAs = container ? std::nullopt : OpenNearLengthImage(state, file)) {
            shown.readAsType = std::move(*readAs);
            return;
        }
        disk.imageFile.reset();
        // A container knows its geometry: what is missing is a format of it, not a size in the catalogue.
        if (container)
            state.prompt.Message("File '" + disk.imagePath + "' cannot be opened: " + NoFormatFitsText(*container),
                                 "File Type Error");
        else
            state.prompt.Message("File '" + disk.imagePath + "' Not a listed disk image size in '" + cat.path + "'",
                                 "File Type Error");
        return;
    }
    // The catalogue's type opens, unless a disk format of another layout reads the directory clearly better.
    if (const DiskFormat* better = FormatReadingClearlyBetter(state, *file, i)) {
        OpenImageFileAsFormat(state, std::move(file), *better, false);
        return;
    }
    OpenImageFileAsType(state, std::move(file), i);
}

// Opens the file as the choice remembered for it while that still opens it and holds (MemoryDoubt),
// else as its length chooses, the memory then only a hint that keeps writes from going silently.
void OpenImageFileByLength(Session& state, std::unique_ptr<RecordFile> file, OpenedImage& shown) {
    OpenDisk& disk = state.disk;
    const auto remembered = RememberedChoice(state, disk.imagePath);
    if (!remembered || !remembered->whyNotUsed.empty()) {
        OpenImageFileByItsLength(state, std::move(file), shown);
        return;
    }
    // Remembered is not named: the doubt checks still stand before a write (write_guard.h).
    OpenImageFileAsChoice(state, std::move(file), *remembered, false);
    if (!disk.IsOpen()) return;
    std::string doubt = MemoryDoubt(disk, *remembered);
    if (doubt.empty()) {
        disk.rememberedLayout = LayoutText(disk);
        RenewMemory(state, *remembered);
        return;
    }
    file = std::move(disk.imageFile);
    OpenImageFileByItsLength(state, std::move(file), shown);
    disk.memoryDoubt = std::move(doubt);
}

// Opens the file as the known format the user named; its length must be the format's.
void OpenImageFileAsNamedFormat(Session& state, std::unique_ptr<RecordFile> file, const std::string& formatName) {
    const DiskFormat* format = FindKnownFormat(state, formatName);
    if (!format) {
        state.disk.imageFile.reset();
        state.prompt.Message("Disk format '" + formatName + "' is not defined in any diskdefs file read",
                             "File Type Error");
        return;
    }
    if (ImageBytes(WidenedToContainer(*format, *file)) != file->Length()) {
        state.disk.imageFile.reset();
        state.prompt.Message("File '" + state.disk.imagePath + "' is " +
                                 FormatGrouped(file->Length(), state.thousandsSeparator) +
                                 " bytes long; disk format '" + formatName + "' has " +
                                 FormatGrouped(ImageBytes(*format), state.thousandsSeparator),
                             "File Type Error");
        return;
    }
    OpenImageFileAsFormat(state, std::move(file), *format, true);
}

// Opens the file as the catalogue type the user named, read-only when its length is not the type's.
void OpenImageFileAsNamedType(Session& state, std::unique_ptr<RecordFile> file, int type, OpenedImage& shown) {
    if (type < 1 || type > state.catalogue.Count()) {
        state.disk.imageFile.reset();
        state.prompt.Message("Disk type " + std::to_string(type) + " is not in '" + state.catalogue.path + "'",
                             "File Type Error");
        return;
    }
    shown.readAsType = OpenImageFileReadAsType(state, std::move(file), type, true);  // the user named the type
}

}  // namespace

OpenedImage OpenImage(Session& state, const std::string& path, const OpenOptions& options) {
    ImageFileOpened opened = OpenImageFile(state, path, options.container);
    if (!opened.file) return opened.shown;
    if (!options.formatName.empty())
        OpenImageFileAsNamedFormat(state, std::move(opened.file), options.formatName);
    else if (options.catalogueType != 0)
        OpenImageFileAsNamedType(state, std::move(opened.file), options.catalogueType, opened.shown);
    else
        OpenImageFileByLength(state, std::move(opened.file), opened.shown);
    // The caption names the layout the image is read as, not the catalogue type of its length.
    if (state.disk.IsOpen() && opened.shown.readAsType.empty()) opened.shown.lengthText = OpenDiskLayoutText(state);
    return opened.shown;
}

std::string ImageCaption(const OpenedImage& opened) {
    // Read as a type of another size, the image is named as the host list would name a file of that
    // type's size: its own length names no type.
    if (!opened.readAsType.empty()) return opened.folder + HostRowText(opened.name, opened.readAsType) + " (read-only)";
    const std::string shownName = opened.lengthText.empty() ? opened.name : HostRowText(opened.name, opened.lengthText);
    return opened.folder + shownName + opened.containerNote;
}

void OpenImageFileAsType(Session& state, std::unique_ptr<RecordFile> file, int i, bool named) {
    OpenDisk& disk = state.disk;
    const Catalogue& cat = state.catalogue;
    TellProblems(cat.Type(i).directoryProblems, state.prompt);  // as its directory blocks are taken
    const DiskParameters p = TypeParameters(cat, i);
    if (const auto problem = AddressingProblem(p, state.thousandsSeparator)) {
        disk.imageFile.reset();
        state.prompt.Message("File '" + disk.imagePath + "' cannot be opened: disk type " + std::to_string(i) +
                                 " in '" + cat.path + "' " + *problem,
                             "File Type Error");
        return;
    }

    Layout layout;
    layout.typeSize = cat.Type(i).imageSize;
    layout.catalogueType = i;
    layout.formatNamed = named;
    LoadDiskParameters(layout, p, disk.viewingSkew);
    OpenAs(disk, std::move(file), std::move(layout));
    KeepImageOpen(state.disk, state.files);
}

void OpenImageFileAsDesign(Session& state, std::unique_ptr<RecordFile> file, const std::string& typeCode,
                           bool named) {
    OpenDisk& disk = state.disk;
    const Catalogue design = DesignCatalogue(typeCode);
    TellProblems(design.Type(1).directoryProblems, state.prompt);
    const DiskParameters p = TypeParameters(design, 1);
    if (const auto problem = AddressingProblem(p, state.thousandsSeparator)) {
        disk.imageFile.reset();
        state.prompt.Message("File '" + disk.imagePath + "' cannot be opened: the design it was created at " + *problem,
                             "File Type Error");
        return;
    }
    Layout layout;
    layout.typeSize = design.Type(1).imageSize;
    layout.formatNamed = named;
    layout.designCode = typeCode;
    LoadDiskParameters(layout, p, disk.viewingSkew);
    OpenAs(disk, std::move(file), std::move(layout));
    KeepImageOpen(state.disk, state.files);
}

void OpenImageFileAsFormat(Session& state, std::unique_ptr<RecordFile> file, const DiskFormat& defined, bool named) {
    const DiskFormat format = WidenedToContainer(defined, *file);
    const FormatLayout placed = LayoutOf(format);
    Layout layout;
    layout.typeSize = placed.imageBytes;
    LoadDiskParameters(layout, placed.parameters, 0);
    // The format's own order of sectors, not a viewing skew's.
    layout.mapping = placed.mapping;
    layout.formatName = format.name;
    layout.formatSource = format.source.file + ":" + std::to_string(format.source.line);
    layout.format = format;
    layout.tableSkew = format.skew.IsTable() ? 0 : format.skew.step;
    layout.formatNamed = named;
    layout.reversedByteCount = format.os.ReversedByteCount();
    OpenAs(state.disk, std::move(file), std::move(layout));
    KeepImageOpen(state.disk, state.files);
}

}  // namespace morvane
