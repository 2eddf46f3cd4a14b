/*
 * Resolves a format choice (a named disk format, a catalogue type or a design) against what the
 * session knows now, opens an image as it, and keeps the per-file memory of choices in step with
 * the open disk. ResolveChoice is the shared check, used by PickFormat and RememberedChoice before
 * OpenImageFileAsChoice or MemoryDoubt act on the result. RememberChoice stores a choice, with
 * what is seen of the disk when it is the open one, and sets OpenDisk::rememberedLayout.
 * KeepWrittenDisk later compares that layout with LayoutText to decide whether a write should
 * refresh the memory. FormatsToPick ranks the candidates for the open image so the window can
 * offer them.
 */
#include "core/opening/chosen_format.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/decoded_directory.h"
#include "core/disk/directory_plausibility.h"
#include "core/disk/listing.h"
#include "core/opening/open_image.h"
#include "core/session.h"

namespace morvane {

namespace {

// Candidates are ranked as BestCandidate ranks them.
auto BestFirst(const DirectoryScore& s) { return std::make_tuple(s.score, s.soundEntries, -s.unsoundEntries); }

}  // namespace

ChoiceToOpen ResolveChoice(Session& state, const ChosenFormat& chosen, std::int64_t imageLength) {
    // A design that passes its length check leaves both format and catalogueType unset, which is
    // how OpenImageFileAsChoice recognises it.
    ChoiceToOpen choice;
    choice.chosen = chosen;
    const std::string named = "'" + chosen.name + "'";
    switch (chosen.kind) {
        case ChosenFormat::Kind::Format:
            // A format must still be defined and must have exactly this image's byte count.
            choice.format = FindKnownFormat(state, chosen.name);
            if (!choice.format)
                choice.whyNotUsed = "disk format " + named + " is no longer defined in any diskdefs file read";
            else if (ImageBytes(*choice.format) != imageLength)
                choice.whyNotUsed = "disk format " + named + " no longer has this image's length";
            break;
        case ChosenFormat::Kind::Type:
            // The loop stops at the first type whose description and image size both match, so
            // duplicates resolve to the lowest type number.
            for (int i = 1; i <= state.catalogue.Count() && choice.catalogueType == 0; ++i)
                if (state.catalogue.Type(i).description == chosen.name &&
                    state.catalogue.Type(i).imageSize == imageLength)
                    choice.catalogueType = i;
            if (choice.catalogueType == 0)
                choice.whyNotUsed = "disk type " + named + " of this image's length is no longer in the catalogue";
            break;
        case ChosenFormat::Kind::Design:
            // A design is checked only against the image size of its first type.
            if (DesignCatalogue(chosen.name).Type(1).imageSize != imageLength)
                choice.whyNotUsed = "the design " + named + " does not have this image's length";
            break;
    }
    return choice;
}

std::optional<ChoiceToOpen> RememberedChoice(Session& state, const std::string& imagePath) {
    const auto image = KeyOfImage(state.files, imagePath);
    if (!image) return std::nullopt;
    const auto remembered = RecallRemembered(state.env, state.files, *image);
    if (!remembered) return std::nullopt;
    // The choice is resolved against the length held in the image's key.
    ChoiceToOpen choice = ResolveChoice(state, remembered->chosen, image->length);
    // What the memory saw is carried along so that MemoryDoubt can compare it with the disk now.
    choice.seen = remembered->seen;
    return choice;
}

std::string MemoryDoubt(OpenDisk& disk, const ChoiceToOpen& remembered) {
    // A memory that saw nothing raises no doubt.
    if (!remembered.seen) return {};
    const std::string named = "the format remembered for it, " + ChoiceText(remembered.chosen) + ", ";
    if (remembered.seen->layout != LayoutText(disk)) return named + "is defined otherwise now";
    const std::vector<std::string>& then = remembered.seen->entries;
    if (then.empty()) return {};
    const std::vector<std::string> now = EntryTexts(DecodeOpenDisk(disk).files, disk.DSM);
    // A single entry still present, compared by its whole text, is enough. Example: then {A, B}
    // and now {B, C} holds, while now {C} gives the doubt.
    const bool oneStays = std::any_of(then.begin(), then.end(), [&](const std::string& e) {
        return std::find(now.begin(), now.end(), e) != now.end();
    });
    return oneStays ? "" : named + "was chosen for another disk: no directory entry seen then is there now";
}

void RenewMemory(Session& state, const ChoiceToOpen& remembered) {
    // When what is seen now equals what was remembered, there is nothing to write.
    if (remembered.seen == SeenOf(state.disk)) return;
    (void)RememberChoice(state, state.disk.imagePath, remembered.chosen);
}

namespace {

// The first write into a blank directory (OpenDisk::blankLayouts): the layout written at is remembered
// and, when other layouts read the blank disk alike, said.
void RememberFirstWrite(Session& state) {
    OpenDisk& disk = state.disk;
    // The count is cleared before anything else, so this runs for the first write only, even when
    // it returns early.
    const int layouts = std::exchange(disk.blankLayouts, 0);
    const auto chosen = ChoiceOfOpenDisk(state);
    if (!chosen || EntryTexts(DecodeOpenDisk(disk).files, disk.DSM).empty()) return;  // nothing was written
    // Only a convenience: without a memory the layout written at still decides for this opening.
    (void)RememberChoice(state, disk.imagePath, *chosen);
    // This is set whatever RememberChoice returned, so for the rest of this opening the layout
    // written at counts as the remembered one.
    disk.rememberedLayout = LayoutText(disk);
    // The message is given only when more than one layout fits the blank disk.
    if (layouts > 1)
        state.prompt.Message("'" + disk.imageName + "': written as " + chosen->name + ", one of " +
                                 std::to_string(layouts) +
                                 " layouts this blank disk fits; pick the disk's format first if it is another.",
                             kBlankWriteTitle);
}

}  // namespace

void KeepWrittenDisk(Session& state) {
    OpenDisk& disk = state.disk;
    if (!KeepImageOpen(disk, state.files)) return;
    if (disk.blankLayouts > 0) {
        RememberFirstWrite(state);
        return;
    }
    // The memory is refreshed only while the disk is still read at the layout remembered for it.
    if (disk.rememberedLayout.empty() || disk.rememberedLayout != LayoutText(disk)) return;
    const auto chosen = ChoiceOfOpenDisk(state);
    const auto image = KeyOfImage(state.files, disk.imagePath);
    if (!chosen || !image) return;
    // A memory of a different choice is left alone, and one that already sees this disk as it is
    // needs no rewrite; a file with no memory at all gets one.
    const auto remembered = RecallRemembered(state.env, state.files, *image);
    // A container written is a new file: its memory follows it.
    if (remembered && (remembered->chosen != *chosen || remembered->seen == SeenOf(disk))) return;
    (void)RememberChoice(state, disk.imagePath, *chosen);
}

void OpenImageFileAsChoice(Session& state, std::unique_ptr<RecordFile> file, const ChoiceToOpen& choice,
                           bool named) {
    // A format comes first, then a type, else the design named by chosen.name; the choice must
    // already have an empty whyNotUsed.
    if (choice.format) {
        OpenImageFileAsFormat(state, std::move(file), *choice.format, named);
    } else if (choice.catalogueType > 0) {
        OpenImageFileAsType(state, std::move(file), choice.catalogueType, named);
    } else {
        OpenImageFileAsDesign(state, std::move(file), choice.chosen.name, named);
    }
}

std::optional<ChosenFormat> ChoiceOfOpenDisk(const Session& state) {
    const OpenDisk& disk = state.disk;
    if (!disk.IsOpen()) return std::nullopt;
    if (!disk.formatName.empty()) return ChosenFormat{ChosenFormat::Kind::Format, disk.formatName, disk.formatSource};
    if (disk.catalogueType > 0)
        return ChosenFormat{ChosenFormat::Kind::Type, state.catalogue.Type(disk.catalogueType).description,
                            state.catalogue.path};
    if (!disk.designCode.empty()) return ChosenFormat{ChosenFormat::Kind::Design, disk.designCode, ""};
    return std::nullopt;
}

std::string ChoiceText(const ChosenFormat& chosen) {
    // Designs have no source, so none is shown.
    if (chosen.kind == ChosenFormat::Kind::Design) return "Designed disk (" + chosen.name + ")";
    return chosen.name + " (" + chosen.source + ")";
}

ChosenFormat ChoiceOfCandidate(const FormatCandidate& candidate) {
    return {candidate.catalogueType > 0 ? ChosenFormat::Kind::Type : ChosenFormat::Kind::Format, candidate.name,
            candidate.source};
}

std::vector<FormatToPick> FormatsToPick(Session& state) {
    const OpenDisk& disk = state.disk;
    if (!disk.IsOpen()) return {};
    const std::optional<ChosenFormat> inUse = ChoiceOfOpenDisk(state);
    const std::vector<FormatCandidate> candidates =
        FormatCandidates(*disk.imageFile, state.catalogue, KnownFormats(state), state.scoredDirectories);
    std::vector<const FormatCandidate*> ranked;
    for (const FormatCandidate& c : candidates) ranked.push_back(&c);
    // The tuples compare score first, then sound entries, then fewer unsound entries, best first.
    // Example: (5, 3, -1) ranks above (5, 3, -2). stable_sort keeps equal candidates in the order
    // FormatCandidates gave.
    std::stable_sort(ranked.begin(), ranked.end(), [](const FormatCandidate* a, const FormatCandidate* b) {
        return BestFirst(a->reading) > BestFirst(b->reading);
    });
    std::vector<FormatToPick> offered;
    for (const FormatCandidate* c : ranked) {
        // A candidate is tied only when its reading found at least one entry and another candidate
        // of a different layout scores exactly the same.
        const bool tied = c->reading.soundEntries + c->reading.unsoundEntries > 0 &&
                          std::any_of(candidates.begin(), candidates.end(), [&](const FormatCandidate& o) {
                              return o.reading == c->reading && !SameLayout(o.layout, c->layout);
                          });
        const ChosenFormat chosen = ChoiceOfCandidate(*c);
        offered.push_back({chosen, tied, inUse && chosen == *inUse});
    }
    // When nothing offered matches what is open, the choice in use is put first and marked as in
    // use.
    if (inUse && std::none_of(offered.begin(), offered.end(), [](const FormatToPick& f) { return f.inUse; }))
        offered.insert(offered.begin(), {*inUse, false, true});
    return offered;
}

Outcome PickFormat(Session& state, const ChosenFormat& chosen, bool remember) {
    OpenDisk& disk = state.disk;
    if (!disk.IsOpen()) return Outcome::Refusal();
    auto opened = state.files.OpenRecords(disk.imagePath);
    // If the file cannot be reopened the user is told and the disk is left as it was.
    if (!opened) {
        state.prompt.Message(opened.error(), "File Error");
        return Outcome::Refusal();
    }
    // The choice is resolved against the length of the file just reopened.
    const ChoiceToOpen choice = ResolveChoice(state, chosen, (*opened)->Length());
    if (!choice.whyNotUsed.empty()) {
        state.prompt.Message("The image cannot be read as " + ChoiceText(chosen) + ": " + choice.whyNotUsed, "Format");
        return Outcome::Refusal();
    }
    // The path is copied because opening again may replace the disk's fields.
    const std::string path = disk.imagePath;
    disk.imageFile.reset();
    OpenImageFileAsChoice(state, std::move(*opened), choice);
    // If the opening fails and leaves no disk open, nothing is remembered.
    if (!disk.IsOpen()) return Outcome::Refusal();
    if (!remember) return Outcome::Success();
    if (Status remembered = RememberChoice(state, path, chosen); !remembered)
        return Outcome::Failure("The format was not remembered: " + remembered.error());
    return Outcome::Success();
}

Status RememberChoice(Session& state, const std::string& imagePath, const ChosenFormat& chosen) {
    const auto image = KeyOfImage(state.files, imagePath);
    if (!image) return Status::Fail("Cannot read the length of '" + imagePath + "'");
    OpenDisk& disk = state.disk;
    // The disk counts as this one by the same path or by the same file under another path.
    const bool open = disk.IsOpen() && (disk.imagePath == imagePath || state.files.SameFile(disk.imagePath, imagePath));
    Status remembered =
        RememberFormat(state.env, state.files, *image, chosen, open ? std::optional(SeenOf(disk)) : std::nullopt);
    // rememberedLayout changes only when the memory was written.
    if (remembered && open) disk.rememberedLayout = LayoutText(disk);
    return remembered;
}

}  // namespace morvane
