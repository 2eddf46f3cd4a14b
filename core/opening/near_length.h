#pragma once
// Images whose length is a little off a catalogue size (an emulator's trailer, a last track cut off),
// and opening an image as a type chosen by hand: read-only, so such a file is never changed.
#include <cstdint>
#include <memory>

#include "core/platform/record_file.h"
#include "core/state.h"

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

private:
    std::unique_ptr<RecordFile> file_;
    std::int64_t typeSize_;
};

// Opening found no type of the file's length: when one is within a track's bytes, asks whether to open
// the file read-only as the best reading such type, captioned with its description and "read-only".
// True when it did (the file is then the open image); false leaves `file` with the caller.
bool OpenNearLengthImage(AppState& state, std::unique_ptr<RecordFile>& file);

// Opens the host row's file as catalogue type i, read-only when its length differs from the type's
// (and then captioned so).
void OpenImageAsType(AppState& state, const HostRow& row, int type);

// "Use this type": the open image's file opened again as catalogue type i; captionLine stays unless
// the file is read as a type of another size.
void ReopenImageAsType(AppState& state, int type);

// The caption of an image read (read-only) as a type whose size it has not: the host folder, the image's
// name and the type's description as a host row shows them, then " (read-only)".
std::string ReadAsTypeCaption(const OpenDisk& disk, const std::string& description);

}  // namespace morvane
