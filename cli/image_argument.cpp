#include "cli/image_argument.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/cli.h"
#include "core/catalogue/catalogue_file.h"
#include "core/disk/listing_rows.h"
#include "core/opening/near_length.h"
#include "core/opening/open_image.h"
#include "core/session.h"
#include "core/text/cp437.h"
#include "core/text/host_text.h"
#include "core/text/strings.h"

namespace morvane::cli {

namespace {

// Reads the catalogue for the image and runs `open` on its row with the host folder at the image's
// folder; the host folder is put back afterwards.
template <class Open>
void InImageFolder(AppState& state, const Options& options, const std::string& image, Open open) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(image, ec).lexically_normal();
    const std::string imageFolder = WithTrailingSeparator(path.parent_path().string());
    const std::string name = path.filename().string();
    const HostRow row{name, name};
    // The image is opened from its own folder; the host folder stays where results go.
    const std::string hostFolder = state.disk.hostFolder;
    if (!options.folderGiven) state.disk.hostFolder = imageFolder;  // the catalogue beside the image first
    ReadCatalogue(state);
    state.disk.hostFolder = imageFolder;
    state.disk.containerNamed = options.container;
    open(row);
    state.disk.hostFolder = hostFolder;
    state.disk.containerNamed.reset();
}

}  // namespace

bool OpenImageArgument(AppState& state, const Options& options, const std::string& image) {
    InImageFolder(state, options, image, [&](const HostRow& row) {
        if (options.format.empty())
            OpenImage(state, row);
        else
            OpenImageAsFormat(state, row, options.format);
    });
    return state.disk.IsOpen();
}

bool OpenImageArgumentAsType(AppState& state, const Options& options, const std::string& image, int type) {
    InImageFolder(state, options, image, [&](const HostRow& row) { OpenImageAsType(state, row, type); });
    return state.disk.IsOpen();
}

std::unique_ptr<RecordFile> ImageFileArgument(AppState& state, const Options& options, const std::string& image) {
    std::unique_ptr<RecordFile> file;
    InImageFolder(state, options, image, [&](const HostRow& row) { file = OpenImageFile(state, row); });
    if (!file)
        for (const ImageRow& row : ImageListRows(state.disk, state.thousandsSeparator)) Fail(row.text);
    return file;
}

bool OpenImageOrReport(AppState& state, const Options& options, const std::string& image) {
    if (OpenImageArgument(state, options, image)) return true;
    for (const ImageRow& row : ImageListRows(state.disk, state.thousandsSeparator)) Fail(row.text);
    return false;
}

void PrintListing(const AppState& state) {
    const OpenDisk& disk = state.disk;
    // Written in one piece: a full directory is a thousand rows.
    std::string text;
    for (const ImageRow& row : ImageListRows(state.disk, state.thousandsSeparator)) {
        const ListedFile* file = disk.FileNumbered(row.fileIndex);
        const std::size_t nameLength = file ? file->name.size() : 0;
        text += Cp437ToUtf8(std::string_view(row.text).substr(0, nameLength));
        text += HostTextAsUtf8(std::string_view(row.text).substr(nameLength));
        text += '\n';
    }
    text += HostTextAsUtf8(StatusLineText(state.disk, state.thousandsSeparator));
    text += '\n';
    std::cout << text;
}

}  // namespace morvane::cli
