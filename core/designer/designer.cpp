/*
 * Keeps the designer window's view in step with its inputs and the catalogue. Each input change
 * goes through Derive, which recomputes the sizes, resets the file size when the true size text
 * differs, encodes the type code and marks a matching saved type. A typed file size goes straight
 * to FileSizeChanged. RefreshSavedTypes rereads the catalogue and reselects the last chosen saved
 * type, which SaveType moves to the type it just wrote.
 */
#include "core/designer/designer.h"

#include "core/catalogue/catalogue_file.h"
#include "core/designer/saved_types.h"
#include "core/designer/type_code.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"
#include "core/session.h"

namespace morvane {

void Designer::Load(Session& state) {
    // Starts from default inputs, so Derive fills in the sizes and file size before the saved
    // types are listed.
    view_ = DesignerView{};
    Derive(state);
    RefreshSavedTypes(state);
}

void Designer::SetInputs(Session& state, const DesignInputs& inputs) {
    view_.inputs = inputs;
    Derive(state);
}

void Designer::SetFileSize(Session& state, const std::string& text) {
    view_.fileSize = text;
    view_.fileSizeValue = FileSizeOfText(text, state.thousandsSeparator);  // typed: read as typed numbers are
    FileSizeChanged(state);
}

void Designer::RefreshSavedTypes(Session& state) {
    ReadCatalogue(state);
    const Catalogue& catalogue = state.catalogue;
    view_.savedTypes.clear();
    for (int i = 1; i <= catalogue.Count(); ++i) view_.savedTypes.push_back(catalogue.Type(i).description);
    view_.savedTypeSelected = kNoSelection;
    // Reselecting loads that type's inputs and runs Derive; a position beyond the refreshed list
    // leaves nothing chosen.
    if (catalogue.Count() != 0 && static_cast<int>(view_.savedTypes.size()) > lastChosenSavedType_)
        ChooseSavedType(state, lastChosenSavedType_);
    FileSizeChanged(state);
}

void Designer::ChooseSavedType(Session& state, int position) {
    if (position < 0 || position >= static_cast<int>(view_.savedTypes.size())) return;
    view_.savedTypeSelected = position;
    lastChosenSavedType_ = position;
    // Catalogue types count from 1 and list positions from 0.
    const int i = position + 1;
    view_.savedTypeImageSize = state.catalogue.Type(i).imageSize;
    view_.savedTypeSize = FormatGroupedBlankZero(view_.savedTypeImageSize, state.thousandsSeparator);
    view_.inputs = InputsOfSavedType(state.catalogue, i, state.prompt);
    Derive(state);
}

Outcome Designer::SaveType(Session& state, std::optional<std::string> description) {
    const Outcome saved = SaveDesignedType(state, view_.inputs, view_.fileSizeValue, std::move(description)).outcome;
    if (!saved.done()) return saved;
    // List the new type chosen. It is the only one of its size, though not always the last line: the
    // user's own catalogue follows the one in use.
    const Catalogue written = ReadCatalogueFiles(state.catalogue, state.hostFolder, state.env, state.files);
    // Found by the designed file size; 0 leaves the last chosen type as it was.
    const int savedType = FindTypeBySize(written, view_.fileSizeValue.value);
    if (savedType != 0) lastChosenSavedType_ = savedType - 1;
    RefreshSavedTypes(state);
    return saved;
}

std::optional<std::string> Designer::WhyNotCreatable() const { return DesignBeyondTypeCode(view_.inputs); }

void Designer::Derive(Session& state) {
    const SizeNumbers numbers = DeriveSizeNumbers(view_.inputs);
    view_.sizes = SizeLabels(view_.inputs, numbers, state.thousandsSeparator);
    // A typed file size that differs from the derived true size is replaced here on the next input
    // change.
    if (view_.fileSize != view_.sizes.trueSize) {
        view_.fileSize = view_.sizes.trueSize;
        view_.fileSizeValue = FileSizeOfNumbers(numbers);
        FileSizeChanged(state);
    }
    // Encoded here too, because FileSizeChanged ran only if the size text changed.
    view_.typeCode = EncodeTypeCode(view_.inputs, view_.fileSizeValue.value);
    SelectMatchingSavedType(state);
}

void Designer::FileSizeChanged(Session& state) {
    view_.typeCode = EncodeTypeCode(view_.inputs, view_.fileSizeValue.value);
    const int known = FindTypeBySize(state.catalogue, view_.fileSizeValue.value);
    view_.sizeTypeDescription = state.catalogue.Type(known).description;
    // Save is enabled only when no catalogue type has this size, so one size never names two
    // types.
    view_.saveEnabled = known == 0;
}

// Marks the saved type the inputs show without loading it; the type chosen last and its size stay.
void Designer::SelectMatchingSavedType(Session& state) {
    const int match = FindSavedType(state.catalogue, view_.inputs, state.prompt);
    // A match past the listed types leaves the selection as it was; a match of 0 gives
    // kNoSelection (-1).
    if (match <= static_cast<int>(view_.savedTypes.size())) view_.savedTypeSelected = match - 1;
    if (view_.savedTypeSelected != kNoSelection)
        view_.sizeDiffers = view_.fileSizeValue.value != view_.savedTypeImageSize;
}

bool ConfirmClosingDesigner(const DesignerView& view, Prompt& prompt) {
    // Closing passes without a question when Save is disabled.
    return !view.saveEnabled || prompt.Question("Disk Type not saved.\r\nDo you wish to exit?", "Unfinished Business", QuestionKind::Plain);
}

}  // namespace morvane
