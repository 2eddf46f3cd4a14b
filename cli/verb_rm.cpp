// rm IMAGE NAME [--user N]: deletes a CP/M file of the image, as dropping its row on the waste bin
// would (the question "Delete File '...'" is answered by --yes / --no).
#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "core/transfer/delete.h"

namespace morvane::cli {

int VerbRm(AppState& state, const Options& options, const Args& args) {
    std::string image, name;
    std::optional<int> user;
    if (!ParseImageAndFile(args, image, name, user)) return UsageError("rm", "IMAGE NAME [--user N]");
    if (!OpenImageOrReport(state, options, image)) return kExitFailed;
    const int row = ListedRowOrReport(state, name, user);
    if (row < 0) return kExitFailed;
    const ImageRow& listed = state.view.LB[static_cast<std::size_t>(row)];
    state.drag.DragFlag = 2;
    state.drag.DragName = listed.fileName;
    state.drag.DragFileName = listed.fileName;
    state.drag.DragUser = listed.user;
    return ExitCode(Image1_DragDrop(state));
}

}  // namespace morvane::cli
