/*
 * Turns the NAME... arguments of the verbs that handle several files into a list of files of the
 * open image, and helps those verbs report what they did to each one. AddNamesArguments binds the
 * arguments. FilesNamedOrReport resolves each plain name through ListedRowOrReport and each
 * pattern through FilesMatching, and keeps each file once. The verb then acts on the files,
 * calling ReportFile for each when ReportsEachFile says so. ExitCodeOfAll joins the outcomes with
 * FilesNamed::allFound into one exit code.
 */
#include "cli/named_files.h"

#include <algorithm>
#include <iostream>

#include "cli/listed_file.h"
#include "core/disk/name_pattern.h"

namespace morvane::cli {

void AddNamesArguments(CLI::App& verb, NamesArguments& args) {
    verb.add_option("IMAGE", args.image, "The disk image file")->required();
    verb.add_option("NAME", args.names,
                    "CP/M file names as listed (any case; FOO finds FOO.), or patterns with CP/M's * and ? "
                    "(quoted, so the shell leaves them alone), matched in every user area unless --user is given")
        ->required();
    // CLI11 can only check 0-31 here, because no image is open yet at parse time, so the disk's
    // own limit of 15 or 31 is not yet known.
    verb.add_option("--user", args.user,
                    "The user area of the files, 0-15, or 0-31 where the disk's format has user areas up to 31; "
                    "needed for a plain name only when it is in several user areas")
        ->type_name("N")
        ->check(CLI::Range(0, 31));
}

FilesNamed FilesNamedOrReport(const Session& state, const Listing& listing, const std::vector<std::string>& names,
                              std::optional<int> user, bool exact) {
    FilesNamed named;
    // A file found twice, by two names or by a name and a pattern, is kept once, where it was
    // first named: "A.COM" then "*.COM" gives A.COM once.
    const auto add = [&](const ListedFile& file) {
        const bool twice = std::any_of(named.files.begin(), named.files.end(), [&](const FileInImage& f) {
            return f.user == file.user && f.name == file.name;
        });
        if (!twice) named.files.push_back({file.name, file.user});
    };
    for (const std::string& name : names) {
        if (!IsNamePattern(name)) {
            const int row = ListedRowOrReport(state, listing, name, user, exact);
            // ListedRowOrReport has already said why the name failed; the loop goes on, so one run
            // reports every name that finds nothing.
            if (row < 0) {
                named.allFound = false;
                continue;
            }
            add(listing.files[static_cast<std::size_t>(row)]);
            continue;
        }
        const std::vector<const ListedFile*> matching = FilesMatching(listing.files, name, user);
        if (matching.empty()) {
            // The user area is named only when --user narrowed the search, e.g. "no file matches
            // '*.BAK' in user area 3 of 'disk.img'".
            Fail("no file matches '" + name + "' in " + (user ? "user area " + std::to_string(*user) + " of " : "") +
                 "'" + state.disk.imagePath + "'");
            named.allFound = false;
        }
        for (const ListedFile* file : matching) add(*file);
    }
    return named;
}

bool ReportsEachFile(const std::vector<std::string>& names) {
    // "FOO.COM" alone gives false; "FOO.COM BAR.COM" or "*.COM" gives true.
    return names.size() > 1 || std::any_of(names.begin(), names.end(), IsNamePattern);
}

void ReportFile(const std::string& done, const std::string& file, const Outcome& outcome) {
    // A failure's reason goes out through Fail ahead of the "not ..." line; a refusal's reason, if
    // any, is added to that line instead.
    if (outcome.kind == Outcome::Failed) Fail(outcome.error);
    std::cout << (outcome.done() ? "" : "not ") << done << " " << file;
    if (outcome.kind == Outcome::Refused && !outcome.error.empty()) std::cout << ": " << outcome.error;
    std::cout << std::endl;
}

int ExitCodeOfAll(const std::vector<Outcome>& outcomes, bool allFound) {
    // An empty list of outcomes counts as all done, so a run in which no name found a file fails
    // only through allFound.
    const bool allDone = std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.done(); });
    return allFound && allDone ? kExitDone : kExitFailed;
}

}  // namespace morvane::cli
