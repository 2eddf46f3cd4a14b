// design [options]: the designer window's derivation of a disk, its warning, file size and type code.
#include <iostream>

#include "cli/cli.h"
#include "cli/design_options.h"
#include "core/designer/designer.h"

namespace morvane::cli {

int VerbDesign(AppState& state, const Options&, const Args& args) {
    std::string error;
    const auto parsed = ParseDesignArguments(args, error);
    if (!parsed || !parsed->words.empty()) return DesignUsageError("design", "", error);
    if (parsed->help) {
        std::cout << "usage: morvane-cli design " << kDesignOptions << "\n"
                  << "Prints what the \"New Disk File\" window shows for these inputs, one label a line: the\n"
                     "derivation of the image size, \"TOO BIG\" when it warns, the file size and the type code.\n"
                  << DesignOptionsHelp();
        return kExitDone;
    }
    Designer designer;
    designer.SetInputs(state, parsed->inputs);
    if (parsed->size) designer.SetFileSize(state, *parsed->size);
    const DesignerView& v = designer.view();
    std::cout << v.sizes.dataBytesLine << v.sizes.dataBytes << "\n"
              << "Tracks Needed" << v.sizes.tracksNeeded << "\n"
              << "Rounded up" << v.sizes.tracksRoundedUp << "\n"
              << "Reserverd Tracks" << v.sizes.reservedTracks << "\n"
              << "Total Tracks Needed" << v.sizes.totalTracks << "\n"
              << v.sizes.trueSizeLine << v.sizes.trueSize << "\n"
              << "Tobrin8080 Logicial Sectors" << v.sizes.logicalSectors << "\n"
              << (v.sizes.tooBig ? "TOO BIG\n" : "") << "File Size" << (v.fileSize.rfind(' ', 0) == 0 ? "" : " ")
              << v.fileSize << "\n"
              << v.typeCode << "\n";
    return kExitDone;
}

}  // namespace morvane::cli
