// host [--filter]: the host list rows of the folder, as the main window shows them.
#include <iostream>

#include "cli/cli.h"
#include "core/host/host_list.h"

namespace morvane::cli {

int VerbHost(AppState& state, const Options&, const Args& args) {
    if (args.size() > 1 || (args.size() == 1 && args[0] != "--filter")) return UsageError("host", "[--filter]");
    state.view.ChkValidate = !args.empty();
    if (const Status status = FilesRefresh(state); !status) return Fail(status.error());
    for (const HostRow& row : state.view.LstFiles) std::cout << row.text << "\n";
    return kExitDone;
}

}  // namespace morvane::cli
