#include "core/disk/named_file.h"

#include <algorithm>
#include <functional>

#include "core/text/strings.h"

namespace morvane {

NamedFile FindListedFile(const OpenDisk& disk, const std::string& name, std::optional<int> user) {
    const std::string typeless = name.find('.') == std::string::npos ? name + "." : name;
    const std::function<bool(const std::string&)> rules[] = {
        [&](const std::string& listed) { return listed == name; },
        [&](const std::string& listed) { return EqualsIgnoreCase(listed, typeless); },
    };
    const std::vector<ListedFile>& files = disk.listedFiles;
    for (const auto& matches : rules) {
        NamedFile found;
        for (std::size_t k = 0; k < files.size(); ++k) {
            const ListedFile* file = &files[k];
            if (!matches(file->name) || (user && file->user != *user)) continue;
            if (std::find(found.users.begin(), found.users.end(), file->user) != found.users.end()) continue;
            if (!found.row) found.row = static_cast<int>(k);
            found.users.push_back(file->user);
        }
        if (found.users.empty()) continue;
        if (found.users.size() == 1) return {found.row, {}};
        std::sort(found.users.begin(), found.users.end());
        return {std::nullopt, found.users};
    }
    return {};
}

}  // namespace morvane
