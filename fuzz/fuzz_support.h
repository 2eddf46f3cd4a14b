#pragma once
// What every harness shares: a host file system and a prompt held in memory, a fresh application
// state per input, and the disk type and image a harness reads from the front of its input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_file.h"
#include "core/designer/type_code.h"
#include "core/platform/host_files.h"
#include "core/platform/record_file.h"
#include "core/session.h"
#include "fuzz_input.h"
#include "support/fake_environment.h"

namespace morvane::fuzz {

inline constexpr const char* kFolder = "/fuzz/";
inline constexpr const char* kImageName = "DISK.IMG";
// Images are built in memory: a type that needs more is given the input's own bytes.
inline constexpr std::int64_t kLargestImage = 4 << 20;

// Dies loudly, so the fuzzer keeps the input: the harness found a broken promise, not a crash.
inline void Require(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

// A record file whose bytes stay with the host files after the image is closed.
class SharedRecordFile : public RecordFile {
public:
    explicit SharedRecordFile(std::shared_ptr<MemoryRecordFile> file) : file_(std::move(file)) {}
    Record ReadRecord(std::int64_t n) override { return file_->ReadRecord(n); }
    void ReadRecordsInto(std::int64_t first, std::int64_t count, std::uint8_t* to) override {
        file_->ReadRecordsInto(first, count, to);
    }
    Status WriteRecord(std::int64_t n, const Record& record) override { return file_->WriteRecord(n, record); }
    std::int64_t Length() const override { return file_->Length(); }
    bool ReadOnly() const override { return file_->ReadOnly(); }

private:
    std::shared_ptr<MemoryRecordFile> file_;
};

// A host file read from memory, a piece at a time.
class MemoryReader : public HostFileReader {
public:
    explicit MemoryReader(Bytes bytes) : bytes_(std::move(bytes)) {}
    Result<std::size_t> Read(std::uint8_t* to, std::size_t count) override {
        const std::size_t n = std::min(count, bytes_.size() - at_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, to);
        at_ += n;
        return n;
    }

private:
    Bytes bytes_;
    std::size_t at_ = 0;
};

class MemoryHostFiles : public HostFiles {
public:
    bool FileExists(const std::string& path) const override { return files.count(path) || images.count(path); }
    Result<std::vector<HostEntry>> ScanFolder(const std::string& folder) const override {
        std::vector<HostEntry> entries;
        for (const auto& [path, bytes] : files)
            if (path.rfind(folder, 0) == 0) entries.push_back({path.substr(folder.size()), bytes.size()});
        return entries;
    }
    Result<std::uint64_t> FileLength(const std::string& path) const override {
        if (auto it = files.find(path); it != files.end()) return static_cast<std::uint64_t>(it->second.size());
        if (auto it = images.find(path); it != images.end()) return static_cast<std::uint64_t>(it->second->Length());
        return Status::Fail("Cannot read '" + path + "': No such file or directory");
    }
    Result<Bytes> ReadFile(const std::string& path) const override {
        if (auto it = files.find(path); it != files.end()) return it->second;
        return Status::Fail("Cannot open '" + path + "': No such file or directory");
    }
    Result<std::unique_ptr<HostFileReader>> OpenForReading(const std::string& path) const override {
        auto bytes = ReadFile(path);
        if (!bytes) return bytes.status();
        return std::unique_ptr<HostFileReader>(new MemoryReader(std::move(*bytes)));
    }
    Status WriteFile(const std::string& path, const Bytes& bytes) override {
        files[path] = bytes;
        return Status::Ok();
    }
    Status WriteFileInPieces(const std::string& path, const NextPiece& next) override {
        Bytes bytes;
        for (std::span<const std::uint8_t> piece = next(); !piece.empty(); piece = next())
            bytes.insert(bytes.end(), piece.begin(), piece.end());
        return WriteFile(path, bytes);
    }
    Status RemoveFile(const std::string& path) override {
        return files.erase(path) ? Status::Ok() : Status::Fail("Cannot delete '" + path + "': no such file");
    }
    bool HasTrash() const override { return false; }
    bool MoveToTrash(const std::string&) override { return false; }
    Result<std::vector<std::string>> ReadLines(const std::string& path) const override {
        auto bytes = ReadFile(path);
        if (!bytes) return bytes.status();
        std::vector<std::string> lines(1);
        for (std::size_t i = 0; i < bytes->size(); ++i) {
            const char c = static_cast<char>((*bytes)[i]);
            if (c != '\r' && c != '\n') {
                lines.back() += c;
                continue;
            }
            if (c == '\r' && i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') ++i;
            lines.emplace_back();
        }
        if (lines.back().empty()) lines.pop_back();
        return lines;
    }
    Status AppendLine(const std::string& path, const std::string& line) override {
        Bytes& bytes = files[path];
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
        return Status::Ok();
    }
    Result<std::unique_ptr<RecordFile>> OpenRecords(const std::string& path) override {
        auto it = images.find(path);
        if (it == images.end()) return Status::Fail("File '" + path + "' cannot be opened: not a file");
        return std::unique_ptr<RecordFile>(new SharedRecordFile(it->second));
    }
    bool SameFile(const std::string& a, const std::string& b) const override { return a == b; }
    bool SomethingAt(const std::string& path) const override { return files.count(path) || images.count(path); }

    std::map<std::string, Bytes> files;
    std::map<std::string, std::shared_ptr<MemoryRecordFile>> images;
};

// Answers questions from a list of bits (Yes when the list runs out), inputs with "".
class AnsweringPrompt : public Prompt {
public:
    void Message(const std::string&, const std::string&) override {}
    bool Question(const std::string&, const std::string&, QuestionKind) override {
        const bool yes = (answers & 1) == 0;
        answers >>= 1;
        return yes;
    }
    std::string Input(const std::string&, const std::string&) override { return {}; }
    unsigned answers = 0;
};

struct FuzzState {
    FuzzState() { state.hostFolder = kFolder; }
    AnsweringPrompt prompt;
    testing::FakeEnvironment env;
    MemoryHostFiles files;
    Session state{prompt, env, files};
};

// A disk type as its catalogue line carries it, and how long its image is made.
struct DiskTypeInput {
    std::uint16_t SPT = 26;
    std::uint8_t BSH = 3, BLM = 7, EXM = 0;
    std::uint16_t DSM = 242, DRM = 63, AL = 0xC000, CKS = 16, OFF = 2;
    std::uint8_t lengthMode = 0;  // low 2 bits: 0 the length the type needs, 1 more, 2 less, 3 the image bytes given
    std::uint8_t lengthChange = 0;
    std::uint8_t viewingSkew = 0;

    static DiskTypeInput Read(InputReader& in) {
        DiskTypeInput t;
        t.SPT = in.U16();
        t.BSH = in.Byte();
        t.BLM = in.Byte();
        t.EXM = in.Byte();
        t.DSM = in.U16();
        t.DRM = in.U16();
        t.AL = in.U16();
        t.CKS = in.U16();
        t.OFF = in.U16();
        t.lengthMode = in.Byte();
        t.lengthChange = in.Byte();
        t.viewingSkew = in.Byte();
        return t;
    }
    void Write(InputWriter& out) const {
        out.U16(SPT).Byte(BSH).Byte(BLM).Byte(EXM).U16(DSM).U16(DRM).U16(AL).U16(CKS).U16(OFF);
        out.Byte(lengthMode).Byte(lengthChange).Byte(viewingSkew);
    }

    // The bytes the type addresses: reserved tracks and DSM + 1 blocks.
    std::int64_t Needed() const {
        if (BSH > 32) return -1;  // past any type (BSH 23 at most), and (DSM + 1) << BSH would overflow
        return std::int64_t{OFF} * SPT * kRecordBytes +
               (std::int64_t{DSM} + 1) * (std::int64_t{1} << BSH) * kRecordBytes;
    }
    std::int64_t ImageLength(std::size_t given) const {
        const std::int64_t needed = Needed();
        if ((lengthMode & 3) == 3 || needed < 0 || needed > kLargestImage) return static_cast<std::int64_t>(given);
        if ((lengthMode & 3) == 1) return needed + lengthChange;
        if ((lengthMode & 3) == 2) return std::max<std::int64_t>(0, needed - 1 - lengthChange);
        return needed;
    }
    // The catalogue line of this type for an image of `length` bytes, as the designer writes one.
    std::string CatalogueLine(std::int64_t length) const {
        const std::string code = LittleEndianHex(length, 8) + " " + LittleEndianHex(SPT, 4) + HexDigits(BSH, 2) +
                                 HexDigits(BLM, 2) + HexDigits(EXM, 2) + LittleEndianHex(DSM, 4) +
                                 LittleEndianHex(DRM, 4) + HexDigits(AL, 4) + LittleEndianHex(CKS, 4) +
                                 LittleEndianHex(OFF, 4);
        return CatalogueEntryLine(code, "fuzzed type");
    }
};

// Puts the catalogue and the image (the given bytes, cut or filled with 0xE5 to the type's length)
// into the host folder and opens the image as a double-click on its host row would. Returns the image.
std::shared_ptr<MemoryRecordFile> OpenFuzzedImage(FuzzState& fuzz, const DiskTypeInput& type, Bytes image);

// Each listed file's bytes as an export would write them, keyed by user number and name. A file with a
// block in the directory area is left out: its bytes are directory entries, which change with any file.
std::map<std::pair<int, std::string>, Bytes> ListedContents(Session& state);

}  // namespace morvane::fuzz
