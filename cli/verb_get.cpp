// get IMAGE NAME: copies a CP/M file of the image to the host folder, as dropping its row on the
// host list would.
#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "core/transfer/export.h"

namespace morvane::cli {

int VerbGet(AppState& state, const Options& options, const Args& args) {
    if (args.size() != 2 || args[0].rfind("--", 0) == 0 || args[1].rfind("--", 0) == 0)
        return UsageError("get", "IMAGE NAME");
    if (!OpenImageOrReport(state, options, args[0])) return kExitFailed;
    const int row = ListedRow(state, args[1]);
    if (row < 0) return Fail("no file '" + args[1] + "' in '" + state.disk.DiskFileName + "'");
    return ExitCode(ExportCPMFile(state, row));
}

}  // namespace morvane::cli
