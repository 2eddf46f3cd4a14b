#pragma once
// What the session does with its own parts: the catalogue found and read for the host folder it is in.
// The catalogue layer itself takes only the values it works on (catalogue_file.h).
#include "core/state.h"

namespace morvane {

// FindCataloguePath for the session's host folder, into its catalogue's path.
void FindCatalogue(AppState& state);
// ReadCatalogueFiles for the session's host folder, into its catalogue.
void ReadCatalogue(AppState& state);

}  // namespace morvane
