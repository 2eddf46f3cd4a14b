#pragma once
// The host list's labels of container files: each file's kind and geometry from its own bytes, and
// the format it holds once known. The list is built again every second while the window is active,
// so a file is read only when it is new to the folder or its size or modification time changed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/containers/container_label.h"
#include "core/platform/host_files.h"

namespace morvane {

// A container file as the host list tells it.
struct HostContainer {
    ContainerLabel label;
    // The format it was opened as, or is remembered as; empty while not known.
    std::string format;
    bool operator==(const HostContainer&) const = default;
};

// The host list's text for a container: its kind as its files are called, the geometry as cylinders
// x heads x sectors x bytes (the heads left out for one side), and the format once known:
// "IMD, 77x26x128, ibm-3740".
std::string ContainerLabelText(const HostContainer& container);

// The format remembered for the file at a path ("" for none), asked when a container is read.
using RememberedFormatName = std::function<std::string(const std::string& path)>;

class ContainerLabels {
public:
    // Takes the folder's scan: a file new to it, or changed in size or modification time, is read again
    // (its first bytes; all of it only when they carry a container's signature); what is known of
    // files no longer in the scan is forgotten.
    void Read(const HostFiles& files, const std::string& folder, const std::vector<HostEntry>& entries,
              const RememberedFormatName& remembered);
    // The format the file of the folder is open as now, known until the file changes.
    void NoteFormat(const std::string& name, const std::string& format);
    // The container the file of the last scan is; none for any other file.
    const HostContainer* Find(const std::string& name) const;

private:
    struct Known {
        std::uint64_t size = 0;
        std::optional<std::int64_t> modifiedAt;
        std::optional<HostContainer> container;
    };
    std::string folder_;
    std::unordered_map<std::string, Known> known_;  // by file name, for the files that can be containers
};

}  // namespace morvane
