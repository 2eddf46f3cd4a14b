/*
 * Maps a format's operating system to the user bytes its files and password entries take, then
 * sorts each directory entry by its byte 0 against those areas; the refusal text names the same
 * file range.
 */
#include "core/disk/entry_kind.h"

#include "core/disk/date_stamps.h"
#include "core/disk/directory_entry.h"

namespace morvane {

namespace {
constexpr int kUserAreasOfCpm22 = 16;  // byte 0 below this is a file everywhere
constexpr int kUserBytesOfFiles = 32;  // the most any system gives files (P2DOS, and cpmtools for 2.2)
}  // namespace

UserAreas UserAreasOf(const std::optional<DiskFormat>& format) {
    if (!format || format->os.Has(OsFlavour::Isx)) return {};
    // CP/M 3 files end at 15 and bytes 16-31 become password entries, so byte 20 is a Password
    // entry there but a file in user area 20 on other formats.
    if (format->os.Has(OsFlavour::Cpm3)) return {kUserAreasOfCpm22 - 1, true};
    return {kUserBytesOfFiles - 1, false};
}

std::string UserAreaBeyondText(int user, const UserAreas& areas) {
    return "This disk's user areas are 0-" + std::to_string(areas.last) + ": there is no user area " +
           std::to_string(user);
}

EntryKind KindOfEntry(std::uint8_t userByte, const UserAreas& areas) {
    // The three fixed bytes are tested first, then the file range, then the password range;
    // anything left, such as 40, is Unknown.
    if (userByte == kFreeEntry) return EntryKind::Free;
    if (userByte == kLabelEntry) return EntryKind::Label;
    if (userByte == kStampEntry) return EntryKind::Stamps;
    if (userByte <= areas.last) return EntryKind::File;
    if (areas.passwords && userByte >= kUserAreasOfCpm22 && userByte < kUserBytesOfFiles) return EntryKind::Password;
    return EntryKind::Unknown;
}

}  // namespace morvane
