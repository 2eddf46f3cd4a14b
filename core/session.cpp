#include "core/session.h"

#include <utility>

#include "core/catalogue/catalogue_file.h"

namespace morvane {

void FindCatalogue(AppState& state) {
    state.catalogue.path = FindCataloguePath(state.disk.hostFolder, state.env, state.files);
}

void ReadCatalogue(AppState& state) {
    state.catalogue = ReadCatalogueFiles(std::move(state.catalogue), state.disk.hostFolder, state.env, state.files);
}

}  // namespace morvane
