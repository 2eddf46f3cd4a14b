#include "cli/listed_file.h"

#include "core/text/strings.h"

namespace morvane::cli {

namespace {

int RowOfFile(const AppState& state, int j) {
    for (std::size_t k = 0; k < state.view.imageList.size(); ++k)
        if (state.view.imageList[k].fileIndex == j) return static_cast<int>(k);
    return -1;
}

}  // namespace

int ListedRow(const AppState& state, const std::string& name) {
    const OpenDisk& disk = state.disk;
    for (int j = 1; j <= disk.FileCount; ++j)
        if (disk.FileNames[j] == name) return RowOfFile(state, j);
    const std::string typeless = name.find('.') == std::string::npos ? name + "." : name;
    for (int j = 1; j <= disk.FileCount; ++j)
        if (EqualsIgnoreCase(disk.FileNames[j], typeless)) return RowOfFile(state, j);
    return -1;
}

}  // namespace morvane::cli
