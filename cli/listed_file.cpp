/*
 * Adds the IMAGE, NAME, --user and --exact arguments that name one file on a disk. It then picks
 * that file's row from a listing. When it cannot, it reports on stderr whether the name found
 * nothing, found files in several user areas, or found files whose names differ only in case.
 */
#include "cli/listed_file.h"

#include <charconv>

#include "core/disk/named_file.h"
#include "core/transfer/several_files.h"

namespace morvane::cli {

void AddFileArguments(CLI::App& verb, FileArguments& args) {
    verb.add_option("IMAGE", args.image, "The disk image file")->required();
    verb.add_option("NAME", args.name, "The CP/M file name as listed (any case; FOO finds FOO.)")->required();
    verb.add_option("--user", args.user,
                    "The user area of the file, 0-15, or 0-31 where the disk's format has user areas up to 31; "
                    "needed only when the name is in several user areas")
        ->type_name("N")
        ->check(CLI::Range(0, 31));
}

void AddExactFlag(CLI::App& verb, bool& exact) {
    verb.add_flag("--exact", exact,
                  "Where the name finds files that differ only in case (FOO.TXT and foo.txt), take the one "
                  "whose name is NAME byte for byte; without it such a name is refused");
}

int ListedRowOrReport(const Session& state, const Listing& listing, const std::string& name, std::optional<int> user,
                      bool exact) {
    const NamedFile found = FindListedFile(listing.files, name, user);
    const std::string image = "'" + state.disk.imagePath + "'";
    // Case twins refuse the name unless --exact is given and one of them matches byte for byte.
    // The message names the twins and the user area of the first one.
    if (!found.twins.empty() && (!exact || !found.row)) {
        std::vector<std::string> twins;
        for (const int k : found.twins) twins.push_back(listing.files[static_cast<std::size_t>(k)].name);
        const int area = listing.files[static_cast<std::size_t>(found.twins.front())].user;
        Fail(CaseTwinsText(name, twins, area) + " in " + image +
             (exact ? ": none of them is '" + name + "' byte for byte"
                    : ": add --exact to take the one named byte for byte"));
        return -1;
    }
    // Returns an index into listing.files; -1 means the name was refused and the reason has been
    // printed.
    if (found.row) return *found.row;
    if (found.users.empty()) {
        // The user area appears in the message only when --user was given.
        Fail("no file '" + name + "' in " + (user ? "user area " + std::to_string(*user) + " of " : "") + image);
        return -1;
    }
    std::string areas;
    // The areas are joined as in a sentence: 0, 3, 5 gives "0, 3 and 5", and 2, 4 gives "2 and 4".
    for (std::size_t k = 0; k < found.users.size(); ++k)
        areas += (k == 0 ? "" : k + 1 == found.users.size() ? " and " : ", ") + std::to_string(found.users[k]);
    Fail("'" + name + "' is in user areas " + areas + " of " + image + ": choose one with --user N");
    return -1;
}

}  // namespace morvane::cli
