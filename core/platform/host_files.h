#pragma once
// The host file system as the core reaches it. The local implementation uses std::filesystem, and
// POSIX calls where they save work; tests override single operations to simulate failures (a
// vanished file, a full disk).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/platform/record_file.h"
#include "core/result.h"

namespace morvane {

// What tells one file from another on the host beyond its path: a file put in another's place has
// other numbers, one written in place keeps them.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A state of a file, told without reading it: which file it is, its length, when its content last
// changed and when the file last changed in any way (the system sets that time at every write, and no
// program can set it back).
struct FileStamp {
    FileIdentity identity;
    std::uint64_t length = 0;
    std::int64_t modifiedAt = 0;  // nanoseconds since the epoch, as ModifiedAt
    std::int64_t changedAt = 0;
    bool operator==(const FileStamp&) const = default;
};

struct HostEntry {
    std::string name;    // file name without folder
    std::uint64_t size;  // length in bytes
    // As ModifiedAt tells it, from the scan's own look at the file; none where the host does not tell.
    std::optional<std::int64_t> modifiedAt = std::nullopt;
};

// A host file read from its start, a piece at a time, so a large file is never held whole.
class HostFileReader {
public:
    virtual ~HostFileReader() = default;
    // Fills `to` with up to count bytes; fewer only at the end of the file (0 there). The message on
    // failure names the file and the reason.
    virtual Result<std::size_t> Read(std::uint8_t* to, std::size_t count) = 0;
};

// The bytes of a file being written, a piece at a time: each call gives the next piece, and an empty
// piece ends the file. A piece stays valid until the next call.
using NextPiece = std::function<std::span<const std::uint8_t>()>;

class HostFiles {
public:
    virtual ~HostFiles() = default;
    // True for an ordinary file (a link to one counts); folders, hidden files and errors give false.
    virtual bool FileExists(const std::string& path) const = 0;
    // Ordinary, non-hidden files of a folder with their lengths, sorted by name without regard to case.
    virtual Result<std::vector<HostEntry>> ScanFolder(const std::string& folder) const = 0;
    virtual Result<std::uint64_t> FileLength(const std::string& path) const = 0;
    virtual Result<Bytes> ReadFile(const std::string& path) const = 0;
    virtual Result<std::unique_ptr<HostFileReader>> OpenForReading(const std::string& path) const = 0;
    // Replaces the file as a whole: written beside it into a temporary file of its own (created
    // exclusively, never through a link), then renamed over the target, so a failure never leaves
    // a partly written file under the target name, and no other file is touched.
    virtual Status WriteFile(const std::string& path, const Bytes& bytes) = 0;
    // As WriteFile, with the bytes given piece by piece.
    virtual Status WriteFileInPieces(const std::string& path, const NextPiece& next) = 0;
    // As WriteFile, and the new file outlasts a power cut: its bytes are on the disk before it is
    // renamed over the target, and the rename is once this returns. Slower: for a file whose loss
    // loses a whole disk (a container replaced). A host that cannot flush writes as WriteFile does.
    virtual Status ReplaceFileDurably(const std::string& path, const Bytes& bytes) { return WriteFile(path, bytes); }
    virtual Status RemoveFile(const std::string& path) = 0;
    // Whether the desktop has a trash that deleted files can go to instead of being lost.
    virtual bool HasTrash() const = 0;
    // Moves the file to the trash; false when no trash took it (the file stays where it was).
    virtual bool MoveToTrash(const std::string& path) = 0;
    // Lines ended by CR LF, CR or LF; the line ends are not part of the lines.
    virtual Result<std::vector<std::string>> ReadLines(const std::string& path) const = 0;
    // Appends the line and CR LF; creates the file when missing. A last line without its line end
    // is ended first. A failure leaves the file as it was: it never holds part of the line.
    virtual Status AppendLine(const std::string& path, const std::string& line) = 0;
    virtual Result<std::unique_ptr<RecordFile>> OpenRecords(const std::string& path) = 0;
    // True when both paths reach the same file (links followed); false when either is missing.
    virtual bool SameFile(const std::string& a, const std::string& b) const = 0;
    // True when writing a file at the path would replace something: a file, hidden or not, or a
    // link, even one that leads nowhere. A folder gives false (nothing can be written over it).
    virtual bool SomethingAt(const std::string& path) const = 0;
    // When the file's content last changed, in nanoseconds since the epoch; none when unknown, which
    // a reader keeping what it read takes as "read it again every time".
    virtual std::optional<std::int64_t> ModifiedAt(const std::string&) const { return std::nullopt; }
    // The file's device and inode numbers (links followed); none when unknown or missing.
    virtual std::optional<FileIdentity> IdentityOf(const std::string&) const { return std::nullopt; }
    // The file's stamp (links followed) in one look; none when the host cannot tell or the file is
    // missing.
    virtual std::optional<FileStamp> StampOf(const std::string&) const { return std::nullopt; }
};

class LocalHostFiles : public HostFiles {
public:
    bool FileExists(const std::string& path) const override;
    Result<std::vector<HostEntry>> ScanFolder(const std::string& folder) const override;
    Result<std::uint64_t> FileLength(const std::string& path) const override;
    Result<Bytes> ReadFile(const std::string& path) const override;
    Result<std::unique_ptr<HostFileReader>> OpenForReading(const std::string& path) const override;
    // Goes through WriteFileInPieces, so replacing that one replaces both.
    Status WriteFile(const std::string& path, const Bytes& bytes) override;
    Status WriteFileInPieces(const std::string& path, const NextPiece& next) override;
    Status ReplaceFileDurably(const std::string& path, const Bytes& bytes) override;
    Status RemoveFile(const std::string& path) override;
    // The standard library knows no trash.
    bool HasTrash() const override { return false; }
    bool MoveToTrash(const std::string&) override { return false; }
    Result<std::vector<std::string>> ReadLines(const std::string& path) const override;
    // The old bytes and the line written into a TemporaryFile beside the file (through a link, beside
    // the file it leads to), with the file's permissions, and renamed over it. A file the user may not
    // write is refused, though its folder would let a new one replace it.
    Status AppendLine(const std::string& path, const std::string& line) override;
    Result<std::unique_ptr<RecordFile>> OpenRecords(const std::string& path) override;
    bool SameFile(const std::string& a, const std::string& b) const override;
    bool SomethingAt(const std::string& path) const override;
    std::optional<std::int64_t> ModifiedAt(const std::string& path) const override;
    std::optional<FileIdentity> IdentityOf(const std::string& path) const override;
    std::optional<FileStamp> StampOf(const std::string& path) const override;
};

// True when a file name is hidden on this host ("." first on POSIX).
bool IsHiddenName(const std::string& name);

}  // namespace morvane
