// types: where the catalogue was found and each entry decoded field by field.
#include <iostream>

#include "cli/cli.h"
#include "core/catalogue/catalogue_file.h"

namespace morvane::cli {

int VerbTypes(AppState& state, const Options&, const Args& args) {
    if (!args.empty()) return UsageError("types", "");
    ReadDiskTypes(state);
    const Catalogue& catalogue = state.catalogue;
    std::cout << "Catalogue: " << catalogue.CatalogFileName
              << (state.files.FileExists(catalogue.CatalogFileName) ? "" : " (not found)") << "\n";
    for (int i = 1; i <= catalogue.DiskTypeCount(); ++i) {
        std::cout << i << ": ImageSize=" << TypeImageSize(catalogue, i) << " SPT=" << TypeSPT(catalogue, i)
                  << " BSH=" << TypeBSH(catalogue, i) << " BLM=" << TypeBLM(catalogue, i)
                  << " EXM=" << TypeEXM(catalogue, i) << " DSM=" << TypeDSM(catalogue, i)
                  << " DRM=" << TypeDRM(catalogue, i) << " DirBlocks=" << TypeDirBlocks(catalogue, i, state.prompt)
                  << " CKS=" << TypeCKS(catalogue, i) << " OFF=" << TypeOFF(catalogue, i)
                  << " Description=" << TypeDescription(catalogue, i) << "\n";
    }
    return kExitDone;
}

}  // namespace morvane::cli
