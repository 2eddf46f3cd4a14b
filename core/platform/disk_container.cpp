#include "core/platform/disk_container.h"

#include <libdsk.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "core/containers/track_records.h"

namespace morvane {

namespace {

const char* DriverName(ContainerKind kind) {
    switch (kind) {
        case ContainerKind::CpcDsk:
            return "dsk";
        case ContainerKind::ExtendedCpcDsk:
            return "edsk";
        case ContainerKind::ImageDisk:
            return "imd";
        case ContainerKind::Teledisk:
            return "tele";
        case ContainerKind::CopyQm:
            return "qm";
        case ContainerKind::Cfi:
            return "cfi";
        case ContainerKind::Ldbs:
            return "ldbs";
        case ContainerKind::Ydsk:
            return "ydsk";
        case ContainerKind::Apridisk:
            return "apridisk";
        case ContainerKind::Myz80:
            return "myz80";
        case ContainerKind::Simh:
            return "simh";
        case ContainerKind::Jv3:
            return "jv3";
    }
    return "";
}

// libdsk reports its progress ("Loading ... into memory") through these; a library prints nothing.
void Silent(const char*) {}
void SilentEnd() {}

// A file of our own in the temporary folder, removed when done.
class PrivateCopy {
public:
    ~PrivateCopy() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    Status Write(std::span<const std::uint8_t> bytes) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "morvane-container-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return Status::Fail(std::string("Cannot make a temporary file: ") + std::strerror(errno));
        path_ = pattern;
        std::size_t put = 0;
        while (put < bytes.size()) {
            const ssize_t k = ::write(fd, bytes.data() + put, bytes.size() - put);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) {
                const int error = errno;
                ::close(fd);
                return Status::Fail(std::string("Cannot write a temporary file: ") + std::strerror(error));
            }
            put += static_cast<std::size_t>(k);
        }
        ::close(fd);
        return Status::Ok();
    }
    // The copy's bytes as they are now.
    Result<Bytes> Read() const {
        std::FILE* in = std::fopen(path_.c_str(), "rb");
        if (!in) return Result<Bytes>::Fail(std::string("Cannot read a temporary file: ") + std::strerror(errno));
        Bytes bytes;
        std::array<std::uint8_t, 65536> piece{};
        for (std::size_t got; (got = std::fread(piece.data(), 1, piece.size(), in)) > 0;)
            bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
        const bool failed = std::ferror(in) != 0;
        std::fclose(in);
        if (failed) return Result<Bytes>::Fail("Cannot read a temporary file");
        return bytes;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The rates and recording modes tried, the one that read the last sector first: an 8" single-density
// disk is HD/FM (ImageDisk's mode 0), most others SD or DD in MFM. The drivers match FM or MFM and the
// rate; SD and DD are one class to most of them, not to every one.
constexpr std::array<std::pair<dsk_rate_t, int>, 8> kModes{{{RATE_SD, RECMODE_MFM},
                                                            {RATE_SD, RECMODE_FM},
                                                            {RATE_DD, RECMODE_MFM},
                                                            {RATE_DD, RECMODE_FM},
                                                            {RATE_HD, RECMODE_MFM},
                                                            {RATE_HD, RECMODE_FM},
                                                            {RATE_ED, RECMODE_MFM},
                                                            {RATE_ED, RECMODE_FM}}};

// The geometry libdsk reads and writes a container's disk with: the container's own sector numbering,
// never dsk_getgeom's guess from the boot sector.
DSK_GEOMETRY GeometryFor(const ContainerGeometry& geometry) {
    DSK_GEOMETRY g{};
    g.dg_sidedness = SIDES_ALT;
    g.dg_cylinders = static_cast<dsk_pcyl_t>(geometry.cylinders);
    g.dg_heads = static_cast<dsk_phead_t>(geometry.heads);
    g.dg_sectors = static_cast<dsk_psect_t>(geometry.sectorsPerTrack);
    g.dg_secbase = static_cast<dsk_psect_t>(geometry.firstSector.empty() ? 1 : geometry.firstSector.front());
    g.dg_secsize = static_cast<std::size_t>(geometry.sectorBytes);
    g.dg_rwgap = 0x2A;
    g.dg_fmtgap = 0x52;
    return g;
}

// The rate and recording a new container's tracks are made at, and ImageDisk's mode for them.
struct Recording {
    dsk_rate_t rate;
    int fm;
    ImageDiskMode mode;
};

// 128-byte sectors are single density, recorded in FM; 77 cylinders are an 8" disk, at 500 kbps (the
// IBM 3740 layout is ImageDisk's mode 0); a track of more than 6.5 KB is high density.
Recording RecordingOf(const ContainerGeometry& geometry) {
    const bool eightInch = geometry.cylinders == 77;
    if (geometry.sectorBytes == 128)
        return eightInch ? Recording{RATE_HD, RECMODE_FM, ImageDiskMode::Fm500}
                         : Recording{RATE_SD, RECMODE_FM, ImageDiskMode::Fm250};
    const std::int64_t trackBytes = std::int64_t{geometry.sectorsPerTrack} * geometry.sectorBytes;
    if (eightInch || trackBytes > 6656) return {RATE_HD, RECMODE_MFM, ImageDiskMode::Mfm500};
    return {RATE_SD, RECMODE_MFM, ImageDiskMode::Mfm250};
}

// Sector n of the disk in track order, at its cylinder, head and number, read or written in the
// recording mode that worked last, else each of the others in turn. `mode` keeps the one that worked.
template <typename Transfer>
bool InSomeMode(DSK_GEOMETRY& g, const ContainerGeometry& geometry, std::int64_t n, std::size_t& mode,
                Transfer transfer) {
    const std::int64_t track = n / geometry.sectorsPerTrack;
    const auto cylinder = static_cast<dsk_pcyl_t>(track / geometry.heads);
    const auto head = static_cast<dsk_phead_t>(track % geometry.heads);
    const auto id = static_cast<dsk_psect_t>(geometry.firstSector[static_cast<std::size_t>(track)] +
                                             static_cast<int>(n % geometry.sectorsPerTrack));
    for (std::size_t tried = 0; tried < kModes.size(); ++tried) {
        const std::size_t m = (mode + tried) % kModes.size();
        g.dg_datarate = kModes[m].first;
        g.dg_fm = kModes[m].second;
        if (transfer(cylinder, head, id) == DSK_ERR_OK) {
            mode = m;
            return true;
        }
    }
    return false;
}

Result<DSK_PDRIVER> OpenThrough(ContainerKind kind, const std::string& path) {
    dsk_reportfunc_set(Silent, SilentEnd);
    DSK_PDRIVER drive = nullptr;
    const dsk_err_t opened = dsk_open(&drive, path.c_str(), DriverName(kind), nullptr);
    if (opened != DSK_ERR_OK || !drive)
        return Result<DSK_PDRIVER>::Fail("the " + ContainerKindName(kind) + " file cannot be read: " +
                                         dsk_strerror(opened));
    return drive;
}

// A libdsk geometry as a container's, every sector held and numbered from its first sector on every
// track (side 1 after side 0's numbers where the geometry numbers the sides on).
ContainerGeometry WholeGeometryOf(const DSK_GEOMETRY& g) {
    ContainerGeometry geometry;
    geometry.cylinders = static_cast<int>(g.dg_cylinders);
    geometry.heads = static_cast<int>(g.dg_heads);
    geometry.sectorsPerTrack = static_cast<int>(g.dg_sectors);
    geometry.sectorBytes = static_cast<int>(g.dg_secsize);
    geometry.firstSector.assign(static_cast<std::size_t>(geometry.Tracks()), static_cast<int>(g.dg_secbase));
    if (g.dg_sidedness == SIDES_EXTSURFACE)
        for (std::size_t track = 1; track < geometry.firstSector.size(); track += 2)
            geometry.firstSector[track] += geometry.sectorsPerTrack;
    geometry.held.assign(static_cast<std::size_t>(geometry.Sectors()), true);
    return geometry;
}

// The libdsk format of that name, its own or one from a libdskrc file; none for a name it does not know.
std::optional<DSK_GEOMETRY> NamedGeometry(const std::string& name) {
    for (int id = 0;; ++id) {
        DSK_GEOMETRY g{};
        dsk_cchar_t known = nullptr;
        if (dg_stdformat(&g, static_cast<dsk_format_t>(id), &known, nullptr) != DSK_ERR_OK) return std::nullopt;
        if (known && name == known) return g;
    }
}

// A YDSK file's header tells its geometry whole (libdsk reads it from there, guessing nothing): one
// sector number for every track, every sector held.

Result<ContainerGeometry> YdskGeometry(DSK_PDRIVER drive) {
    DSK_GEOMETRY g{};
    if (dsk_getgeom(drive, &g) != DSK_ERR_OK || g.dg_sidedness != SIDES_ALT || g.dg_heads < 1 || g.dg_sectors < 1 ||
        g.dg_secsize < 1)
        return Result<ContainerGeometry>::Fail("the YDSK file's header tells no geometry");
    return WholeGeometryOf(g);
}

}  // namespace

Result<ContainerSectors> ReadContainerSectors(ContainerKind kind, std::span<const std::uint8_t> file,
                                              const ContainerGeometry& geometry) {
    PrivateCopy copy;
    if (Status s = copy.Write(file); !s) return s;
    auto opened = OpenThrough(kind, copy.path());
    if (!opened) return opened.status();
    DSK_PDRIVER drive = *opened;
    DSK_GEOMETRY g = GeometryFor(geometry);

    ContainerSectors sectors;
    sectors.bytes.assign(static_cast<std::size_t>(geometry.DiskBytes()), 0xE5);
    sectors.read.assign(static_cast<std::size_t>(geometry.Sectors()), false);
    std::size_t mode = 0;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(geometry.sectorBytes));
    for (std::int64_t n = 0; n < geometry.Sectors(); ++n) {
        if (!geometry.held[static_cast<std::size_t>(n)]) continue;
        // A sector recorded with a data error gives its bytes with the error: they are kept, doubtful.
        const bool dataError =
            !geometry.marks.empty() && geometry.marks[static_cast<std::size_t>(n)] == SectorData::DataError;
        if (!InSomeMode(g, geometry, n, mode, [&](dsk_pcyl_t cylinder, dsk_phead_t head, dsk_psect_t id) {
                const dsk_err_t read = dsk_pread(drive, &g, buffer.data(), cylinder, head, id);
                return read == DSK_ERR_DATAERR && dataError ? DSK_ERR_OK : read;
            }))
            continue;
        std::memcpy(sectors.bytes.data() + static_cast<std::size_t>(n) * buffer.size(), buffer.data(), buffer.size());
        sectors.read[static_cast<std::size_t>(n)] = true;
    }
    dsk_close(&drive);
    return sectors;
}

