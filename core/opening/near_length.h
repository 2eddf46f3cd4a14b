#pragma once
// Images whose length is a little off a catalogue size (an emulator's trailer, a last track cut off),
// and opening an image as a type chosen by hand: read-only, so such a file is never changed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/opening/open_image.h"
#include "core/platform/record_file.h"
#include "core/session.h"

namespace morvane {

// An image read as a type whose image size it does not have. Nothing is ever written; records past
// the file's end read as 0xE5, and its length reads as at least the type's.
class ReadAsTypeFile : public RecordFile {
public:
    ReadAsTypeFile(std::unique_ptr<RecordFile> file, std::int64_t typeSize);
    Record ReadRecord(std::int64_t n) override { return file_->ReadRecord(n); }
    void ReadRecordsInto(std::int64_t first, std::int64_t count, std::uint8_t* to) override {
        file_->ReadRecordsInto(first, count, to);
    }
    Status WriteRecord(std::int64_t n, const Record& record) override;
    std::int64_t Length() const override;
    bool ReadOnly() const override { return true; }
    // A file put in its place is not followed: its length may fit no type at all.
    FileAtPath AtPath() const override;
    std::optional<std::string> MissingSectorOf(std::int64_t n) const override { return file_->MissingSectorOf(n); }
    SectorData SectorDataOf(std::int64_t n) const override { return file_->SectorDataOf(n); }
    std::optional<std::string> UnreadableNote() const override { return file_->UnreadableNote(); }

private:
    std::unique_ptr<RecordFile> file_;
    std::int64_t typeSize_;
};

// Opening found no type of the file's length: when one is within a track's bytes, asks whether to open
// the file read-only as the best reading such type. That type's description when it did (the file was
// taken; the image is open unless the type was refused); none leaves `file` with the caller.
std::optional<std::string> OpenNearLengthImage(Session& session, std::unique_ptr<RecordFile>& file);

// Opens the file as catalogue type i, read-only when its length differs from the type's: then the
// type's description (the caption names the image as that type); else empty.
std::string OpenImageFileReadAsType(Session& session, std::unique_ptr<RecordFile> file, int type,
                                    bool named = false);

// "Use this type": the open image's file opened again as catalogue type i. Read as a type of another
// size, what the caption then shows; none when the caption stays.
std::optional<OpenedImage> ReopenImageAsType(Session& session, int type);

}  // namespace morvane
