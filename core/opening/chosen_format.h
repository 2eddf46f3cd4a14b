#pragma once
// The format chosen for an image file, as the memory holds it, against what the session knows now:
// whether it still opens the image, opening it, and the open disk's own layout as a choice.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/disk/format_candidates.h"
#include "core/disk/format_memory.h"
#include "core/formats/disk_format.h"
#include "core/platform/record_file.h"
#include "core/session.h"

namespace morvane {

struct ChoiceToOpen {
    ChosenFormat chosen;
    const DiskFormat* format = nullptr;  // a format's definition, among the known formats
    int catalogueType = 0;               // a type's entry in the catalogue
    // Why the choice no longer opens the image (its format gone, or of another length now); empty
    // when it does.
    std::string whyNotUsed;
    std::optional<DiskSeen> seen{};  // what the memory saw of the disk, for a remembered choice
};

// The choice against the known formats and the catalogue, for an image of that length.
ChoiceToOpen ResolveChoice(Session& state, const ChosenFormat& chosen, std::int64_t imageLength);

// The choice remembered for the image file at the path, resolved; none when nothing is remembered.
std::optional<ChoiceToOpen> RememberedChoice(Session& state, const std::string& imagePath);

// Why the remembered choice, the open disk now opened as it, no longer holds: its name resolves to
// other parameters, or none of the directory entries seen while it last held is there unchanged (a
// directory empty then holds). Empty while it holds; a memory of an earlier version has seen nothing.
std::string MemoryDoubt(OpenDisk& disk, const ChoiceToOpen& remembered);

// The remembered choice held at this opening: what is seen of the disk now is remembered with it.
// Only a convenience: a failure to remember changes nothing.
void RenewMemory(Session& state, const ChoiceToOpen& remembered);

inline constexpr const char* kBlankWriteTitle = "Format";

// After Morvane wrote to the open disk: keeps it open on its file (KeepImageOpen) and, while it is read as
// the format remembered for the file, remembers what is seen of it now, so Morvane's own changes never
// void the memory. After the first write into a blank disk (OpenDisk::blankLayouts) the layout written at
// is remembered, and when other layouts read the blank disk alike the user is told which one it was.
// Whoever shows the disk lists it again.
void KeepWrittenDisk(Session& state);

// Makes `file`, the image at imagePath, the open disk as a choice that opens it (whyNotUsed empty),
// taken as the disk's format when `named` (picked now, not only remembered).
void OpenImageFileAsChoice(Session& state, std::unique_ptr<RecordFile> file, const ChoiceToOpen& choice,
                           bool named = true);

// What the open disk is read as, as a choice; none when no image is open.
std::optional<ChosenFormat> ChoiceOfOpenDisk(const Session& state);

// The choice as the window and detect name it: its name, then its source in brackets.
std::string ChoiceText(const ChosenFormat& chosen);

// A candidate of the image's length as a choice.
ChosenFormat ChoiceOfCandidate(const FormatCandidate& candidate);

// The choices the window offers for the open image: the one in use first when no candidate is it (a
// design, a type read at another length), then every candidate of the image's length, best first.
struct FormatToPick {
    ChosenFormat chosen;
    bool tied = false;   // another layout reads the directory alike but would place files elsewhere
    bool inUse = false;  // what the open disk is read as
};
std::vector<FormatToPick> FormatsToPick(Session& state);

// The user picked the open image's format: the file opens again as it (the caption stays), taken as
// the disk's, and, unless picked only to read, the choice is remembered for the file. A choice that no
// longer opens the image is told and changes nothing; a failure to remember is the outcome (the image
// is open as picked).
Outcome PickFormat(Session& state, const ChosenFormat& chosen, bool remember = true);

// Remembers the choice for the image file at the path, with what is seen of its disk when it is the one
// open (which is then read as the remembered format, OpenDisk::rememberedLayout). A failure to remember
// changes nothing else.
Status RememberChoice(Session& state, const std::string& imagePath, const ChosenFormat& chosen);

}  // namespace morvane
