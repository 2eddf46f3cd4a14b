// types: where the catalogue was found and each entry decoded field by field, then every format of the
// diskdefs files with its source, and the lines of those files that cannot be used.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/cli.h"
#include "core/catalogue/catalogue_file.h"
#include "core/formats/format_library.h"
#include "core/session.h"

namespace morvane::cli {

namespace {

// A line of 0 or less means there is no line to cite. For example, ("diskdefs", 12) gives
// "diskdefs:12", and ("diskdefs", 0) gives "diskdefs".
std::string SourceText(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

void ListFormats(const DiskDefinitions& definitions) {
    std::cout << "Formats:\n";
    // Each format is printed as tracks x sectors per track x sector bytes, followed by the image
    // size ImageBytes computes from them.
    for (const DiskFormat& format : definitions.formats)
        std::cout << format.name << ": " << format.tracks << "x" << format.sectorsPerTrack << "x" << format.sectorBytes
                  << " BlockSize=" << format.blockBytes << " DirEntries=" << format.directoryEntries
                  << " ImageSize=" << ImageBytes(format)
                  << " Source=" << SourceText(format.source.file, format.source.line) << "\n";
    // The "Format problems:" heading appears only when there is at least one problem.
    if (definitions.problems.empty()) return;
    std::cout << "Format problems:\n";
    for (const FormatProblem& problem : definitions.problems)
        std::cout << SourceText(problem.file, problem.line) << ": " << problem.text << "\n";
}

int ListTypes(Session& state) {
    ReadCatalogue(state);
    const Catalogue& catalogue = state.catalogue;
    // The path is printed even when no file is there, because it is where the catalogue would be
    // created.
    std::cout << "Catalogue: " << catalogue.path << (state.files.FileExists(catalogue.path) ? "" : " (not found)")
              << "\n";
    // userPath is empty when no user catalogue was read.
    if (!catalogue.userPath.empty()) std::cout << "User catalogue: " << catalogue.userPath << "\n";
    // Entries are numbered from 1, matching the N that --type and Catalogue::Type take.
    for (int i = 1; i <= catalogue.Count(); ++i) {
        const DiskType& type = catalogue.Type(i);
        // Each entry's AL0/AL1 digit problems are told through the session's prompt before its
        // line is printed.
        TellProblems(type.directoryProblems, state.prompt);
        std::cout << i << ": ImageSize=" << type.imageSize << " SPT=" << type.SPT << " BSH=" << type.BSH
                  << " BLM=" << type.BLM << " EXM=" << type.EXM << " DSM=" << type.DSM << " DRM=" << type.DRM
                  << " DirBlocks=" << type.dirBlocks << " CKS=" << type.CKS << " OFF=" << type.OFF
                  << " Description=" << type.description << "\n";
    }
    // The diskdefs files are found from the host folder and the environment, then loaded through
    // the session's format library.
    ListFormats(state.formats.Load(DiskDefinitionFiles(state.hostFolder, state.env), state.files,
                                   KeptReadings{state.env, state.files}));
    return kExitDone;
}

}  // namespace

void AddTypesVerb(CLI::App& app, VerbRun& chosen) {
    CLI::App* verb = app.add_subcommand(
        "types",
        "Print where the disk type catalogue was found (the host folder, the program's folder, the data folder, "
        "then PATH), the user's own catalogue when there is one (its types are read after the other's), and "
        "every entry decoded field by field; then, under \"Formats:\", every format of the diskdefs files (in the "
        "host folder, in the user's configuration folder, Morvane's own beside the program or in the data folder, "
        "then /etc/cpmtools/diskdefs; an earlier file wins a name) with its source file and line, and under "
        "\"Format problems:\" each line that cannot be used");
    verb->footer(kExitCodesHelp);
    // No arguments are captured: the verb prints the same way every time.
    verb->callback([&chosen] { chosen = [](Session& state, const Options&) { return ListTypes(state); }; });
}

}  // namespace morvane::cli
