#include "cli/listed_file.h"

#include <charconv>

#include "core/disk/named_file.h"

namespace morvane::cli {

bool ParseImageAndFile(const Args& args, std::string& image, std::string& name, std::optional<int>& user) {
    std::vector<std::string> words;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--user" && k + 1 < args.size() && !user) {
            const std::string& value = args[++k];
            int n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n < 0 || n > 15) return false;
            user = n;
        } else if (args[k].rfind("--", 0) == 0) {
            return false;
        } else {
            words.push_back(args[k]);
        }
    }
    if (words.size() != 2) return false;
    image = words[0];
    name = words[1];
    return true;
}

int ListedRowOrReport(const AppState& state, const std::string& name, std::optional<int> user) {
    const NamedFile found = FindListedFile(state, name, user);
    if (found.row) return *found.row;
    const std::string image = "'" + state.disk.DiskFileName + "'";
    if (found.users.empty()) {
        Fail("no file '" + name + "' in " + (user ? "user area " + std::to_string(*user) + " of " : "") + image);
        return -1;
    }
    std::string areas;
    for (std::size_t k = 0; k < found.users.size(); ++k)
        areas += (k == 0 ? "" : k + 1 == found.users.size() ? " and " : ", ") + std::to_string(found.users[k]);
    Fail("'" + name + "' is in user areas " + areas + " of " + image + ": choose one with --user N");
    return -1;
}

}  // namespace morvane::cli
