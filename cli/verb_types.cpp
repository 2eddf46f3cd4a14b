// types: where the catalogue was found and each entry decoded field by field.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/cli.h"
#include "core/catalogue/catalogue_file.h"

namespace morvane::cli {

namespace {

int ListTypes(AppState& state) {
    ReadCatalogue(state);
    const Catalogue& catalogue = state.catalogue;
    std::cout << "Catalogue: " << catalogue.path << (state.files.FileExists(catalogue.path) ? "" : " (not found)")
              << "\n";
    if (!catalogue.userPath.empty()) std::cout << "User catalogue: " << catalogue.userPath << "\n";
    for (int i = 1; i <= catalogue.Count(); ++i) {
        std::cout << i << ": ImageSize=" << TypeImageSize(catalogue, i) << " SPT=" << TypeSPT(catalogue, i)
                  << " BSH=" << TypeBSH(catalogue, i) << " BLM=" << TypeBLM(catalogue, i)
                  << " EXM=" << TypeEXM(catalogue, i) << " DSM=" << TypeDSM(catalogue, i)
                  << " DRM=" << TypeDRM(catalogue, i) << " DirBlocks=" << TypeDirBlocks(catalogue, i, state.prompt)
                  << " CKS=" << TypeCKS(catalogue, i) << " OFF=" << TypeOFF(catalogue, i)
                  << " Description=" << TypeDescription(catalogue, i) << "\n";
    }
    return kExitDone;
}

}  // namespace

void AddTypesVerb(CLI::App& app, VerbRun& chosen) {
    CLI::App* verb = app.add_subcommand(
        "types",
        "Print where the disk type catalogue was found (the host folder, the program's folder, the data folder, "
        "then PATH), the user's own catalogue when there is one (its types are read after the other's), and "
        "every entry decoded field by field");
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen] { chosen = [](AppState& state, const Options&) { return ListTypes(state); }; });
}

}  // namespace morvane::cli
