/*
 * Reads a listed CP/M file's data from the open image. MissingSectorMessage walks the file's
 * allocation blocks record by record and reports the first record on a sector the image lacks, and
 * ReadImageFile runs that check before draining PiecesOfFile. PiecesOfFile returns a closure over
 * shared Reading state, and each call takes the next run of adjacent blocks. The pieces are spans
 * over one reused buffer, so a span is valid only until the next call, and the last piece is cut
 * to the file's exact length.
 */
#include "core/transfer/file_bytes.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/disk/addressing.h"
#include "core/disk/directory_entry.h"

namespace morvane {

namespace {
// Image bytes read at a time: whole blocks, at least one.
constexpr std::int64_t kPieceBytes = std::int64_t{256} << 10;
}  // namespace

std::optional<std::string> MissingSectorMessage(const OpenDisk& disk, const ListedFile& file) {
    std::int64_t records = std::max<std::int64_t>(file.records, 0);
    for (const std::int32_t block : AllocationBlocks(disk.DSM, file.alloc.data(), file.alloc.size())) {
        // Empty slots (0) and pointers past DSM are not checked here; PiecesOfFile turns blocks
        // past DSM into filler.
        if (block < 1 || block > disk.DSM) continue;
        // records counts down across all blocks, so checking stops at the file's last record
        // rather than the end of its last block.
        for (std::int64_t r = 0; r < disk.blockRecords && records > 0; ++r, --records)
            if (auto missing =
                    disk.imageFile->MissingSectorOf(RecordOfSector(disk, std::int64_t{block} * disk.blockRecords + r)))
                return "File '" + file.name + "' cannot be copied: its data lies on " + *missing +
                       ", which the disk image lacks";
    }
    return std::nullopt;
}

NextPiece PiecesOfFile(OpenDisk& disk, const ListedFile& file) {
    struct Reading {
        std::vector<std::int32_t> blocks;
        std::size_t next = 0;
        std::int64_t remaining = 0;  // records
        std::int64_t bytesLeft = 0;  // the file ends where its last record's byte count says
        Bytes piece;
    };
    auto reading = std::make_shared<Reading>();
    reading->blocks = AllocationBlocks(disk.DSM, file.alloc.data(), file.alloc.size());
    reading->remaining = std::max<std::int64_t>(file.records, 0);
    reading->bytesLeft = file.ExactLength();
    const std::int64_t blockRecords = disk.blockRecords;
    // For example, 2048-byte blocks give 262144 / 2048 = 128 blocks per run; a block larger than
    // kPieceBytes still gives 1.
    const std::int64_t piecesBlocks = std::max<std::int64_t>(1, kPieceBytes / (blockRecords * kRecordBytes));
    return [&disk, reading, blockRecords, piecesBlocks]() -> std::span<const std::uint8_t> {
        Reading& r = *reading;
        const auto& blocks = r.blocks;
        while (r.next < blocks.size() && blocks[r.next] < 1) ++r.next;  // 0 marks an empty slot
        // The empty span ends the file; pointers left once the records run out are ignored.
        if (r.remaining < 1 || r.next >= blocks.size()) return {};
        const std::int32_t first = blocks[r.next];
        std::int64_t count = 1;
        ++r.next;
        if (first > disk.DSM) {
            // A block past the end of the disk holds nothing: its records keep their place as filler,
            // so the records after them stay where the file has them.
            const std::int64_t records = std::min(r.remaining, blockRecords);
            r.piece.assign(static_cast<std::size_t>(records * kRecordBytes), kFreeEntry);
            r.remaining -= records;
            const auto bytes =
                static_cast<std::size_t>(std::clamp<std::int64_t>(r.bytesLeft, 0, records * kRecordBytes));
            r.bytesLeft -= static_cast<std::int64_t>(bytes);
            return std::span<const std::uint8_t>(r.piece.data(), bytes);
        }
        // A run grows only while the next pointer is the next block number, records are still
        // needed and the cap is not reached. Pointers 5, 6, 7, 9 are read as 5..7, then 9.
        while (r.next < blocks.size() && count < piecesBlocks && count * blockRecords < r.remaining &&
               blocks[r.next] == first + count && blocks[r.next] <= disk.DSM) {
            ++count;
            ++r.next;
        }
        const std::int64_t records = std::min(r.remaining, count * blockRecords);
        // This refills r.piece, so the span returned by the previous call is overwritten.
        ReadSectorsInto(disk, std::int64_t{first} * blockRecords, records, r.piece);
        r.remaining -= records;
        // With 300 bytes left and a larger run, the span holds 300 bytes and bytesLeft becomes 0.
        // The next piece is then empty and ends the file, even if records remain.
        const auto bytes = static_cast<std::size_t>(std::clamp<std::int64_t>(r.bytesLeft, 0, records * kRecordBytes));
        r.bytesLeft -= static_cast<std::int64_t>(bytes);
        return std::span<const std::uint8_t>(r.piece.data(), bytes);
    };
}

Result<Bytes> ReadImageFile(OpenDisk& disk, const ListedFile& file) {
    // This check comes first, so a file on a lacking sector fails instead of reading partly.
    if (auto missing = MissingSectorMessage(disk, file)) return Status::Fail(*missing);
    Bytes bytes;
    const NextPiece next = PiecesOfFile(disk, file);
    for (std::span<const std::uint8_t> piece = next(); !piece.empty(); piece = next())
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

}  // namespace morvane
