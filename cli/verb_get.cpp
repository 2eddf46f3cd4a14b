// get IMAGE NAME [--user N]: copies a CP/M file of the image to the host folder, as dropping its row
// on the host list would.
#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "core/transfer/export.h"

namespace morvane::cli {

int VerbGet(AppState& state, const Options& options, const Args& args) {
    std::string image, name;
    std::optional<int> user;
    if (!ParseImageAndFile(args, image, name, user)) return UsageError("get", "IMAGE NAME [--user N]");
    if (!OpenImageOrReport(state, options, image)) return kExitFailed;
    const int row = ListedRowOrReport(state, name, user);
    if (row < 0) return kExitFailed;
    return ExitCode(ExportCPMFile(state, row));
}

}  // namespace morvane::cli
