#pragma once
// CP/M 3 directory labels and date stamps. The label is an entry of user byte 0x20; a stamp entry
// (0x21) is the fourth entry of its record and holds the stamps of the three entries before it.
#include <cstdint>
#include <optional>
#include <string>

namespace morvane {

class Directory;

inline constexpr std::uint8_t kLabelEntry = 0x20;
inline constexpr std::uint8_t kStampEntry = 0x21;

// The label's mode byte (byte 12): which stamps the disk keeps.
inline constexpr std::uint8_t kLabelCreateStamps = 0x10;
inline constexpr std::uint8_t kLabelAccessStamps = 0x40;

// A stamp as the directory holds it: days counted from 1 January 1978 as day 1, hour and minute in BCD.
struct DateStamp {
    std::uint16_t day = 0;
    std::uint8_t hour = 0, minute = 0;
    bool operator==(const DateStamp&) const = default;
};

struct CalendarTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    bool operator==(const CalendarTime&) const = default;
};

// The time a stamp stands for. BCD digits are read as they stand, and hours and minutes beyond their
// range carry into the next (a never-set 0xE5 stamp reads as a day in 2139, as other tools show it).
CalendarTime CalendarTimeOf(const DateStamp& stamp);
// The stamp of a time; a time before 1978 is day 0.
DateStamp StampAt(const CalendarTime& time);
// The host's local time of a moment in nanoseconds since the epoch (as HostFiles::ModifiedAt gives it).
CalendarTime LocalCalendarTime(std::int64_t nanoseconds);

// What the first of a file's two stamps records: the label says, and without a label it is the creation.
enum class FirstStamp { Create, Access, None };

struct DiskLabel {
    std::string name;  // name and type as a file's are listed ("NAME.TYP", "NAME" with no type)
    std::uint8_t mode = 0;
    bool operator==(const DiskLabel&) const = default;
};
FirstStamp FirstStampOf(const std::optional<DiskLabel>& label);

struct FileStamps {
    DateStamp first;   // creation or last access (FirstStampOf)
    DateStamp update;  // last change
    bool operator==(const FileStamps&) const = default;
};

// The stamps of entry de; none when its record's fourth entry is no stamp entry.
std::optional<FileStamps> EntryStamps(const Directory& directory, std::int32_t de);
// Sets the stamps of entry de where its record keeps stamps, leaving the password mode bytes; false
// (nothing changed) where it keeps none.
bool SetEntryStamps(Directory& directory, std::int32_t de, const FileStamps& stamps);

}  // namespace morvane
