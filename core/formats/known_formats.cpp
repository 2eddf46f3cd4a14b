#include "core/formats/known_formats.h"

#include <filesystem>

#include "core/catalogue/user_catalogue.h"

namespace morvane {

namespace {
constexpr const char* kDefinitionsName = "diskdefs";
constexpr const char* kSystemDefinitions = "/etc/cpmtools/diskdefs";
}  // namespace

std::vector<std::string> DiskDefinitionFilesFor(const AppState& state) {
    namespace fs = std::filesystem;
    std::vector<std::string> files{state.disk.hostFolder + kDefinitionsName};
    const fs::path userCatalogue = UserCataloguePath(state.env);
    if (!userCatalogue.empty()) files.push_back((userCatalogue.parent_path() / kDefinitionsName).string());
    const std::string beside = (fs::path(state.env.ProgramFolder()) / kDefinitionsName).string();
    const std::string installed = (fs::path(state.env.InstalledDataFolder()) / kDefinitionsName).string();
    files.push_back(state.files.FileExists(beside) || state.env.InstalledDataFolder().empty() ? beside : installed);
    files.push_back(kSystemDefinitions);
    return files;
}

std::vector<FormatProblem> ReadKnownFormats(AppState& state) {
    std::vector<DiskDefinitions> read;
    for (const std::string& file : DiskDefinitionFilesFor(state)) {
        if (!state.files.FileExists(file)) continue;
        const Result<Bytes> bytes = state.files.ReadFile(file);
        if (!bytes) {
            read.push_back({{}, {{file, 0, bytes.error()}}});
            continue;
        }
        read.push_back(ReadDiskDefinitions(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file));
    }
    DiskDefinitions merged = MergeDiskDefinitions(read);
    state.knownFormats = std::move(merged.formats);
    return std::move(merged.problems);
}

const DiskFormat* FindKnownFormat(const AppState& state, const std::string& name) {
    for (const DiskFormat& f : state.knownFormats)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace morvane
