/*
 * Turns a verb's IMAGE argument into an open image. The path is made absolute and its catalogue is
 * read first; then the image is opened by format name, by catalogue type, or only as a file. A
 * failure is reported through the same rows the window's image list would show for an image that
 * did not open.
 */
#include "cli/image_argument.h"

#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/cli.h"
#include "core/catalogue/catalogue_file.h"
#include "core/disk/listing_rows.h"
#include "core/opening/open_image.h"
#include "core/session.h"
#include "core/text/cp437.h"
#include "core/text/host_text.h"
#include "core/text/strings.h"

namespace morvane::cli {

namespace {

// The image argument's absolute path; its catalogue read first: without --folder the catalogue beside
// the image, with --folder the one in that folder. The host folder stays where results go.
std::string ImagePathReadingCatalogue(Session& state, const Options& options, const std::string& image) {
    std::error_code ec;
    // The error code keeps absolute() from throwing; lexically_normal removes . and .. so the
    // parent folder is a plain path.
    const std::filesystem::path path = std::filesystem::absolute(image, ec).lexically_normal();
    ReadCatalogue(state,
                  options.folderGiven ? state.hostFolder : WithTrailingSeparator(path.parent_path().string()));
    return path.string();
}

}  // namespace

bool OpenImageArgument(Session& state, const Options& options, const std::string& image) {
    OpenImage(state, ImagePathReadingCatalogue(state, options, image), OpenOptions{options.format, 0, options.container});
    return state.disk.IsOpen();
}

bool OpenImageArgumentAsType(Session& state, const Options& options, const std::string& image, int type) {
    // Any --format is not passed here; the catalogue type given takes the format's place.
    OpenImage(state, ImagePathReadingCatalogue(state, options, image), OpenOptions{{}, type, options.container});
    return state.disk.IsOpen();
}

std::unique_ptr<RecordFile> ImageFileArgument(Session& state, const Options& options, const std::string& image) {
    std::unique_ptr<RecordFile> file = OpenImageFile(state, ImagePathReadingCatalogue(state, options, image), options.container).file;
    if (!file)
        for (const ImageRow& row : ImageListRows(state.disk, Listing{}, state.thousandsSeparator)) Fail(row.text);
    return file;
}

bool OpenImageOrReport(Session& state, const Options& options, const std::string& image) {
    if (OpenImageArgument(state, options, image)) return true;
    for (const ImageRow& row : ImageListRows(state.disk, Listing{}, state.thousandsSeparator)) Fail(row.text);
    return false;
}

void PrintListing(const Session& state, const Listing& listing) {
    // Written in one piece: a full directory is a thousand rows.
    const std::vector<ImageRow> rows = ImageListRows(state.disk, listing, state.thousandsSeparator);
    std::string text;
    // 64 bytes a row is only an estimate, so the string seldom grows while rows are added.
    text.reserve(rows.size() * 64);
    for (const ImageRow& row : rows) {
        // File rows have a fileIndex from 1. Their names are CP/M bytes, converted through code
        // page 437, while the rest of the row is host text; every other row is host text
        // throughout.
        if (row.fileIndex >= 1) {
            AppendCp437AsUtf8(text, row.columns.name);
            AppendHostTextAsUtf8(text, ColumnsAfterName(row.columns));
        } else {
            AppendHostTextAsUtf8(text, row.text);
        }
        text += '\n';
    }
    AppendHostTextAsUtf8(text, StatusLineText(listing, state.thousandsSeparator));
    text += '\n';
    std::cout << text;
}

}  // namespace morvane::cli
