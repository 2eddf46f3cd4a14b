/*
 * Adds the designer's inputs as options of a verb. List options are parsed as numbers, checked
 * against their list and stored as a list position, the same form the window's selections take.
 * --blocks, --cks and --size keep their text exactly as typed, as the window's fields do, so the
 * designer reads them the same way from either source.
 */
#include "cli/design_options.h"

#include <CLI/CLI.hpp>

namespace morvane::cli {

namespace {

// A list option: stores the list position of the value, and refuses a value the list does not hold.
void AddListOption(CLI::App& verb, const std::string& name, DesignList list, int& position, const std::string& help,
                   const std::string& values) {
    verb.add_option_function<long long>(
            name, [list, &position](long long value) { position = ListPosition(list, value); }, help)
        ->type_name("N")
        ->check(CLI::Validator(
            [list](std::string& text) -> std::string {
                long long value = 0;
                // A value that is not a number, or a number not on the list (such as --block
                // 3000), fails with this message. The `values` text is the description that the
                // help shows for the option.
                if (!CLI::detail::lexical_cast(text, value) || ListPosition(list, value) == kNoSelection)
                    return "must be one of the list's values";
                return {};
            },
            values));
}

}  // namespace

void AddDesignOptions(CLI::App& verb, DesignArguments& args) {
    DesignInputs& in = args.inputs;
    AddListOption(verb, "--spt", DesignList::SectorsPerTrack, in.sectorsPerTrackPosition,
                  "Sectors per track (default 26)", "8 to 256");
    AddListOption(verb, "--block", DesignList::BlockSize, in.blockSizePosition, "Block size in bytes (default 1024)",
                  "1024, 2048, 4096, 8192 or 16384");
    // Kept as text, so the designer parses it exactly as it parses what is typed into the window's
    // field.
    verb.add_option("--blocks", in.blocksText, "Blocks on the disk, DSM + 1, as typed into the window (default 243)")
        ->type_name("N");
    AddListOption(verb, "--dirblocks", DesignList::DirectoryBlocks, in.directoryBlocksPosition,
                  "Blocks for the directory (default 2)", "1 to 16");
    verb.add_option("--cks", in.checkSizeText, "Check size, CKS, as typed into the window (default 16)")
        ->type_name("N");
    // Like the other list options, an --off value outside 0 to 15 is refused before it sets the
    // input.
    AddListOption(verb, "--off", DesignList::ReservedTracks, in.reservedTracksPosition, "Reserved tracks (default 2)",
                  "0 to 15");
    verb.add_option("--size", args.size, "The file size, typed over the computed one (thousands separators allowed)")
        ->type_name("TEXT");
}

}  // namespace morvane::cli
