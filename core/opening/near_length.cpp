/*
 * Opens an image whose length is not its catalogue type's as that type, read-only, by wrapping its
 * record file in ReadAsTypeFile. AsType wraps only when the lengths differ.
 * OpenImageFileReadAsType opens through it and reports the type's description only when it wrapped
 * and the disk ended up open. OpenNearLengthImage asks about the best-ranked type candidate before
 * opening, and ReopenImageAsType opens the open disk's path again as a chosen type.
 */
#include "core/opening/near_length.h"

#include <algorithm>
#include <cstdlib>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/type_candidates.h"
#include "core/opening/open_image.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

// The file as type i: as it is when the lengths agree, else read-only through ReadAsTypeFile.
std::unique_ptr<RecordFile> AsType(const Catalogue& catalogue, std::unique_ptr<RecordFile> file, int i) {
    const std::int64_t size = catalogue.Type(i).imageSize;
    // Matching lengths keep the file itself, so it stays writable.
    if (file->Length() == size) return file;
    return std::make_unique<ReadAsTypeFile>(std::move(file), size);
}

}  // namespace

ReadAsTypeFile::ReadAsTypeFile(std::unique_ptr<RecordFile> file, std::int64_t typeSize)
    : file_(std::move(file)), typeSize_(typeSize) {}

Status ReadAsTypeFile::WriteRecord(std::int64_t, const Record&) {
    return Status::Fail("The image is open read-only: its length is not its disk type's");
}

// Never shorter than the type, so the layout's records all lie inside it: a 250,000-byte file read
// as a 256,256-byte type reports 256,256.
std::int64_t ReadAsTypeFile::Length() const { return std::max(file_->Length(), typeSize_); }

FileAtPath ReadAsTypeFile::AtPath() const {
    const FileAtPath at = file_->AtPath();
    // A replaced file reads as the same one, so the wrapped file is kept rather than followed.
    return at == FileAtPath::Replaced ? FileAtPath::Same : at;
}

std::string OpenImageFileReadAsType(Session& state, std::unique_ptr<RecordFile> file, int i, bool named) {
    // Taken before AsType consumes the file.
    const bool readAsType = file->Length() != state.catalogue.Type(i).imageSize;
    OpenImageFileAsType(state, AsType(state.catalogue, std::move(file), i), i, named);
    // Empty when the lengths agreed or the type was refused and nothing is open.
    return readAsType && state.disk.IsOpen() ? state.catalogue.Type(i).description : std::string();
}

std::optional<std::string> OpenNearLengthImage(Session& state, std::unique_ptr<RecordFile>& file) {
    const std::vector<TypeCandidate> candidates = RankTypeCandidates(state.catalogue, *file);
    if (candidates.empty()) return std::nullopt;
    const TypeCandidate& best = candidates.front();
    const std::int64_t difference = best.lengthDifference;
    // The sign picks the wording and the magnitude the number: -512 reads as "512 bytes shorter".
    const std::string text = "This image is " + FormatGrouped(std::llabs(difference), state.thousandsSeparator) +
                             " bytes " + (difference > 0 ? "longer" : "shorter") + " than '" +
                             state.catalogue.Type(best.type).description + "'. Open it read-only as that type?";
    if (!state.prompt.Question(text, "Image Length", QuestionKind::Plain)) return std::nullopt;
    return OpenImageFileReadAsType(state, std::move(file), best.type);
}

std::optional<OpenedImage> ReopenImageAsType(Session& state, int type) {
    OpenDisk& disk = state.disk;
    if (!disk.IsOpen()) return std::nullopt;
    auto opened = state.files.OpenRecords(disk.imagePath);
    if (!opened) {
        state.prompt.Message(opened.error(), "File Error");
        return std::nullopt;
    }
    disk.imageFile.reset();
    const std::string readAs = OpenImageFileReadAsType(state, std::move(*opened), type, true);  // the user picked it
    // Empty means the lengths matched or it did not open, so the caption stays.
    if (readAs.empty()) return std::nullopt;
    return OpenedImage{FolderOfPath(disk.imagePath), disk.imageName, {}, {}, readAs};
}

}  // namespace morvane