Result<Bytes> WriteContainerSectors(ContainerKind kind, std::span<const std::uint8_t> file,
                                    const ContainerGeometry& geometry, std::span<const std::uint8_t> disk,
                                    std::span<const std::int64_t> records) {
    PrivateCopy copy;
    if (Status s = copy.Write(file); !s) return s;
    auto opened = OpenThrough(kind, copy.path());
    if (!opened) return opened.status();
    DSK_PDRIVER drive = *opened;
    Result<ContainerGeometry> layout = geometry;
    if (kind == ContainerKind::Ydsk) layout = YdskGeometry(drive);
    if (!layout) {
        dsk_close(&drive);
        return layout.status();
    }
    DSK_GEOMETRY g = GeometryFor(*layout);
    const auto sectorBytes = static_cast<std::size_t>(layout->sectorBytes);
    if (static_cast<std::int64_t>(disk.size()) != layout->DiskBytes()) {
        dsk_close(&drive);
        return Result<Bytes>::Fail("the " + ContainerKindName(kind) + " file holds a disk of another size");
    }
    // Each sector that holds a changed record is written whole, once.
    std::vector<std::int64_t> sectors;
    for (std::int64_t r : records) sectors.push_back(r * kRecordBytes / layout->sectorBytes);
    std::sort(sectors.begin(), sectors.end());
    sectors.erase(std::unique(sectors.begin(), sectors.end()), sectors.end());
    std::size_t mode = 0;
    for (std::int64_t n : sectors) {
        const bool written =
            n >= 0 && n < layout->Sectors() && layout->held[static_cast<std::size_t>(n)] &&
            InSomeMode(g, *layout, n, mode, [&](dsk_pcyl_t cylinder, dsk_phead_t head, dsk_psect_t id) {
                return dsk_pwrite(drive, &g, disk.data() + static_cast<std::size_t>(n) * sectorBytes, cylinder,
                                  head, id);
            });
        if (!written) {
            dsk_close(&drive);
            return Result<Bytes>::Fail("sector " + std::to_string(n) + " of the " + ContainerKindName(kind) +
                                       " file cannot be written");
        }
    }
    // The driver writes the whole file again as it closes.
    if (const dsk_err_t closed = dsk_close(&drive); closed != DSK_ERR_OK)
        return Result<Bytes>::Fail("the " + ContainerKindName(kind) + " file cannot be written: " +
                                   dsk_strerror(closed));
    Result<Bytes> written = copy.Read();
    // libdsk gives every ImageDisk track a mode of its own choosing (250 and 300 kbps by the sector
    // count): each track keeps the mode it was recorded at.
    if (written && kind == ContainerKind::ImageDisk) PutBackImageDiskModes(file, *written);
    return written;
}

