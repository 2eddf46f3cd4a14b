// ls IMAGE [--skew K|auto] [--type N] [--dates]: the image list and totals line of the image, as the main
// window shows them; with --dates, the files with their date stamps.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/cli.h"
#include "cli/dated_listing.h"
#include "cli/image_argument.h"
#include "core/disk/addressing.h"
#include "core/disk/directory_hint.h"
#include "core/disk/directory_plausibility.h"
#include "core/disk/listing.h"
#include "core/disk/listing_rows.h"
#include "core/opening/layout_doubt.h"
#include "core/tools/viewing_skew.h"

namespace morvane::cli {

namespace {

// The one non-numeric word --skew accepts; List compares the option's text against it.
constexpr const char* kAutoSkew = "auto";

struct LsArguments {
    std::string image;
    // Kept as text because "auto" and a number share the one option.
    std::string skew;  // a number 0..255, or "auto"
    // Set from the option's count in the callback, since the text alone cannot tell "not given"
    // from any given value.
    bool skewGiven = false;
    // Empty means the image is opened as the type its length gives.
    std::optional<int> type;
    bool dates = false;
};

int List(Session& state, const Options& options, const LsArguments& args) {
    // When opening fails, open stays false and the skew step is skipped; the listing below still
    // prints the rows that say why.
    const bool open = args.type ? OpenImageArgumentAsType(state, options, args.image, *args.type)
                                : OpenImageArgument(state, options, args.image);
    // A disk format reads at its own skew: "auto" leaves it there.
    if (open && args.skewGiven && !(args.skew == kAutoSkew && state.disk.format)) {
        OpenDisk& disk = state.disk;
        // For "auto", every skew is scored against the image with the open disk's parameters, and
        // BestSkew chooses among them bounded by SPT. Otherwise the validator has already admitted
        // only a number from 0 to 255.
        const int skew = args.skew == kAutoSkew
                             ? BestSkew(ScoreEverySkew(*disk.imageFile, OpenDiskParameters(disk)), disk.SPT)
                             : std::stoi(args.skew);
        // An empty refusal means the skew is allowed. A non-empty one fails the verb before
        // anything is listed, because a disk format allows a narrower range than the option's
        // 0-255.
        if (const std::string refusal = ViewingSkewRefusal(disk, skew); !refusal.empty()) return Fail(refusal);
        // Applied before ListDirectory, so the listing reads the directory at this skew.
        ApplyViewingSkew(state, skew);
    }
    // A listing made from directory sectors that cannot be read is no listing: none is shown.
    if (const std::optional<std::string> unreadable = UnreadableDirectoryText(state.disk)) return Fail(*unreadable);
    const Listing listing = ListDirectory(state.disk, state.files);
    // The dated form needs an open disk; otherwise PrintListing shows the rows explaining the
    // failed open.
    if (args.dates && state.disk.IsOpen())
        std::cout << DatedListingText(state.disk, listing, LabelOfSureReading(state, listing));
    else
        PrintListing(state, listing);
    // A failed open still printed its rows above, yet exits with kExitFailed.
    if (!state.disk.IsOpen()) return kExitFailed;
    // Sectors that cannot be read elsewhere are said after the listing.
    if (const std::optional<std::string> unreadable = state.disk.imageFile->UnreadableNote())
        std::cerr << "morvane-cli: " << *unreadable << "\n";
    return kExitDone;
}

}  // namespace

void AddLsVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<LsArguments>();
    CLI::App* verb = app.add_subcommand(
        "ls",
        "Print the image's directory as the window's image list shows it, then the totals line; an image "
        "that cannot be opened prints the rows that say why and exits 1");
    verb->add_option("IMAGE", args->image, "The disk image file")->required();
    CLI::Option* skew =
        verb->add_option("--skew", args->skew,
                         "The viewing skew: the image's sectors are read at this interleave (0-255; for a disk format, "
                         "its physical sectors, 0 to its sectors per track - 1, and none for a format with a skew "
                         "table); \"auto\" reads them at the skew the directory reads best at for the type opened "
                         "(0 when no skew reads clearly better, or several read equally well; a format's own)")
            ->type_name("K|auto")
            ->check(CLI::IsMember({std::string(kAutoSkew)}) | CLI::Range(0, 255));
    verb->add_option("--type", args->type,
                     "Open the image as catalogue entry N (as `types` and `detect` number them) instead of the "
                     "type of its length; an image whose length is not that type's is opened read-only, and reads "
                     "past its end as 0xE5")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    verb->add_flag("--dates", args->dates,
                   "List each user area's files sorted by name with their date stamps (update, and create where "
                   "the disk's label keeps creation stamps), as `cpmls -D` does, then the files, the kilobytes they "
                   "occupy and those free");
    verb->footer(kExitCodesHelp);
    // The option pointer is captured so its count can be read once parsing is done.
    verb->callback([&chosen, args, skew] {
        args->skewGiven = skew->count() > 0;
        chosen = [args](Session& state, const Options& options) { return List(state, options, *args); };
    });
}

}  // namespace morvane::cli
