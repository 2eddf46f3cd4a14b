#include "core/formats/format_library.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/catalogue/user_catalogue.h"
#include "core/formats/kept_definitions.h"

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

namespace {

// The reading of a definitions file: the one an earlier run kept when it was made from the same text,
// else the text read and kept for the next run.
Result<DiskDefinitions> ReadDefinitionsFile(const std::string& path, const HostFiles& hostFiles,
                                            const std::optional<KeptReadings>& kept, bool keep) {
    const Result<Bytes> bytes = hostFiles.ReadFile(path);
    if (!bytes) return Status::Fail(bytes.error());
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const std::string keptPath = kept && keep ? KeptDefinitionsPath(path, kept->env) : std::string();
    if (keptPath.empty()) return ReadDiskDefinitions(text, path);
    const DefinitionsRead from{path, text, kept->env.ProgramStamp()};
    if (hostFiles.FileExists(keptPath))
        if (const Result<Bytes> keptBytes = hostFiles.ReadFile(keptPath))
            if (std::optional<DiskDefinitions> read = DecodeKeptDefinitions(*keptBytes, from)) return std::move(*read);
    DiskDefinitions read = ReadDiskDefinitions(text, path);
    std::error_code ec;
    fs::create_directories(fs::path(keptPath).parent_path(), ec);
    if (!ec) (void)kept->files.WriteFile(keptPath, EncodeKeptDefinitions(read, from));
    return read;
}

}  // namespace

const DiskDefinitions& FormatLibrary::Load(const std::vector<std::string>& files, const HostFiles& hostFiles,
                                           const std::optional<KeptReadings>& kept, SidesLayoutOf sidesOf) {
    bool changed = files != files_;
    // Only the files of the places that do not depend on the host folder are kept: the user's, Morvane's
    // own and the system's. The host folder's changes with the folder.
    const std::vector<std::string> fixed = kept ? DiskDefinitionFiles("", kept->env) : std::vector<std::string>();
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
        Result<DiskDefinitions> definitions = ReadDefinitionsFile(path, hostFiles, kept,
                                                                    std::find(fixed.begin(), fixed.end(), path) != fixed.end());
        if (!definitions) {
            read.definitions.problems.push_back({path, 0, definitions.error()});
            continue;  // read again next time
        }
        read.definitions = std::move(*definitions);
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
        if (sidesOf)
            for (DiskFormat& format : merged_.formats)
                if (!format.libdskFormat.empty()) format.sidesLayout = sidesOf(format);
    }
    return merged_;
}

}  // namespace morvane
