#include "cli/design_options.h"

#include <charconv>
#include <iostream>

namespace morvane::cli {

namespace {

// The list position of a whole-number option value; kNoSelection when it is none of the list's items.
int ListOption(DesignList list, const std::string& value) {
    long long number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || end != value.data() + value.size()) return kNoSelection;
    return ListPosition(list, number);
}

}  // namespace

std::optional<DesignArguments> ParseDesignArguments(const Args& args, std::string& error) {
    DesignArguments parsed;
    const struct {
        const char* option;
        DesignList list;
        int DesignInputs::*position;
        const char* range;
    } lists[] = {
        {"--spt", DesignList::SectorsPerTrack, &DesignInputs::sectorsPerTrackPosition, "8 to 256"},
        {"--block", DesignList::BlockSize, &DesignInputs::blockSizePosition, "1024, 2048, 4096, 8192 or 16384"},
        {"--dirblocks", DesignList::DirectoryBlocks, &DesignInputs::directoryBlocksPosition, "1 to 16"},
        {"--off", DesignList::ReservedTracks, &DesignInputs::reservedTracksPosition, "0 to 15"},
    };
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& word = args[k];
        if (word == "--help") {
            parsed.help = true;
            continue;
        }
        if (word.rfind("--", 0) != 0) {
            parsed.words.push_back(word);
            continue;
        }
        if (k + 1 == args.size()) {
            error = word == "--blocks" || word == "--cks" || word == "--size" ? word + " needs a value"
                                                                              : "unknown option '" + word + "'";
            return std::nullopt;
        }
        const std::string& value = args[++k];
        bool known = false;
        for (const auto& l : lists) {
            if (word != l.option) continue;
            known = true;
            parsed.inputs.*l.position = ListOption(l.list, value);
            if (parsed.inputs.*l.position == kNoSelection) {
                error = word + " takes " + l.range + ", not '" + value + "'";
                return std::nullopt;
            }
        }
        // The two typed boxes and the size box take any text, as typed into the window.
        if (word == "--blocks") {
            parsed.inputs.blocksText = value;
        } else if (word == "--cks") {
            parsed.inputs.checkSizeText = value;
        } else if (word == "--size") {
            parsed.size = value;
        } else if (!known) {
            error = "unknown option '" + word + "'";
            return std::nullopt;
        }
    }
    return parsed;
}

const char* DesignOptionsHelp() {
    return "  --spt N          sectors per track, 8 to 256 (default 26)\n"
           "  --block BYTES    block size: 1024, 2048, 4096, 8192 or 16384 (default 1024)\n"
           "  --blocks N       blocks on the disk, DSM + 1, as typed into the window (default 243)\n"
           "  --dirblocks N    blocks for the directory, 1 to 16 (default 2)\n"
           "  --cks N          check size, CKS, as typed into the window (default 16)\n"
           "  --off N          reserved tracks, 0 to 15 (default 2)\n"
           "  --size TEXT      the file size, typed over the computed one (thousands separators allowed)\n";
}

int DesignUsageError(const std::string& verb, const std::string& words, const std::string& error) {
    if (!error.empty()) std::cerr << "morvane-cli: " << error << "\n";
    return UsageError(verb, words + (words.empty() ? "" : " ") + kDesignOptions);
}

}  // namespace morvane::cli
