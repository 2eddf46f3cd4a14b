// detect IMAGE: the catalogue types the image could be, each at the skew its directory reads best at,
// then the disk formats of its length.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "core/catalogue/catalogue_file.h"
#include "core/disk/format_candidates.h"
#include "core/disk/type_candidates.h"
#include "core/opening/chosen_format.h"
#include "core/session.h"
#include "core/text/host_text.h"

namespace morvane::cli {

namespace {

int Detect(Session& state, const Options& options, const std::string& image) {
    // Only the image file is read here, so candidates can be weighed without choosing a format
    // first.
    const std::unique_ptr<RecordFile> file = ImageFileArgument(state, options, image);
    if (!file) return kExitFailed;
    const std::vector<TypeCandidate> candidates = RankTypeCandidates(state.catalogue, *file);
    // The formats of the image's length, weighed against each other and the catalogue's types at skew 0.
    const std::vector<FormatCandidate> layouts = FormatCandidates(*file, state.catalogue, KnownFormats(state), state.scoredDirectories);
    // Layouts with a negative format index are not printed as formats, but they still count below
    // as rivals when deciding "tied".
    std::vector<const FormatCandidate*> formats;
    for (const FormatCandidate& c : layouts)
        if (c.format >= 0) formats.push_back(&c);
    // The format chosen for the file before, in the window or by creating it, opens it while it can.
    const std::optional<ChoiceToOpen> remembered = RememberedChoice(state, state.disk.imagePath);
    // A remembered choice counts only when whyNotUsed is empty. Otherwise it is named on a line of
    // its own with the reason, and it marks no candidate.
    const bool rememberedUsed = remembered && remembered->whyNotUsed.empty();
    // A type matches by catalogue number and a format by name: a remembered type 12 marks only the
    // "type 12" line, a remembered format only the line with its name.
    const auto mark = [&](ChosenFormat::Kind kind, const std::string& name, int type) {
        const bool same =
            rememberedUsed && remembered->chosen.kind == kind &&
            (kind == ChosenFormat::Kind::Type ? remembered->catalogueType == type : remembered->chosen.name == name);
        return same ? "  remembered" : "";
    };
    // Fails only when there is nothing to print at all; a usable remembered design on its own is
    // still printed.
    if (candidates.empty() && formats.empty() && !rememberedUsed)
        return Fail("no disk type in '" + state.catalogue.path +
                    "' has this image's length or one within a track, and no disk format its length");
    if (remembered && !rememberedUsed)
        std::cout << "remembered " << HostTextAsUtf8(ChoiceText(remembered->chosen))
                  << " not used: " << HostTextAsUtf8(remembered->whyNotUsed) << "\n";
    // A design is neither a type nor a format line, so it gets a line of its own.
    if (rememberedUsed && remembered->chosen.kind == ChosenFormat::Kind::Design)
        std::cout << "design " << remembered->chosen.name << "  remembered\n";
    for (const TypeCandidate& c : candidates)
        std::cout << "type " << c.type << "  skew " << c.skew << "  score " << c.reading.score << "  files "
                  << c.reading.files << "  length-difference " << c.lengthDifference << "  "
                  << HostTextAsUtf8(state.catalogue.Type(c.type).description)
                  << mark(ChosenFormat::Kind::Type, "", c.type) << "\n";
    // stable_sort keeps the order FormatCandidates gave among formats that read equally well.
    std::stable_sort(formats.begin(), formats.end(),
                     [](auto* a, auto* b) { return ReadsBetter(a->reading, b->reading); });
    for (const FormatCandidate* c : formats) {
        // Tied: another layout reads the directory alike but would place files elsewhere.
        const bool tied =
            HasEntriesInUse(c->reading) && std::any_of(layouts.begin(), layouts.end(), [&](const FormatCandidate& o) {
                return ReadsAlike(o.reading, c->reading) && !SameLayout(o.layout, c->layout);
            });
        // The "remembered" mark on a format line passes 0 as the type, which a format match never
        // compares.
        std::cout << "format " << c->name << "  score " << c->reading.score << "  files " << c->reading.files
                  << (tied ? "  tied" : "") << "  " << c->source << mark(ChosenFormat::Kind::Format, c->name, 0)
                  << "\n";
    }
    return kExitDone;
}

}  // namespace

void AddDetectVerb(CLI::App& app, VerbRun& chosen) {
    auto image = std::make_shared<std::string>();
    CLI::App* verb = app.add_subcommand(
        "detect",
        "Print the catalogue types the image could be, best first: every type whose image size is the image's "
        "length or within one track's bytes of it, read at the skew its directory reads best at. One line each: "
        "type N  skew K  score S  files F  length-difference D  DESCRIPTION. N is the entry number that `types` "
        "shows; S (0-100) is the share of directory entries in use that read as sound CP/M file entries; F the "
        "files they make; D the image's length less the type's size in bytes. Then the disk formats of the "
        "image's length (morvane-cli types lists them), best first: format NAME  score S  files F [tied]  SOURCE; "
        "tied: another format or type reads the directory alike but would place files elsewhere. The format chosen "
        "for the image before (picked in the window, or the layout `create` wrote it at) is marked remembered, "
        "and opens it; one that no longer can is named on a line of its own. Nothing is changed");
    verb->add_option("IMAGE", *image, "The disk image file")->required();
    verb->footer(kExitCodesHelp);
    // The closure shares the image path, so it is still there when the verb runs after parsing.
    verb->callback([&chosen, image] {
        chosen = [image](Session& state, const Options& options) { return Detect(state, options, *image); };
    });
}

}  // namespace morvane::cli
