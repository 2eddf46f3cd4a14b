// ls IMAGE [--skew K]: the image list and totals line of the image, as the main window shows them.
#include <charconv>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "core/disk/addressing.h"
#include "core/disk/listing.h"

namespace morvane::cli {

int VerbLs(AppState& state, const Options& options, const Args& args) {
    const auto usage = [] { return UsageError("ls", "IMAGE [--skew K]"); };
    std::string image;
    int skew = 0;
    bool skewGiven = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--skew" && k + 1 < args.size() && !skewGiven) {
            const std::string& value = args[++k];
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), skew);
            // The viewing skew's scroll bar runs from 0 to 255.
            if (ec != std::errc() || end != value.data() + value.size() || skew < 0 || skew > 255) return usage();
            skewGiven = true;
        } else if (image.empty() && !args[k].empty() && args[k].rfind("--", 0) != 0) {
            image = args[k];
        } else {
            return usage();
        }
    }
    if (image.empty()) return usage();

    if (OpenImageArgument(state, options, image) && skewGiven) {
        BuildSkewTable(state.disk.SkewTable, state.disk.SPT, skew);
        RefreshCPMFiles(state);
    }
    PrintListing(state);
    return state.disk.IsOpen() ? kExitDone : kExitFailed;
}

}  // namespace morvane::cli
