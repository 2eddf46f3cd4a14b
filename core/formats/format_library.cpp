#include "core/formats/format_library.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/catalogue/user_catalogue.h"
#include "core/formats/kept_definitions.h"

namespace fs = std::filesystem;

namespace morvane {

namespace {

// The definitions file in the folder, lexically normal. The folders are nearly always absolute paths
// that already are: then the path is only joined (the standard library's path arithmetic was a good
// part of a small command's work, and every command asks for these paths several times).
std::string DefinitionsFileIn(const std::string& folder) {
#ifndef _WIN32
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += kDiskDefinitionsName;
    const bool normal = path.find("//") == std::string::npos && path.find("/./") == std::string::npos &&
                        path.find("/../") == std::string::npos && !path.starts_with("./") &&
                        !path.starts_with("../");
    if (normal) return path;
#endif
    return (fs::path(folder) / kDiskDefinitionsName).lexically_normal().string();
}

}  // namespace

std::vector<std::string> DiskDefinitionFiles(const std::string& hostFolder, const Environment& env) {
    std::vector<std::string> files;
    const auto add = [&files](const std::string& folder) {
        if (folder.empty()) return;
        const std::string path = DefinitionsFileIn(folder);
        if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    };
    add(hostFolder);
    add(fs::path(UserCataloguePath(env)).parent_path().string());
    add(env.ProgramFolder());
    add(env.InstalledDataFolder());
    const std::string system = env.SystemDiskDefinitionsPath();
    if (!system.empty() && std::find(files.begin(), files.end(), system) == files.end()) files.push_back(system);
    return files;
}

namespace {

// How long after a file's last change a reading kept of it is trusted by the file's stamp alone: a
// change made within the same tick of the file system's clock, after the file was read, would leave the
// stamp as it was; a reading kept this long after the file last changed was read after any such change.
constexpr std::int64_t kSettledNanoseconds = 2'000'000'000;

// The reading of a definitions file: the one an earlier run kept while the file is as it was then, else
// the text read (and kept for the next run). `stamp` is the file's, taken before anything is read.
Result<DiskDefinitions> ReadDefinitionsFile(const std::string& path, const std::optional<FileStamp>& stamp,
                                            const HostFiles& hostFiles, const std::optional<KeptReadings>& kept,
                                            bool keep) {
    const std::string keptPath = kept && keep ? KeptDefinitionsPath(path, kept->env) : std::string();
    DefinitionsRead from{path, std::nullopt, keptPath.empty() ? std::string() : kept->env.ProgramStamp(), stamp};
    std::optional<Bytes> keptBytes;
    if (!keptPath.empty()) {
        const std::optional<FileStamp> keptStamp = hostFiles.StampOf(keptPath);
        if (keptStamp || hostFiles.FileExists(keptPath))
            if (Result<Bytes> bytes = hostFiles.ReadFile(keptPath)) keptBytes = std::move(*bytes);
        // Without reading the file: its stamp unchanged since a reading kept well after its last change.
        if (keptBytes && stamp && keptStamp && keptStamp->modifiedAt - stamp->changedAt >= kSettledNanoseconds)
            if (std::optional<DiskDefinitions> read = DecodeKeptDefinitions(*keptBytes, from)) return std::move(*read);
    }
    const Result<Bytes> bytes = hostFiles.ReadFile(path);
    if (!bytes) return Status::Fail(bytes.error());
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (keptPath.empty()) return ReadDiskDefinitions(text, path);
    from.text = text;
    std::optional<DiskDefinitions> read = keptBytes ? DecodeKeptDefinitions(*keptBytes, from) : std::nullopt;
    if (read && !stamp) return std::move(*read);  // nothing newer to keep
    if (!read) read = ReadDiskDefinitions(text, path);
    // Kept again for the same text too: with the stamp of now, a later run need not read the file.
    std::error_code ec;
    fs::create_directories(fs::path(keptPath).parent_path(), ec);
    if (!ec) (void)kept->files.WriteFile(keptPath, EncodeKeptDefinitions(*read, from));
    return std::move(*read);
}

}  // namespace

const DiskDefinitions& FormatLibrary::Load(const std::vector<std::string>& files, const HostFiles& hostFiles,
                                           const std::optional<KeptReadings>& kept, SidesLayoutOf sidesOf) {
    bool changed = files != files_;
    // Only the files of the places that do not depend on the host folder are kept: the user's, Morvane's
    // own and the system's. The host folder's changes with the folder.
    // Worked out only when a file is read: a Load that finds every file as it was reads none.
    std::optional<std::vector<std::string>> fixed;
    const auto isFixed = [&](const std::string& path) {
        if (!kept) return false;
        if (!fixed) fixed = DiskDefinitionFiles("", kept->env);
        return std::find(fixed->begin(), fixed->end(), path) != fixed->end();
    };
    std::map<std::string, FileRead> present;
    for (const std::string& path : files) {
        if (present.count(path)) continue;
        const auto known = read_.find(path);
        // Taken before reading: a change made while the file is read shows at the next Load. One look
        // where the host gives a file's stamp.
        const std::optional<FileStamp> stamp = hostFiles.StampOf(path);
        if (!stamp && !hostFiles.FileExists(path)) {
            changed = changed || known != read_.end();
            continue;
        }
        const std::optional<std::int64_t> modifiedAt = stamp ? stamp->modifiedAt : hostFiles.ModifiedAt(path);
        const Result<std::uint64_t> length = stamp ? Result<std::uint64_t>(stamp->length) : hostFiles.FileLength(path);
        if (known != read_.end() && modifiedAt && known->second.modifiedAt == modifiedAt && length &&
            known->second.length == *length) {
            present.insert(read_.extract(known));
            continue;
        }
        changed = true;
        FileRead& read = present[path];
        Result<DiskDefinitions> definitions = ReadDefinitionsFile(path, stamp, hostFiles, kept, isFixed(path));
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
