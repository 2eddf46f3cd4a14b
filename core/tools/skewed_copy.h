#pragma once
// "Save Skewed": a copy of the open image beside it, with the sectors of every track moved from the
// order the image is read in now into the order of another skew.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/platform/progress.h"
#include "core/platform/record_file.h"
#include "core/result.h"
#include "core/session.h"

namespace morvane {

inline constexpr const char* kSkewQuestion = "Enter new Skew Value or 0 for no skew";
inline constexpr const char* kSkewQuestionTitle = "Save Skewed file";

// What an answer to the skew question asks for.
struct SkewAnswer {
    enum class Verdict {
        Ends,      // empty, or not a number: nothing happens and nothing is said
        Refused,   // a skew outside 0..SPT, or a text that cannot end a file name: `refusal` says why
        Accepted,  // copy with `skew`; the new file is named imageName + "." + `answer`
    };
    Verdict verdict = Verdict::Ends;
    std::int32_t skew = 0;
    std::string answer;  // blanks at both ends removed, otherwise as typed
    std::string refusal;
};

// Reads a typed answer for a disk of spt sectors per track. The skew is the leading number rounded
// to the nearest whole number (ties to even); a 0 counts only when the answer starts with "0".
SkewAnswer ReadSkewAnswer(std::string_view typed, std::int32_t spt);

// Writes the image file, its length kept, to targetPath with logical sector s of each track moved from
// record currentTable[s] of its track to record newTable[s]. Reads and writes a track at a time; records
// that are not whole, and places no sector is moved to, hold 0xE5. The file appears under its name only
// when complete: a failure names the file and the reason and leaves neither it nor a temporary file.
Status WriteSkewedCopy(RecordFile& image, std::int32_t spt, std::span<const std::int16_t> currentTable,
                       std::span<const std::int16_t> newTable, const std::string& targetPath);
// As above, telling progress the records copied after each piece of tracks. Stopped by it, the copy
// ends as a failure would (nothing under the name, no temporary file, a file that was there kept as
// it was) and the outcome is a refusal with nothing to say.
Outcome WriteSkewedCopy(RecordFile& image, std::int32_t spt, std::span<const std::int16_t> currentTable,
                        std::span<const std::int16_t> newTable, const std::string& targetPath, Progress& progress);

// "Save Skewed" once the answer is typed: reads it, asks before replacing an existing file and writes
// the copy into the host folder. Refused when no image is open, the answer ends the operation, a
// question is answered No or progress stops it; a host failure comes back with its message. The open
// image is not changed.
Outcome SaveSkewedCopyForAnswer(Session& state, std::string_view typed, Progress& progress);
Outcome SaveSkewedCopyForAnswer(Session& state, std::string_view typed);

// "Save Skewed": asks for the skew, then as SaveSkewedCopyForAnswer. Nothing when no image is open.
Outcome SaveSkewedCopy(Session& state, Progress& progress);
Outcome SaveSkewedCopy(Session& state);

}  // namespace morvane
