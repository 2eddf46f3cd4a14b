// put IMAGE HOSTFILE [--user N] [--ro] [--arc] [--sys]: copies a host file into the image, as
// dropping its host row on the image list would, with the DPB window's import settings.
#include <charconv>
#include <filesystem>
#include <system_error>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "core/text/strings.h"
#include "core/transfer/import.h"

namespace morvane::cli {

int VerbPut(AppState& state, const Options& options, const Args& args) {
    const auto usage = [] { return UsageError("put", "IMAGE HOSTFILE [--user N] [--ro] [--arc] [--sys]"); };
    std::vector<std::string> paths;
    std::uint16_t attributes = 0;
    int user = 0;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--user" && k + 1 < args.size()) {
            const std::string& value = args[++k];
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), user);
            if (ec != std::errc() || end != value.data() + value.size() || user < 0 || user > 15) return usage();
        } else if (args[k] == "--ro") {
            attributes |= 0x100;
        } else if (args[k] == "--arc") {
            attributes |= 0x200;
        } else if (args[k] == "--sys") {
            attributes |= 0x400;
        } else if (!args[k].empty() && args[k].rfind("--", 0) != 0) {
            paths.push_back(args[k]);
        } else {
            return usage();
        }
    }
    if (paths.size() != 2) return usage();

    if (!OpenImageOrReport(state, options, paths[0])) return kExitFailed;
    // The host file's folder is the host folder of the import; its name is what the drag carries.
    std::error_code ec;
    const std::filesystem::path host = std::filesystem::absolute(paths[1], ec).lexically_normal();
    if (ec || host.filename().empty()) return Fail("'" + paths[1] + "' is not a file");
    state.disk.HostFolder = AddBackslash(host.parent_path().string());
    state.ImportAttr = static_cast<std::uint16_t>(attributes | user);
    return ExitCode(AddCPMFile(state, host.filename().string()));
}

}  // namespace morvane::cli
