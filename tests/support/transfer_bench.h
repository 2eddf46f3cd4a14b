#pragma once
// A fresh window state (the session rig's) with an in-memory image, a temporary host folder and seams for host
// and image failures: one per test case.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/disk/addressing.h"
#include "core/disk/directory_entry.h"
#include "core/disk/listing.h"
#include "core/disk/listing_rows.h"
#include "core/platform/host_files.h"
#include "core/platform/temporary_file.h"
#include "support/disk_image.h"
#include "support/fake_environment.h"
#include "support/scripted_prompt.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"
#include "ui/window/image_rows.h"
#include "ui/window/window_state.h"

namespace morvane::testing {

// 5.25" DSDD 80x10x512: 2 KB blocks with 8-bit pointers, so an entry spans two extents (EXM 1).
inline constexpr DiskGeometry kKaypro4Type{409600, 40, 4, 15, 1, 196, 63, 2, 16, 1};

// A host file's reader that gives `left` bytes, then fails with an input/output error.
class ReaderFailingMidway : public HostFileReader {
public:
    ReaderFailingMidway(std::unique_ptr<HostFileReader> reader, std::string path, std::size_t left)
        : reader_(std::move(reader)), path_(std::move(path)), left_(left) {}
    Result<std::size_t> Read(std::uint8_t* to, std::size_t count) override {
        if (left_ == 0) return Status::Fail("Cannot read '" + path_ + "': Input/output error");
        const Result<std::size_t> got = reader_->Read(to, std::min(count, left_));
        if (got) left_ -= *got;
        return got;
    }

private:
    std::unique_ptr<HostFileReader> reader_;
    std::string path_;
    std::size_t left_;
};

// Local host files with failures switched on per operation.
class FaultyHostFiles : public LocalHostFiles {
public:
    Result<Bytes> ReadFile(const std::string& path) const override {
        if (!readError.empty()) return Status::Fail("Cannot read '" + path + "': " + readError);
        return LocalHostFiles::ReadFile(path);
    }
    Result<std::unique_ptr<HostFileReader>> OpenForReading(const std::string& path) const override {
        if (!readError.empty()) return Status::Fail("Cannot read '" + path + "': " + readError);
        auto reader = LocalHostFiles::OpenForReading(path);
        if (reader && onOpen) onOpen();
        if (reader && readFailsAfter)
            return std::unique_ptr<HostFileReader>(new ReaderFailingMidway(std::move(*reader), path, *readFailsAfter));
        return reader;
    }
    std::function<void()> onOpen;  // runs once the host file is open for reading, as another program would
    // The reader fails once it has given this many bytes, as a disk going bad under the file would.
    std::optional<std::size_t> readFailsAfter;
    Result<std::uint64_t> FileLength(const std::string& path) const override {
        if (fakeLength) return *fakeLength;
        return LocalHostFiles::FileLength(path);
    }
    Status RemoveFile(const std::string& path) override {
        if (!removeError.empty()) return Status::Fail("Cannot delete '" + path + "': " + removeError);
        return LocalHostFiles::RemoveFile(path);
    }
    // A desktop trash: takes files (and notes them) unless told it cannot.
    bool HasTrash() const override { return trash; }
    bool MoveToTrash(const std::string& path) override {
        if (!trash || !trashTakes) return false;
        trashed.push_back(path);
        return LocalHostFiles::RemoveFile(path).ok();
    }
    // A write cut short, as a full disk cuts it: the staged file beside the target gets half of the
    // first piece, then the write fails, and the target is never touched.
    Status WriteFileInPieces(const std::string& given, const NextPiece& next) override {
        const std::string path = Folded(given);
        written.push_back(path);
        if (writeError.empty()) return LocalHostFiles::WriteFileInPieces(path, next);
        auto staged = TemporaryFile::CreateBeside(path);
        if (!staged) return staged.status();
        const std::span<const std::uint8_t> piece = next();
        (void)staged->Write(piece.data(), piece.size() / 2);
        return Status::Fail("Cannot write '" + path + "': " + writeError);
    }
    // The durable replacement is cut alike.
    Status ReplaceFileDurably(const std::string& path, const Bytes& bytes) override {
        if (!writeError.empty()) return WriteFile(path, bytes);
        replacedDurably.push_back(path);
        return LocalHostFiles::ReplaceFileDurably(path, bytes);
    }
    // A host that folds case, as a FAT stick does: the names written, looked for and told apart are
    // taken in upper case, so "foo.txt" and "FOO.TXT" are one file.
    bool SomethingAt(const std::string& path) const override { return LocalHostFiles::SomethingAt(Folded(path)); }
    std::optional<FileIdentity> IdentityOf(const std::string& path) const override {
        return LocalHostFiles::IdentityOf(Folded(path));
    }
    bool foldsCase = false;
    std::string Folded(const std::string& path) const {
        if (!foldsCase) return path;
        const std::size_t name = path.find_last_of('/') + 1;
        std::string folded = path;
        std::transform(folded.begin() + static_cast<std::ptrdiff_t>(name), folded.end(),
                       folded.begin() + static_cast<std::ptrdiff_t>(name),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        return folded;
    }
    std::vector<std::string> written, replacedDurably;  // the paths written whole, and those durably
    std::string readError, removeError, writeError;
    std::optional<std::uint64_t> fakeLength;
    bool trash = false, trashTakes = true;
    std::vector<std::string> trashed;
};

// An image whose writes fail once `writesLeft` writes have succeeded, as a failing disk would.
// Where a stop can fall: a failing disk can stop between any two records, even inside one write
// call; a kill lands between write calls.
enum class StopsBetween { Records, Calls };

class FailingImage : public MemoryRecordFile {
public:
    FailingImage(Bytes bytes, int writesLeft, StopsBetween stops = StopsBetween::Records)
        : MemoryRecordFile(std::move(bytes)), writesLeft_(writesLeft), stops_(stops) {}
    Status WriteRecord(std::int64_t n, const Record& record) override {
        if (insideCall_) return MemoryRecordFile::WriteRecord(n, record);
        if (writesLeft_-- <= 0) return Status::Fail("Cannot write to 'DISK.IMG': Input/output error");
        return MemoryRecordFile::WriteRecord(n, record);
    }
    Status WriteRecords(std::int64_t first, const std::uint8_t* from, std::int64_t count) override {
        if (stops_ == StopsBetween::Records) return MemoryRecordFile::WriteRecords(first, from, count);
        if (writesLeft_-- <= 0) return Status::Fail("Cannot write to 'DISK.IMG': Input/output error");
        insideCall_ = true;
        const Status s = MemoryRecordFile::WriteRecords(first, from, count);
        insideCall_ = false;
        return s;
    }

private:
    int writesLeft_;
    StopsBetween stops_;
    bool insideCall_ = false;
};

// Distinct bytes at every position, so a misplaced record shows.
inline Bytes Pattern(std::size_t n, unsigned seed = 1) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + i / 256 * 13 + seed) & 0xFF);
    return b;
}

