/*
 * Formats CP/M 3 date stamps and disk labels as text; FileStampsTip builds each of its lines on
 * StampText.
 */
#include "core/text/stamp_text.h"

#include <cstdio>

namespace morvane {

std::string StampText(const DateStamp& stamp) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const CalendarTime time = CalendarTimeOf(stamp);
    char text[32];
    // Months 1..12 index the table at 0..11. The 17-character result ("13-Dec-2026 14:12") fits
    // the 32-byte buffer with its terminator.
    std::snprintf(text, sizeof text, "%02d-%s-%04d %02d:%02d", time.day, kMonths[(time.month - 1) % 12], time.year,
                  time.hour, time.minute);
    return text;
}

std::string FileStampsTip(const FileStamps& stamps, FirstStamp first) {
    std::string tip;
    // first holds a single value, so at most one of these two lines is set. Any other value leaves
    // only the "Updated" line.
    if (first == FirstStamp::Create) tip = "Created " + StampText(stamps.first) + "\n";
    if (first == FirstStamp::Access) tip = "Accessed " + StampText(stamps.first) + "\n";
    return tip + "Updated " + StampText(stamps.update);
}

std::string DiskLabelText(const DiskLabel& label) { return "Label: " + label.name; }

}  // namespace morvane
