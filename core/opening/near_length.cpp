#include "core/opening/near_length.h"

#include <algorithm>
#include <cstdlib>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/type_candidates.h"
#include "core/host/host_list.h"
#include "core/opening/open_image.h"
#include "core/text/number_text.h"

namespace morvane {

namespace {

// The file as type i: as it is when the lengths agree, else read-only through ReadAsTypeFile.
std::unique_ptr<RecordFile> AsType(const Catalogue& catalogue, std::unique_ptr<RecordFile> file, int i) {
    const std::int64_t size = catalogue.Type(i).imageSize;
    if (file->Length() == size) return file;
    return std::make_unique<ReadAsTypeFile>(std::move(file), size);
}

// Opens the file as type i. Read as a type of another size, the image is named in the caption as the host
// list would name a file of that type's size, and as read-only: its own length names no type.
void OpenAsType(AppState& state, std::unique_ptr<RecordFile> file, int i) {
    const bool readAsType = file->Length() != state.catalogue.Type(i).imageSize;
    OpenImageFileAsType(state, AsType(state.catalogue, std::move(file), i), i);
    if (readAsType && state.disk.IsOpen())
        state.view.captionLine = ReadAsTypeCaption(state.disk, state.catalogue.Type(i).description);
}

}  // namespace

std::string ReadAsTypeCaption(const OpenDisk& disk, const std::string& description) {
    return disk.hostFolder + HostRowText(disk.imageName, description) + " (read-only)";
}

ReadAsTypeFile::ReadAsTypeFile(std::unique_ptr<RecordFile> file, std::int64_t typeSize)
    : file_(std::move(file)), typeSize_(typeSize) {}

Status ReadAsTypeFile::WriteRecord(std::int64_t, const Record&) {
    return Status::Fail("The image is open read-only: its length is not its disk type's");
}

std::int64_t ReadAsTypeFile::Length() const { return std::max(file_->Length(), typeSize_); }

FileAtPath ReadAsTypeFile::AtPath() const {
    const FileAtPath at = file_->AtPath();
    return at == FileAtPath::Replaced ? FileAtPath::Same : at;
}

bool OpenNearLengthImage(AppState& state, std::unique_ptr<RecordFile>& file) {
    const std::vector<TypeCandidate> candidates = RankTypeCandidates(state.catalogue, *file);
    if (candidates.empty()) return false;
    const TypeCandidate& best = candidates.front();
    const std::int64_t difference = best.lengthDifference;
    const std::string text = "This image is " + FormatGrouped(std::llabs(difference), state.thousandsSeparator) +
                             " bytes " + (difference > 0 ? "longer" : "shorter") + " than '" +
                             state.catalogue.Type(best.type).description + "'. Open it read-only as that type?";
    if (!state.prompt.Question(text, "Image Length", QuestionKind::Plain)) return false;
    OpenAsType(state, std::move(file), best.type);
    return true;
}

void OpenImageAsType(AppState& state, const HostRow& row, int type) {
    std::unique_ptr<RecordFile> file = OpenImageFile(state, row);
    if (!file) return;
    if (type < 1 || type > state.catalogue.Count()) {
        state.disk.imageFile.reset();
        state.prompt.Message("Disk type " + std::to_string(type) + " is not in '" + state.catalogue.path + "'",
                             "File Type Error");
        return;
    }
    OpenAsType(state, std::move(file), type);
    state.disk.formatNamed = state.disk.IsOpen();  // the user named the type
}

void ReopenImageAsType(AppState& state, int type) {
    OpenDisk& disk = state.disk;
    if (!disk.IsOpen()) return;
    auto opened = state.files.OpenRecords(disk.imagePath);
    if (!opened) {
        state.prompt.Message(opened.error(), "File Error");
        return;
    }
    disk.imageFile.reset();
    OpenAsType(state, std::move(*opened), type);
    disk.formatNamed = disk.IsOpen();  // the user picked the type
}

}  // namespace morvane
