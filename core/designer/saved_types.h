#pragma once
// The designer and the catalogue: which saved type the inputs show, the inputs a saved type gives,
// and saving the designed type as a new catalogue line.
#include <optional>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/designer/design_inputs.h"
#include "core/designer/size_derivation.h"
#include "core/platform/prompt.h"
#include "core/result.h"
#include "core/session.h"

namespace morvane {

// The catalogue entry (1..count) whose SPT, BSH, block count (DSM + 1), directory blocks, CKS and OFF
// the inputs show, the last such line winning; 0 for none. A list without a selection matches a
// value one below its first item (SPT 7, for one). Directory blocks are decoded, and an invalid
// AL0/AL1 digit reported, only for entries whose first three values match.
int FindSavedType(const Catalogue& catalogue, const DesignInputs& inputs, Prompt& prompt);

// The inputs that show entry i. BLM, EXM, DRM and the bitmap are not taken: the designer derives
// them. A value the lists cannot show leaves its list without a selection and is named in one
// message.
DesignInputs InputsOfSavedType(const Catalogue& catalogue, int i, Prompt& prompt);

// Saves the designed type: refused when the type code cannot hold the design (DesignBeyondTypeCode),
// when the code has no extent mask ("XX"), when the size is beyond the range or no positive multiple of
// 128, when the catalogue already holds a type of that image size, or when the description
// holds a line break. Without a description given, the user is asked for one; an empty answer ends
// quietly. A catalogue that cannot be written leads to the user's own (SaveCatalogueLine), and the
// user is told where the type went. The type is saved once the file written reads back with it.
struct SavedTypeOutcome {
    Outcome outcome;
    std::string path{};  // saved: the catalogue file that holds the new line
};
SavedTypeOutcome SaveDesignedType(Session& state, const DesignInputs& inputs, const FileSize& fileSize,
                                  std::optional<std::string> description = std::nullopt);

}  // namespace morvane