Result<ContainerGeometry> LibdskFormatGeometry(const std::string& name) {
    const std::optional<DSK_GEOMETRY> g = NamedGeometry(name);
    if (!g) return Result<ContainerGeometry>::Fail("libdsk knows no format '" + name + "'");
    return WholeGeometryOf(*g);
}

SidesLayout LibdskSidesLayout(const DiskFormat& format) {
    const std::optional<DSK_GEOMETRY> g =
        format.libdskFormat.empty() ? std::nullopt : NamedGeometry(format.libdskFormat);
    // A geometry of other sectors or tracks than the definition's does not describe its image (myz80
    // names pcw720's 512-byte sectors for its 1,024-byte ones): its tracks stay as the file holds them.
    if (!g || g->dg_heads != 2 || static_cast<int>(g->dg_secsize) != format.sectorBytes ||
        static_cast<int>(g->dg_sectors) != format.sectorsPerTrack ||
        std::int64_t{g->dg_cylinders} * g->dg_heads != format.tracks)
        return {};
    switch (g->dg_sidedness) {
        case SIDES_OUTBACK:
            return {SidesOrder::OutAndBack, static_cast<int>(g->dg_cylinders)};
        case SIDES_OUTOUT:
            return {SidesOrder::OutOut, static_cast<int>(g->dg_cylinders)};
        default:
            return {};
    }
}