struct Bench : SessionRig<FaultyHostFiles, AppState> {
    explicit Bench(const DiskGeometry& g, bool readOnly = false) {
        state.layoutBusy = false;
        state.hostFolder = folder.Folder();
        state.disk.imageName = "DISK.IMG";
        state.disk.imagePath = state.hostFolder + "DISK.IMG";
        LoadBlankImage(state.disk, g);
        if (readOnly) state.disk.imageFile = std::make_unique<MemoryRecordFile>(Image().bytes(), true);
        RefreshImageRows(state);
    }

    MemoryRecordFile& Image() { return static_cast<MemoryRecordFile&>(*state.disk.imageFile); }
    // Puts entries at directory slots from `first` on and lists the directory again, as the window would.
    void Put(std::int32_t first, const std::vector<DirEntry>& entries) {
        for (const DirEntry& e : entries) (void)WriteDirEntry(state.disk, first++, e);
        RefreshImageRows(state);
    }
    DirEntry Entry(std::int32_t de) { return ReadDirEntry(state.disk, de); }
    std::vector<DirEntry> Entries(std::int32_t from, std::int32_t to) {
        std::vector<DirEntry> out;
        for (std::int32_t de = from; de <= to; ++de) out.push_back(Entry(de));
        return out;
    }
    // The bytes of the blocks, in order.
    Bytes Blocks(const std::vector<std::int32_t>& blocks) {
        Bytes out;
        for (std::int32_t b : blocks) {
            const Bytes block = ReadBlock(state.disk, b);
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }
    // Writes bytes over consecutive blocks from `first` on (padded with 0x1A).
    void Fill(std::int32_t first, const Bytes& data) {
        const std::size_t blockBytes = static_cast<std::size_t>(state.disk.blockRecords) * kRecordBytes;
        for (std::size_t at = 0; at < data.size(); at += blockBytes, ++first)
            for (std::int32_t r = 0; r < state.disk.blockRecords; ++r) {
                Record rec;
                rec.fill(0x1A);
                for (std::size_t k = 0; k < kRecordBytes && at + r * kRecordBytes + k < data.size(); ++k)
                    rec[k] = data[at + r * kRecordBytes + k];
                (void)state.disk.imageFile->WriteRecord(
                    RecordOfSector(state.disk, std::int64_t{first} * state.disk.blockRecords + r), rec);
            }
    }
    // The image as the window lists it now (its view's listing and rows).
    Listing Listed() {
        RefreshImageRows(state);
        return state.view.listing;
    }
    std::vector<std::string> RowTexts() {
        std::vector<std::string> out;
        RefreshImageRows(state);
        for (const ImageRow& r : state.view.imageList) out.push_back(r.text);
        return out;
    }
    int RowOf(const std::string& name) {
        RefreshImageRows(state);
        const std::vector<ImageRow>& rows = state.view.imageList;
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (rows[k].text.rfind(name + " ", 0) == 0) return static_cast<int>(k);
        return -1;
    }
    // What a refusal must leave as it was: the image's bytes and every file of the host folder.
    struct Untouched {
        Bytes image;
        std::map<std::string, std::vector<unsigned char>> folder;
        bool operator==(const Untouched&) const = default;
    };
    Untouched Snapshot() {
        Untouched now{Image().bytes(), {}};
        for (const auto& e : std::filesystem::directory_iterator(folder.Folder()))
            now.folder[e.path().filename().string()] = folder.Read(e.path().filename().string());
        return now;
    }

    TempFolder folder;
};

// Bytes n..m as block numbers, for entry().
inline std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int b = first; b <= last; ++b) out.push_back(b);
    return out;
}

