// chattr IMAGE NAME [+r|-r] [+s|-s] [+a|-a] [--to-user N] [--user N]: sets a CP/M file's attributes
// and user area, as "Properties" on its row does.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "core/disk/entry_kind.h"
#include "core/transfer/file_properties.h"

namespace morvane::cli {

namespace {

struct ChattrArguments : FileArguments {
    // Holds the positional SET words. The -r, -s and -a flags are kept apart as booleans and are
    // turned into "-r", "-s" and "-a" words before they are applied.
    std::vector<std::string> changes;                                       // +r +s +a
    bool clearReadOnly = false, clearSystem = false, clearArchive = false;  // -r -s -a
    std::optional<int> toUser;
    bool force = false;
};

// The properties after the changes; none after saying which change is not one.
std::optional<FileProperties> Changed(FileProperties properties, const std::vector<std::string>& changes) {
    // Applies the words in order, so a later word wins for the same attribute: "+r" then "-r"
    // leaves Read Only clear. Each word must be exactly a sign and one letter, so "+rs" and "r"
    // are refused.
    for (const std::string& change : changes) {
        if (change.size() != 2 || (change[0] != '+' && change[0] != '-')) {
            Fail("'" + change + "' is not +r, -r, +s, -s, +a or -a");
            return std::nullopt;
        }
        const bool set = change[0] == '+';
        // Either case of the letter is taken, so "+R" acts as "+r".
        switch (change[1]) {
            case 'r':
            case 'R':
                properties.readOnly = set;
                break;
            case 's':
            case 'S':
                properties.system = set;
                break;
            case 'a':
            case 'A':
                properties.archive = set;
                break;
            default:
                Fail("'" + change + "' is not +r, -r, +s, -s, +a or -a");
                return std::nullopt;
        }
    }
    return properties;
}

int Chattr(Session& state, const Options& options, const ChattrArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    // Checked before the directory is listed. A --to-user the disk cannot hold, e.g. 20 where its
    // user areas end at 15, is a usage error with kExitUsage rather than a failed change.
    if (const UserAreas areas = UserAreasOf(state.disk); args.toUser && *args.toUser > areas.last) {
        Fail(UserAreaBeyondText(*args.toUser, areas));
        return kExitUsage;
    }
    const Listing listing = ListDirectory(state.disk, state.files);
    const int row = ListedRowOrReport(state, listing, args.name, args.user, args.exact);
    if (row < 0) return kExitFailed;
    const ListedFile& listed = listing.files[static_cast<std::size_t>(row)];
    // The clearing flags come after the SET words, so if "+r" and -r are both given, clearing
    // wins.
    std::vector<std::string> changes = args.changes;
    if (args.clearReadOnly) changes.push_back("-r");
    if (args.clearSystem) changes.push_back("-s");
    if (args.clearArchive) changes.push_back("-a");
    // Starts from the file's current properties, so any attribute not named keeps its value.
    std::optional<FileProperties> wanted = Changed(PropertiesOf(listed), changes);
    if (!wanted) return kExitUsage;
    // Only when --to-user was given; otherwise the user area stays as PropertiesOf gave it.
    if (args.toUser) wanted->user = *args.toUser;
    // The change is aimed at the row found, by its listed name and user. --force turns refusing
    // implausible writes into allowing them.
    return ExitCode(ChangeFileProperties(state, listed.name, listed.user, *wanted,
                                         args.force ? ImplausibleWrites::Allow : ImplausibleWrites::Refuse));
}

}  // namespace

void AddChattrVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<ChattrArguments>();
    CLI::App* verb = app.add_subcommand(
        "chattr",
        "Set a CP/M file's attributes and user area, as \"Properties\" on its row in the window does; "
        "every extent changes, attributes not named stay");
    AddFileArguments(*verb, *args);
    AddExactFlag(*verb, args->exact);
    verb->add_option("SET", args->changes, "+r Read Only, +s System, +a Archive: set these");
    verb->add_flag("-r", args->clearReadOnly, "Clear Read Only");
    verb->add_flag("-s", args->clearSystem, "Clear System");
    verb->add_flag("-a", args->clearArchive, "Clear Archive");
    verb->add_option("--to-user", args->toUser,
                     "Move the file into this user area (refused where the name stands): 0-15, or 0-31 where the "
                     "disk's format has user areas up to 31")
        ->type_name("N")
        ->check(CLI::Range(0, 31));
    verb->add_flag("--force", args->force, kForceHelp);
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args] {
        chosen = [args](Session& state, const Options& options) { return Chattr(state, options, *args); };
    });
}

}  // namespace morvane::cli
