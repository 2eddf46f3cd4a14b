/*
 * Ties the designer to the catalogue in three ways: finding the entry the current inputs show,
 * turning an entry back into inputs, and saving the design as a new catalogue line. FindSavedType
 * and InputsOfSavedType translate in opposite directions between list positions and catalogue
 * fields: SPT at position 0 is 8, BSH at position 0 is 3, directory blocks at position 0 is 1, and
 * reserved tracks at position 0 is 0. SaveDesignedType runs a chain of checks. Each refusal is
 * told through state.prompt before it returns Outcome::Refusal; only an empty description ends
 * without a message.
 */
#include "core/designer/saved_types.h"

#include "core/catalogue/catalogue_file.h"
#include "core/catalogue/user_catalogue.h"
#include "core/designer/size_derivation.h"
#include "core/designer/type_code.h"
#include "core/platform/record_file.h"
#include "core/text/decimal_text.h"
#include "core/text/number_text.h"

namespace morvane {

int FindSavedType(const Catalogue& catalogue, const DesignInputs& inputs, Prompt& prompt) {
    const DesignValues in = ValuesOf(inputs);
    // Walking from the last entry down makes the last matching line win.
    for (int i = catalogue.Count(); i >= 1; --i) {
        const DiskType& type = catalogue.Type(i);
        // Positions are compared with field values minus each list's first value. For example, SPT
        // 26 is position 18 and BSH 4 is position 1. The block count is compared as a double, so a
        // fractional typed count never matches.
        if (inputs.sectorsPerTrackPosition != type.SPT - 8 || inputs.blockSizePosition != type.BSH - 3 ||
            in.blocks != type.DSM + 1.0)
            continue;
        // Only entries that pass the first three checks get their directory problems told, and
        // they are told even if the later checks fail.
        TellProblems(type.directoryProblems, prompt);  // its directory blocks are taken now
        // The reserved-tracks list starts at 0, so its position equals OFF directly.
        if (inputs.directoryBlocksPosition == type.dirBlocks - 1 && in.checkSize == type.CKS &&
            inputs.reservedTracksPosition == type.OFF)
            return i;
    }
    // Entries are numbered from 1, so 0 can mean no match.
    return 0;
}

DesignInputs InputsOfSavedType(const Catalogue& catalogue, int i, Prompt& prompt) {
    // Gathers one line per value its list lacks, so that every misfit is named in a single
    // message.
    std::string misfits;
    // The list position of a value; a value the list lacks is named with the range the list holds.
    auto position = [&](DesignList list, std::int64_t listed, const std::string& what, std::int64_t value,
                        const char* range) {
        // A value missing from the list gives kNoSelection, which leaves that list without a
        // selection.
        const int at = ListPosition(list, listed);
        if (at == kNoSelection)
            misfits += "\r\n" + what + " " + std::to_string(value) + " (the list holds " + range + ")";
        return at;
    };
    DesignInputs inputs;
    const std::int32_t spt = catalogue.Type(i).SPT;
    inputs.sectorsPerTrackPosition = position(DesignList::SectorsPerTrack, spt, "Sectors Per Track", spt, "8 to 256");
    const std::int32_t bsh = catalogue.Type(i).BSH;
    // The block size is 128 << BSH: BSH 3 gives 1024 and BSH 7 gives 16384. A BSH outside 3 to 7
    // gives 0 rather than a shift out of range.
    const std::int64_t blockSize = bsh >= 3 && bsh <= 7 ? std::int64_t{128} << bsh : 0;  // 2^BSH records
    inputs.blockSizePosition = position(DesignList::BlockSize, blockSize, "BSH", bsh, "3 to 7");
    // The block count and the check size are text boxes rather than lists, so they can never be
    // misfits.
    inputs.blocksText = DecimalText(catalogue.Type(i).DSM + 1.0);
    TellProblems(catalogue.Type(i).directoryProblems, prompt);  // its directory blocks are taken now
    const std::int32_t directoryBlocks = catalogue.Type(i).dirBlocks;
    inputs.directoryBlocksPosition =
        position(DesignList::DirectoryBlocks, directoryBlocks, "Blocks For Directory", directoryBlocks, "1 to 16");
    inputs.checkSizeText = DecimalText(catalogue.Type(i).CKS);
    const std::int32_t off = catalogue.Type(i).OFF;
    inputs.reservedTracksPosition = position(DesignList::ReservedTracks, off, "Reserved Tracks", off, "0 to 15");
    // Misfits do not stop the load; the inputs come back with those lists unselected.
    if (!misfits.empty())
        prompt.Message("The lists cannot show this saved type's" + misfits + "\r\n\r\nThose lists are left empty.",
                       "Saved Types");
    return inputs;
}

SavedTypeOutcome SaveDesignedType(Session& state, const DesignInputs& inputs, const FileSize& fileSize,
                                  std::optional<std::string> description) {
    // This is checked before encoding, because the code's 16-bit fields cannot hold such a design.
    if (const auto beyond = DesignBeyondTypeCode(inputs)) {
        state.prompt.Message(*beyond, kDesignBeyondTypeCodeTitle);
        return {Outcome::Refusal()};
    }
    // The code takes the box's number (value), while the checks below take imageBytes.
    const std::string code = EncodeTypeCode(inputs, fileSize.value);
    // Every other group is made of hex digits, so an 'X' can only come from the kNoExtentMask
    // group.
    if (code.find('X') != std::string::npos) {
        state.prompt.Message("There is an illegal Extent Mask value of XX\r\n\r\nCan not save", "ERROR");
        return {Outcome::Refusal()};
    }
    // This is empty when the box shows the overflow text or a number beyond the signed 32-bit
    // range.
    const std::optional<std::int32_t> size = fileSize.imageBytes;
    if (!size) {
        state.prompt.Message(kSizeTooLargeText, kFileSizeTitle);
        return {Outcome::Refusal()};
    }
    // The catalogue's reader takes only lines that start with a digit, which a size of whole records
    // always gives (its first byte is 00 or 80).
    if (*size <= 0 || *size % kRecordBytes != 0) {
        state.prompt.Message("The file size must be a positive multiple of 128 bytes: " +
                                 FormatGrouped(*size, state.thousandsSeparator) + " is not.\r\n\r\nCan not save",
                             kFileSizeTitle);
        return {Outcome::Refusal()};
    }
    // Images are known by their size alone: a second type of one size would change how images open.
    if (const int known = FindTypeBySize(state.catalogue, *size); known != 0) {
        state.prompt.Message("The catalogue already holds a disk type of this size:\r\n" +
                                 state.catalogue.Type(known).description + "\r\n\r\nCan not save",
                             "ERROR");
        return {Outcome::Refusal()};
    }
    // The user is asked only when the caller passed no description.
    if (!description)
        description =
            state.prompt.Input("This will save the defined Disk File Type in the '" + state.catalogue.path +
                                   "' file.\r\n\r\nEnter Description of Disk Type or Leave blank to abort",
                               "Enter Disk Type");
    // An empty description is a quiet refusal, with no message.
    if (description->empty()) return {Outcome::Refusal()};
    // The description must stay on the single catalogue line that holds the type.
    if (description->find_first_of("\r\n") != std::string::npos) {
        state.prompt.Message("The description must be one line: it can not hold a line break.\r\n\r\nCan not save",
                             "ERROR");
        return {Outcome::Refusal()};
    }
    const Result<SavedCatalogueLine> saved =
        SaveCatalogueLine(state.files, state.env, CataloguePathInUse(state), code, *description);
    // A failed write passes its error on as a failure, not a refusal.
    if (!saved) return {Outcome::Failure(saved.error())};
    // The user is told only when the line went to the user's own catalogue instead of the one in
    // use.
    if (saved->movedToUserCatalogue)
        state.prompt.Message(
            "The catalogue in use can not be written, so the disk type was saved in your own catalogue\r\n" +
                saved->path + "\r\nwhose types are read after those of any catalogue in use.",
            "Save Disk Type");
    return {Outcome::Success(), saved->path};
}

}  // namespace morvane
