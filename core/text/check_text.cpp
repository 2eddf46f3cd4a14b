/*
 * Builds the check report's lines. FindingText turns each finding into one sentence worded by its
 * fault, naming the entry and the files involved through FilesText and CheckedFileText.
 * CheckReportLines gathers one line per finding and puts the unreadable-sectors note first when
 * there is one.
 */
#include "core/text/check_text.h"

#include "core/text/damage_text.h"
#include "core/text/number_text.h"

namespace morvane {

namespace {

std::string PrefixedHexByte(std::int64_t value) {
    std::string text = "0x";
    // Only the low byte goes to HexByte: for 0x1E5 that is 0xE5.
    return text += HexByte(static_cast<std::uint8_t>(value & 0xFF));
}

// "0:A.COM", "0:A.COM and 0:B.COM", "0:A.COM, 0:B.COM and 2:C.COM".
std::string FilesText(const std::vector<CheckedFile>& files) {
    std::string text;
    for (std::size_t k = 0; k < files.size(); ++k) {
        // Separators go before each name but the first: " and " before the last, ", " before the
        // others. With three files, k=1 adds ", " and k=2 adds " and ".
        if (k > 0) text += k + 1 == files.size() ? " and " : ", ";
        text += CheckedFileText(files[k]);
    }
    return text;
}

}  // namespace

std::string CheckedFileText(const CheckedFile& file) {
    std::string text = std::to_string(file.user) + ":";
    for (char c : file.name) {
        // Control bytes 0x00-0x1F show in caret form: 0x01 plus '@' (0x40) gives 'A', so ^A; 0x00
        // gives ^@. The test uses the unsigned value, so bytes from 0x80 are copied as they are.
        if (static_cast<unsigned char>(c) < 0x20) {
            text += '^';
            text += static_cast<char>(c + '@');
        } else {
            text += c;
        }
    }
    return text;
}

std::string FindingText(const Finding& finding) {
    const std::string files = FilesText(finding.files);
    const std::string value = std::to_string(finding.value);
    const std::string entry = "Entry " + std::to_string(finding.entry) + ", " + files;
    switch (finding.fault) {
        case Fault::UserNumber:
            return entry + ": user byte " + PrefixedHexByte(finding.value) +
                   " is neither a file's user number nor a label or stamp entry";
        case Fault::HighUserArea:
            return entry + ": user area " + std::to_string(finding.value) +
                   " is beyond the 0-15 that CP/M 2.2 reads; other systems read it";
        case Fault::NameCharacter:
            // The value is a position counted from 0 and the text counts from 1, so 0 reads as
            // position 1.
            return entry + ": the name holds a character no file name may hold, at position " +
                   std::to_string(finding.value + 1);
        case Fault::ExtentNumber:
            return entry + ": extent number " + value + " is out of range (EX above 31 or S2 above 63)";
        case Fault::RecordCount:
            return entry + ": record count " + value + " does not fit the entry's blocks";
        case Fault::LastRecordBytes:
            return entry + ": " + value + " bytes used of the last record, more than 128";
        case Fault::BlockBeyondDisk:
            return entry + ": block " + value + " lies beyond the end of the disk";
        case Fault::BlockInDirectory:
            return entry + ": block " + value + " lies in the directory";
        case Fault::SharedBlock:
            return "Block " + value + " is held by " + files;
        case Fault::ExtentTwice:
            return files + ": extent " + value + " stands twice";
        case Fault::ExtentMissing:
            return files + ": extent " + value + " is missing";
        case Fault::DamagedRecords:
            // Here the value is the record count, and it picks the singular or plural wording both
            // in this line and in RecordFaultText.
            return files + ": " + value + (finding.value == 1 ? " record " : " records ") +
                   RecordFaultText(finding.recordFault, finding.value);
    }
    // Reached only for a fault outside the listed cases; the line is then empty.
    return {};
}

std::vector<std::string> CheckReportLines(const std::vector<Finding>& findings) {
    if (findings.empty()) return {"No problems found"};
    std::vector<std::string> lines;
    for (const Finding& finding : findings) lines.push_back(FindingText(finding));
    return lines;
}

std::vector<std::string> CheckReportLines(const std::vector<Finding>& findings,
                                          const std::optional<std::string>& unreadable) {
    // With no note this is the plain report, including "No problems found" for an empty list.
    if (!unreadable) return CheckReportLines(findings);
    // With no findings, the note is the only line.
    std::vector<std::string> lines{*unreadable};
    for (const Finding& finding : findings) lines.push_back(FindingText(finding));
    return lines;
}

std::vector<std::string> LayoutDoubtReportLines(const std::string& doubtText) {
    return {doubtText,
            "Nothing was checked: a directory read at a layout that may not be the disk's tells nothing "
            "about the disk. Name or pick the disk's format first."};
}

}  // namespace morvane
