// rm IMAGE NAME: deletes a CP/M file of the image, as dropping its row on the waste bin would
// (the question "Delete File '...'" is answered by --yes / --no).
#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "core/transfer/delete.h"

namespace morvane::cli {

int VerbRm(AppState& state, const Options& options, const Args& args) {
    if (args.size() != 2 || args[0].rfind("--", 0) == 0 || args[1].rfind("--", 0) == 0)
        return UsageError("rm", "IMAGE NAME");
    if (!OpenImageOrReport(state, options, args[0])) return kExitFailed;
    const int row = ListedRow(state, args[1]);
    if (row < 0) return Fail("no file '" + args[1] + "' in '" + state.disk.DiskFileName + "'");
    state.drag.DragFlag = 2;
    state.drag.DragName =
        state.disk.FileNames[static_cast<std::size_t>(state.view.LB[static_cast<std::size_t>(row)].itemData)];
    return ExitCode(Image1_DragDrop(state));
}

}  // namespace morvane::cli
