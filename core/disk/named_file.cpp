/*
 * Resolves a typed name to one listed file, a set of same-named twins, or the user areas it is
 * ambiguous between. TypedNameFinds selects candidates and TypedNameIs marks exact matches; the
 * exact matches settle ties between user areas and between twins.
 */
#include "core/disk/named_file.h"

#include <algorithm>
#include <set>

#include "core/disk/directory_entry.h"

namespace morvane {

NamedFile FindListedFile(const std::vector<ListedFile>& files, const std::string& name, std::optional<int> user) {
    std::vector<int> found;
    std::set<int> users, usersExactly;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const ListedFile& file = files[k];
        if ((user && file.user != *user) || !TypedNameFinds(name, file.name)) continue;
        found.push_back(static_cast<int>(k));
        users.insert(file.user);
        if (TypedNameIs(name, file.name)) usersExactly.insert(file.user);
    }
    // No candidate gives a NamedFile with no row.
    if (found.empty()) return {};
    if (users.size() > 1) {
        // When the candidates span several areas, exactly one area with an exact match is kept.
        // Otherwise the result carries the areas in ascending order (from the set) and no row.
        if (usersExactly.size() != 1) return {std::nullopt, std::vector<int>(users.begin(), users.end()), {}};
        const int area = *usersExactly.begin();
        std::erase_if(found, [&](int k) { return files[static_cast<std::size_t>(k)].user != area; });
    }
    NamedFile named;
    if (found.size() == 1)
        named.row = found.front();
    else
        named.twins = found;
    // An exact match sets the row even when there are twins; the last exact match wins.
    for (const int k : found)
        if (TypedNameIs(name, files[static_cast<std::size_t>(k)].name)) named.row = k;
    return named;
}

}  // namespace morvane
