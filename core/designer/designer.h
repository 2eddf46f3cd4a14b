#pragma once
// The new-disk designer as one object: the inputs, what the window shows for them, and the saved
// type chosen last, which outlives the window's closing. The window shows view() and passes the
// user's changes in; nothing here raises events, so loading a saved type recomputes once.
#include <optional>
#include <string>
#include <vector>

#include "core/designer/blank_image.h"
#include "core/designer/design_inputs.h"
#include "core/designer/size_derivation.h"
#include "core/session.h"

namespace morvane {

struct DesignerView {
    DesignInputs inputs;
    DerivedSizes sizes;
    std::string fileSize = "256,256";     // the new image's size, as computed or typed
    FileSize fileSizeValue{256256, 256256};  // its number, read once when the text changes
    std::string typeCode;                 // the code of the inputs and the file size
    std::vector<std::string> savedTypes;  // catalogue descriptions, in file order
    int savedTypeSelected = kNoSelection;
    std::string savedTypeSize;        // image size of the saved type chosen last, "#,#"
    std::int32_t savedTypeImageSize = 0;  // the same size as a number
    bool sizeDiffers = false;         // "Warning: Size is different"
    std::string sizeTypeDescription;  // the catalogue type of the file size, if any
    bool saveEnabled = true;          // the file size is not yet in the catalogue
};

class Designer {
public:
    // The window's load: the design defaults, then the saved types, the one chosen last loaded.
    void Load(Session& state);
    // Any of the six inputs changed: everything is derived again.
    void SetInputs(Session& state, const DesignInputs& inputs);
    // A size typed into the file size box.
    void SetFileSize(Session& state, const std::string& text);
    // Reads the catalogue again and reselects (and reloads) the saved type chosen last.
    void RefreshSavedTypes(Session& state);
    // The user chose the saved type at this list position.
    void ChooseSavedType(Session& state, int position);
    // Saves the designed type (asking for its description unless given) and lists it chosen.
    Outcome SaveType(Session& state, std::optional<std::string> description = std::nullopt);
    // Why the design may not be created as an image (the type code cannot hold it: no saved type could
    // describe the image); none when it may. "Create" shows it with kDesignBeyondTypeCodeTitle.
    std::optional<std::string> WhyNotCreatable() const;

    const DesignerView& view() const { return view_; }

private:
    void Derive(Session& state);
    void FileSizeChanged(Session& state);
    void SelectMatchingSavedType(Session& state);

    DesignerView view_;
    int lastChosenSavedType_ = 0;
};

// Closing with a size the catalogue lacks asks whether to leave the type unsaved; true: close.
bool ConfirmClosingDesigner(const DesignerView& view, Prompt& prompt);

}  // namespace morvane