Result<Bytes> NewContainer(ContainerKind kind, const ContainerGeometry& geometry, std::span<const std::uint8_t> disk) {
    if (static_cast<std::int64_t>(disk.size()) != geometry.DiskBytes() || geometry.Sectors() < 1)
        return Result<Bytes>::Fail("the disk is not as large as its geometry says");
    PrivateCopy file;
    if (Status s = file.Write({}); !s) return s;
    dsk_reportfunc_set(Silent, SilentEnd);
    DSK_PDRIVER drive = nullptr;
    if (const dsk_err_t made = dsk_creat(&drive, file.path().c_str(), DriverName(kind), nullptr);
        made != DSK_ERR_OK || !drive)
        return Result<Bytes>::Fail("a " + ContainerKindName(kind) + " file cannot be made: " + dsk_strerror(made));
    DSK_GEOMETRY g = GeometryFor(geometry);
    const Recording recording = RecordingOf(geometry);
    g.dg_fm = recording.fm;
    g.dg_datarate = recording.rate;
    const auto failed = [&](const std::string& what, dsk_err_t error) {
        dsk_close(&drive);
        return Result<Bytes>::Fail("a " + ContainerKindName(kind) + " file cannot be made: " + what + ": " +
                                   dsk_strerror(error));
    };
    std::vector<DSK_FORMAT> ids(static_cast<std::size_t>(geometry.sectorsPerTrack));
    for (std::int64_t track = 0; track < geometry.Tracks(); ++track) {
        const auto cylinder = static_cast<dsk_pcyl_t>(track / geometry.heads);
        const auto head = static_cast<dsk_phead_t>(track % geometry.heads);
        for (std::size_t k = 0; k < ids.size(); ++k)
            ids[k] = {cylinder, head,
                      static_cast<dsk_psect_t>(geometry.firstSector[static_cast<std::size_t>(track)] +
                                               static_cast<int>(k)),
                      static_cast<std::size_t>(geometry.sectorBytes)};
        if (const dsk_err_t e = dsk_pformat(drive, &g, cylinder, head, ids.data(), 0xE5); e != DSK_ERR_OK)
            return failed("track " + std::to_string(track), e);
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const std::size_t at = (static_cast<std::size_t>(track) * ids.size() + k) *
                                   static_cast<std::size_t>(geometry.sectorBytes);
            if (const dsk_err_t e = dsk_pwrite(drive, &g, disk.data() + at, cylinder, head, ids[k].fmt_sector);
                e != DSK_ERR_OK)
                return failed("track " + std::to_string(track), e);
        }
    }
    if (const dsk_err_t closed = dsk_close(&drive); closed != DSK_ERR_OK)
        return Result<Bytes>::Fail("a " + ContainerKindName(kind) + " file cannot be made: " + dsk_strerror(closed));
    Result<Bytes> made = file.Read();
    // libdsk picks an ImageDisk track's mode by its sector count; the disk's own recording is meant.
    if (made && kind == ContainerKind::ImageDisk)
        for (const TrackRecord& track : ImageDiskTrackRecords(*made))
            (*made)[track.offset] = static_cast<std::uint8_t>(recording.mode);
    return made;
}

}  // namespace morvane
