#pragma once
// The layout a blank image was created at, remembered for its file, so the image opens the same way
// afterwards: a disk Morvane wrote never leaves its format in doubt for Morvane.
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/disk/format_memory.h"
#include "core/result.h"
#include "core/session.h"

namespace morvane {

// The catalogue type opening would choose for the design's image size when it has the design's values
// (its description names it); else the design itself, by its type code.
ChosenFormat CreatedLayout(const Catalogue& catalogue, const std::string& typeCode);

// Remembers CreatedLayout for the image just written at the path.
Status RememberCreatedImage(Session& state, const std::string& path, const std::string& typeCode);

}  // namespace morvane
