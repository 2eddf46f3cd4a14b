#include "core/formats/format_library.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <utility>

#include "core/catalogue/user_catalogue.h"

namespace fs = std::filesystem;

namespace morvane {

std::vector<std::string> DiskDefinitionFiles(const std::string& hostFolder, const Environment& env) {
    std::vector<std::string> files;
    const auto add = [&files](const fs::path& folder) {
        if (folder.empty()) return;
        const std::string path = (folder / kDiskDefinitionsName).lexically_normal().string();
        if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    };
    add(hostFolder);
    add(fs::path(UserCataloguePath(env)).parent_path());
    add(env.ProgramFolder());
    add(env.InstalledDataFolder());
    const std::string system = env.SystemDiskDefinitionsPath();
    if (!system.empty() && std::find(files.begin(), files.end(), system) == files.end()) files.push_back(system);
    return files;
}

const DiskDefinitions& FormatLibrary::Load(const std::vector<std::string>& files, const HostFiles& hostFiles) {
    bool changed = files != files_;
    std::map<std::string, FileRead> present;
    for (const std::string& path : files) {
        if (present.count(path)) continue;
        const auto known = read_.find(path);
        if (!hostFiles.FileExists(path)) {
            changed = changed || known != read_.end();
            continue;
        }
        // Taken before reading: a change made while the file is read shows at the next Load.
        const std::optional<std::int64_t> modifiedAt = hostFiles.ModifiedAt(path);
        const Result<std::uint64_t> length = hostFiles.FileLength(path);
        if (known != read_.end() && modifiedAt && known->second.modifiedAt == modifiedAt && length &&
            known->second.length == *length) {
            present.insert(read_.extract(known));
            continue;
        }
        changed = true;
        FileRead& read = present[path];
        const Result<Bytes> bytes = hostFiles.ReadFile(path);
        if (!bytes) {
            read.definitions.problems.push_back({path, 0, bytes.error()});
            continue;
        }
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        read.definitions = ReadDiskDefinitions(text, path);
        if (length) {
            read.modifiedAt = modifiedAt;
            read.length = *length;
        }
    }
    read_ = std::move(present);
    files_ = files;
    if (changed) {
        std::vector<const DiskDefinitions*> inOrder;
        std::set<std::string> merged;  // a path listed twice counts once
        for (const std::string& path : files)
            if (const auto it = read_.find(path); it != read_.end() && merged.insert(path).second)
                inOrder.push_back(&it->second.definitions);
        merged_ = MergeDiskDefinitions(inOrder);
    }
    return merged_;
}

}  // namespace morvane
