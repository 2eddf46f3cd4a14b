/*
 * Keeps the container label of each file in one folder that may be a container. A label is read
 * from the file's bytes and reused across scans while the file's size and modification time stay
 * the same. Read replaces the cache with a map holding only the entries of the current scan, and
 * NoteFormat and Find then work on that map. ReadContainer looks at a file's first bytes before
 * reading all of it, so a file with no signature costs one short read.
 */
#include "core/containers/container_labels.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/containers/container_check.h"
#include "core/containers/container_kind.h"
#include "core/containers/raw_like_check.h"

namespace morvane {

namespace {

// No container is shorter than a signature's bytes (its header alone is longer): such files are not
// opened to find out, so a folder of many small files lists at the pace it did.
bool MayBeContainer(const HostEntry& entry) {
    // A shorter file that is not empty is still read when it is named .cfi, since CFI is told by
    // its name and not by a signature.
    return entry.size >= kContainerSignatureBytes || (entry.size > 0 && NamedCfi(entry.name));
}

std::optional<HostContainer> ReadContainer(const HostFiles& files, const std::string& path, std::uint64_t size,
                                           const RememberedFormatName& remembered) {
    // A file larger than kLargestContainerBytes is never opened, and it gets no label.
    if (size > static_cast<std::uint64_t>(kLargestContainerBytes)) return std::nullopt;
    // A .cfi name skips the look at the first bytes and reads the whole file, which LabelContainer
    // then checks as CFI.
    if (!NamedCfi(path)) {
        auto reader = files.OpenForReading(path);
        if (!reader) return std::nullopt;
        std::array<std::uint8_t, kRawLikeShapeBytes> first{};
        const auto got = (*reader)->Read(first.data(), first.size());
        if (!got) return std::nullopt;
        const auto start = std::span(first).first(*got);
        // With no signature in the first bytes, those bytes and the file's length decide the label
        // without reading the rest. A read shorter than kRawLikeShapeBytes leaves a shorter span.
        if (!ContainerSignature(start.first(std::min(start.size(), kContainerSignatureBytes)), false)) {
            const auto label = LabelByShape(start, static_cast<std::int64_t>(size));
            if (!label) return std::nullopt;
            // An empty `remembered` function gives an empty format.
            return HostContainer{*label, remembered ? remembered(path) : std::string()};
        }
    }
    const auto bytes = files.ReadFile(path);
    if (!bytes) return std::nullopt;
    const auto label = LabelContainer(*bytes, NamedCfi(path));
    if (!label) return std::nullopt;
    return HostContainer{*label, remembered ? remembered(path) : std::string()};
}

}  // namespace

std::string ContainerLabelText(const HostContainer& container) {
    const ContainerLabel& l = container.label;
    std::string text = ContainerKindShortName(l.kind);
    if (l.sectorsPerTrack > 0)
        text += ", " + std::to_string(l.cylinders) + "x" + (l.heads > 1 ? std::to_string(l.heads) + "x" : "") +
                std::to_string(l.sectorsPerTrack) + "x" + std::to_string(l.sectorBytes);
    if (!container.format.empty()) text += ", " + container.format;
    return text;
}

void ContainerLabels::Read(const HostFiles& files, const std::string& folder, const std::vector<HostEntry>& entries,
                           const RememberedFormatName& remembered) {
    // Names are keyed without their folder, so a change of folder empties the cache before any
    // lookup.
    if (folder != folder_) known_.clear();
    folder_ = folder;
    std::unordered_map<std::string, Known> now;
    for (const HostEntry& entry : entries) {
        if (!MayBeContainer(entry)) continue;
        auto found = known_.find(entry.name);
        // An unchanged entry's node moves from the old map to the new one, keeping any format
        // NoteFormat set. Whatever is not moved goes with the old map at the end.
        if (found != known_.end() && found->second.size == entry.size && found->second.modifiedAt == entry.modifiedAt) {
            now.insert(known_.extract(found));
            continue;
        }
        // A file that is no container is stored too, with an empty container, so it is not read
        // again until its size or modification time changes.
        now.emplace(entry.name, Known{entry.size, entry.modifiedAt,
                                      ReadContainer(files, folder + entry.name, entry.size, remembered)});
    }
    known_ = std::move(now);
}

void ContainerLabels::NoteFormat(const std::string& name, const std::string& format) {
    const auto found = known_.find(name);
    // Nothing happens for a name missing from the last scan or for a file that is no container.
    if (found != known_.end() && found->second.container) found->second.container->format = format;
}

const HostContainer* ContainerLabels::Find(const std::string& name) const {
    const auto found = known_.find(name);
    return found != known_.end() && found->second.container ? &*found->second.container : nullptr;
}

}  // namespace morvane