// entry() with a block list built at run time; wide pointers take two bytes each.
inline DirEntry EntryOf(const std::string& name, const std::string& type, int user, int extent, int rc,
                        const std::vector<int>& blocks, bool wide = false) {
    DirEntry e = entry(name, type, user, extent % 32, rc, blocks, wide);
    e[14] = static_cast<std::uint8_t>(extent / 32);
    return e;
}

// The entry with byte 13 set: the bytes used of the file's last record (0: all).
inline DirEntry WithLastRecordBytes(DirEntry e, int bytes) {
    e[13] = static_cast<std::uint8_t>(bytes);
    return e;
}

// An entry of one record in the block whose 11 name bytes are given raw: base name (8) and type (3).
inline DirEntry RawNamed(const std::string& eleven, int block) {
    DirEntry e = entry("", "", 0, 0, 1, {block});
    for (std::size_t k = 0; k < 11; ++k) e[1 + k] = static_cast<std::uint8_t>(eleven[k]);
    return e;
}

}  // namespace morvane::testing

namespace morvane::testing {

// Entries of one file holding blocks first..last, full entries of 16 (or 8 wide) pointers each.
inline std::vector<DirEntry> Holding(const std::string& name, const std::string& type, int first, int last,
                                     bool wide = false) {
    std::vector<DirEntry> out;
    const int pointers = wide ? 8 : 16;
    for (int extent = 0; first <= last; ++extent, first += pointers)
        out.push_back(EntryOf(name, type, 0, extent, 128, Range(first, std::min(last, first + pointers - 1)), wide));
    return out;
}

inline DirEntry BlankEntry() {
    DirEntry e;
    e.fill(kFreeEntry);
    return e;
}

// A 4 MB hard disk: 4 KB blocks with 16-bit pointers, 1,024 directory entries in 8 blocks.
inline constexpr DiskGeometry kHardDiskType{4194304, 32, 5, 31, 1, 1015, 1023, 8, 0, 1};

// The same name in user areas 0, 1 and 3, each with contents and a size of its own, among names that
// stand in one user area only (STAT.COM) or in two (C.SUB).
struct SameNameInThreeUserAreas : Bench {
    SameNameInThreeUserAreas() : Bench(kHardDiskType) {
        Fill(8, xref0);
        Fill(9, xref1);
        Fill(11, xref3);
        Put(0, {
                   EntryOf("XREF", "COM", 0, 0, 16, {8}, true),
                   EntryOf("STAT", "COM", 0, 0, 8, {12}, true),
                   EntryOf("XREF", "COM", 1, 0, 40, {9, 10}, true),
                   EntryOf("C", "SUB", 1, 0, 1, {13}, true),
                   EntryOf("XREF", "COM", 3, 0, 24, {11}, true),
                   EntryOf("C", "SUB", 3, 0, 2, {14}, true),
               });
    }
    const Bytes xref0 = Pattern(16 * 128, 10);
    const Bytes xref1 = Pattern(40 * 128, 11);
    const Bytes xref3 = Pattern(24 * 128, 13);
};

}  // namespace morvane::testing
