/*
 * Converts CP/M 3 date stamps between their directory bytes and calendar times, and finds and
 * rewrites the stamps of a directory entry. Stamps count days from a fixed day zero and keep hour
 * and minute in BCD, so conversion goes through a day count from 1970 in both directions. A file's
 * stamps sit in the stamp entry that closes its 4-entry record, at a 10-byte slot chosen by the
 * entry's position in that record.
 */
#include "core/disk/date_stamps.h"

#include <algorithm>
#include <ctime>

#include "core/disk/directory.h"

namespace morvane {

namespace {

constexpr std::int32_t kEntriesPerRecord = 4;
constexpr std::size_t kStampSlotBytes = 10;  // create/access 4, update 4, password mode 1, reserved 1

// A nibble above 9 is not rejected: 0xE5 reads as 14*10+5 = 145.
int FromBcd(std::uint8_t b) { return (b >> 4) * 10 + (b & 15); }
std::uint8_t ToBcd(int n) { return static_cast<std::uint8_t>((n / 10) << 4 | (n % 10)); }

// Days from 1 January 1970 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Counts years from March so that a leap day falls at the end of the counted year; 146097 is
    // the number of days in 400 Gregorian years.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: shifts the day count to a March-based era, then recovers year of
// era, day of year and month.
CalendarTime CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CalendarTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    return t;
}

// Day 0 of a stamp: 31 December 1977.
const std::int64_t kStampDayZero = DaysFromCivil(1977, 12, 31);

// Day is little-endian; hour and minute stay in BCD as stored.
DateStamp StampAtBytes(const std::uint8_t* at) {
    return {static_cast<std::uint16_t>(at[0] | at[1] << 8), at[2], at[3]};
}

void PutStamp(std::uint8_t* at, const DateStamp& stamp) {
    at[0] = static_cast<std::uint8_t>(stamp.day & 0xFF);
    at[1] = static_cast<std::uint8_t>(stamp.day >> 8);
    at[2] = stamp.hour;
    at[3] = stamp.minute;
}

// The last entry of de's 4-entry record: de 5 gives 5 - 1 + 3 = 7, so entries 4..6 keep their
// stamps in entry 7.
std::int32_t StampEntryOf(std::int32_t de) { return de - de % kEntriesPerRecord + kEntriesPerRecord - 1; }

}  // namespace

CalendarTime CalendarTimeOf(const DateStamp& stamp) {
    // Everything is summed into minutes so that out-of-range BCD values carry: day 1, hour 0x12,
    // minute 0x30 gives 1440 + 750 minutes, which is 1 January 1978, 12:30.
    const std::int64_t minutes = std::int64_t{stamp.day} * 1440 + FromBcd(stamp.hour) * 60 + FromBcd(stamp.minute);
    CalendarTime time = CivilFromDays(kStampDayZero + minutes / 1440);
    time.hour = static_cast<int>(minutes % 1440 / 60);
    time.minute = static_cast<int>(minutes % 60);
    return time;
}

DateStamp StampAt(const CalendarTime& time) {
    const std::int64_t day = DaysFromCivil(time.year, time.month, time.day) - kStampDayZero;
    // Returning the default stamp makes day 0 with hour and minute 0.
    if (day < 1) return {};
    // ToBcd only encodes values 0..99 in two digits.
    return {static_cast<std::uint16_t>(std::min<std::int64_t>(day, 0xFFFF)), ToBcd(time.hour), ToBcd(time.minute)};
}

CalendarTime LocalCalendarTime(std::int64_t nanoseconds) {
    const auto seconds = static_cast<std::time_t>(nanoseconds / 1'000'000'000);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

FirstStamp FirstStampOf(const std::optional<DiskLabel>& label) {
    // The create bit wins when the label sets both bits.
    if (!label || (label->mode & kLabelCreateStamps)) return FirstStamp::Create;
    return (label->mode & kLabelAccessStamps) ? FirstStamp::Access : FirstStamp::None;
}

std::optional<FileStamps> EntryStamps(const Directory& directory, std::int32_t de) {
    const std::int32_t holder = StampEntryOf(de);
    // The stamp entry itself has no stamps, and a record cut short by DRM has no stamp entry.
    if (de == holder || holder >= directory.Count()) return std::nullopt;
    const DirEntry e = directory.Entry(holder);
    if (e[0] != kStampEntry) return std::nullopt;
    // Byte 0 is the stamp entry's user byte: entry 5 takes bytes 1 + 1*10 = 11 onward.
    const std::uint8_t* slot = e.data() + 1 + static_cast<std::size_t>(de % kEntriesPerRecord) * kStampSlotBytes;
    return FileStamps{StampAtBytes(slot), StampAtBytes(slot + 4)};
}

bool SetEntryStamps(Directory& directory, std::int32_t de, const FileStamps& stamps) {
    const std::int32_t holder = StampEntryOf(de);
    if (de == holder || holder >= directory.Count()) return false;
    DirEntry e = directory.Entry(holder);
    if (e[0] != kStampEntry) return false;
    // Only the first 8 bytes of the slot are written; the password mode and reserved bytes keep
    // their values.
    std::uint8_t* slot = e.data() + 1 + static_cast<std::size_t>(de % kEntriesPerRecord) * kStampSlotBytes;
    PutStamp(slot, stamps.first);
    PutStamp(slot + 4, stamps.update);
    // Marks the record changed; the image gets it only at Directory::WriteChanged.
    directory.SetEntry(holder, e);
    return true;
}

}  // namespace morvane
