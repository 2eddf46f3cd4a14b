// host [--filter]: the host list rows of the folder, as the main window shows them.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/cli.h"
#include "core/host/host_list.h"

namespace morvane::cli {

void AddHostVerb(CLI::App& app, VerbRun& chosen) {
    // Held in a shared bool because CLI11 writes the flag through a reference during parsing. The
    // closure below reads it later, after AddHostVerb has returned.
    auto filter = std::make_shared<bool>(false);
    CLI::App* verb =
        app.add_subcommand("host",
                           "Print the host folder's rows as the window's host list shows them: each file with the "
                           "description of its disk type or its size");
    verb->add_flag("--filter", *filter, "Only files whose length is a catalogued disk image size");
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, filter] {
        // Options goes unused: the rows come from the session's host folder.
        chosen = [filter](Session& state, const Options&) {
            const auto rows = HostFolderRows(state, *filter);
            // A folder that cannot be listed prints nothing; Fail's result becomes the exit code.
            if (!rows) return Fail(rows.error());
            for (const HostRow& row : *rows) std::cout << row.text << "\n";
            return kExitDone;
        };
    });
}

}  // namespace morvane::cli
