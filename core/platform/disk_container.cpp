#include "core/platform/disk_container.h"

#include <libdsk.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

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
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The recording modes and data rates tried, the one that read the last sector first: an 8" disk
// was recorded in FM, most others in MFM, and some drivers match the rate too.
constexpr std::array<std::pair<dsk_rate_t, int>, 6> kModes{{{RATE_SD, RECMODE_MFM},
                                                            {RATE_SD, RECMODE_FM},
                                                            {RATE_DD, RECMODE_MFM},
                                                            {RATE_DD, RECMODE_FM},
                                                            {RATE_HD, RECMODE_MFM},
                                                            {RATE_ED, RECMODE_MFM}}};

}  // namespace

Result<ContainerSectors> ReadContainerSectors(ContainerKind kind, std::span<const std::uint8_t> file,
                                              const ContainerGeometry& geometry) {
    PrivateCopy copy;
    if (Status s = copy.Write(file); !s) return s;
    dsk_reportfunc_set(Silent, SilentEnd);
    DSK_PDRIVER drive = nullptr;
    const dsk_err_t opened = dsk_open(&drive, copy.path().c_str(), DriverName(kind), nullptr);
    if (opened != DSK_ERR_OK || !drive)
        return Result<ContainerSectors>::Fail("the " + ContainerKindName(kind) +
                                              " file cannot be read: " + dsk_strerror(opened));

    DSK_GEOMETRY g{};
    g.dg_sidedness = SIDES_ALT;
    g.dg_cylinders = static_cast<dsk_pcyl_t>(geometry.cylinders);
    g.dg_heads = static_cast<dsk_phead_t>(geometry.heads);
    g.dg_sectors = static_cast<dsk_psect_t>(geometry.sectorsPerTrack);
    g.dg_secbase = static_cast<dsk_psect_t>(geometry.firstSector.empty() ? 1 : geometry.firstSector.front());
    g.dg_secsize = static_cast<std::size_t>(geometry.sectorBytes);
    g.dg_rwgap = 0x2A;
    g.dg_fmtgap = 0x52;

    ContainerSectors sectors;
    sectors.bytes.assign(static_cast<std::size_t>(geometry.DiskBytes()), 0xE5);
    sectors.read.assign(static_cast<std::size_t>(geometry.Sectors()), false);
    std::size_t mode = 0;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(geometry.sectorBytes));
    for (std::int64_t track = 0; track < geometry.Tracks(); ++track) {
        const auto cylinder = static_cast<dsk_pcyl_t>(track / geometry.heads);
        const auto head = static_cast<dsk_phead_t>(track % geometry.heads);
        for (int k = 0; k < geometry.sectorsPerTrack; ++k) {
            const auto n = static_cast<std::size_t>(track * geometry.sectorsPerTrack + k);
            if (!geometry.held[n]) continue;
            const auto id = static_cast<dsk_psect_t>(geometry.firstSector[static_cast<std::size_t>(track)] + k);
            for (std::size_t tried = 0; tried < kModes.size(); ++tried) {
                const std::size_t m = (mode + tried) % kModes.size();
                g.dg_datarate = kModes[m].first;
                g.dg_fm = kModes[m].second;
                if (dsk_pread(drive, &g, buffer.data(), cylinder, head, id) == DSK_ERR_OK) {
                    std::memcpy(sectors.bytes.data() + n * buffer.size(), buffer.data(), buffer.size());
                    sectors.read[n] = true;
                    mode = m;
                    break;
                }
            }
        }
    }
    dsk_close(&drive);
    return sectors;
}

}  // namespace morvane
