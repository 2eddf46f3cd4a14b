// A diskdefs file as any text: every problem points at a line of the text, and every format read is
// one that can be addressed: its numbers in range, its sector order a permutation, its last block
// inside its image. Reading depends on the text alone, and merging a file with itself changes nothing.
// A reading kept between runs comes back whole; the input taken as a kept file (after a true header)
// gives no reading or only formats that pass the same checks.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/formats/diskdefs.h"
#include "core/formats/kept_definitions.h"
#include "fuzz_support.h"

using namespace morvane;
using namespace morvane::fuzz;

namespace {

// The value n & (n - 1) clears the lowest set bit, so it is zero only when one bit is set. For
// example, 512 & 511 is 0, while 384 & 383 is 256.
bool PowerOfTwoWithin(std::int64_t n, std::int64_t low, std::int64_t high) {
    return n >= low && n <= high && (n & (n - 1)) == 0;
}

// The format's own numbers are checked first, then the DPB derived from them, then its sector
// order, and finally where its first and last data sectors land in the image. Any failure aborts
// through Require.
void CheckFormat(const DiskFormat& f) {
    Require(PowerOfTwoWithin(f.sectorBytes, kSmallestSectorBytes, kLargestSectorBytes), "seclen in range");
    Require(PowerOfTwoWithin(f.blockBytes, kSmallestBlockBytes, kLargestBlockBytes), "blocksize in range");
    Require(f.sectorsPerTrack >= 1 && RecordsPerTrack(f) >= 1 && RecordsPerTrack(f) <= kMostRecordsPerTrack,
            "sectrk in range");
    Require(f.tracks >= 1 && f.directoryEntries >= 1 && f.bootTracks >= 0, "tracks, maxdir, boottrk in range");
    Require(!f.bootSectors || *f.bootSectors >= 0, "bootsec in range");
    Require(f.offsetBytes >= 0 && f.offsetBytes % f.sectorBytes == 0, "offset a whole number of sectors");
    Require(f.skew.step >= 0, "skew in range");

    const std::int64_t blocks = BlockCount(f);
    const int dirBlocks = DirectoryBlockCount(f);
    Require(dirBlocks >= 1 && dirBlocks <= kMostDirectoryBlocks, "directory blocks fit AL0/AL1");
    // Each directory entry takes 32 bytes. For example, two 1024-byte blocks hold 64 entries.
    Require(std::int64_t{dirBlocks} * f.blockBytes >= std::int64_t{f.directoryEntries} * 32,
            "the directory blocks hold maxdir entries");
    // Requiring blocks > dirBlocks leaves at least one data block after the directory.
    Require(blocks > dirBlocks && blocks <= kMostBlocks, "blocks beyond the directory, within DSM");

    const DiskParameterBlock dpb = DeriveDiskParameters(f);
    Require(dpb.SPT == RecordsPerTrack(f), "SPT is the records per track");
    // BSH gives the block size as 128 << BSH, and BLM is that block's record count minus one. For
    // example, BSH 4 gives BLM 15 and 2048-byte blocks.
    Require(dpb.BSH >= 3 && dpb.BSH <= 7 && dpb.BLM + 1 == (1 << dpb.BSH) && (128 << dpb.BSH) == f.blockBytes,
            "BSH and BLM give the block size");
    // The test (EXM + 1) & EXM == 0 holds only for 0, 1, 3, 7 and 15 within this range.
    Require(dpb.EXM >= 0 && dpb.EXM <= 15 && ((dpb.EXM + 1) & dpb.EXM) == 0, "EXM is a mask");
    Require(dpb.DSM == blocks - 1 && dpb.DRM == f.directoryEntries - 1, "DSM and DRM");
    int leadingOnes = 0;
    // Set bits are counted down from bit 15, stopping at the first zero. For example, AL 0xC000
    // counts 2.
    for (int bit = 15; bit >= 0 && (dpb.AL >> bit) & 1; --bit) ++leadingOnes;
    // Shifting out the leading ones must leave zero in 16 bits. For example, 0xC100 has 2 leading
    // ones but leaves 0x0400, so it fails.
    Require(leadingOnes == dirBlocks && static_cast<std::uint16_t>(dpb.AL << leadingOnes) == 0,
            "AL0/AL1 set one leading bit per directory block");
    Require(dpb.CKS >= 0 && dpb.CKS <= 0xFFFF, "CKS in range");
    // OFF is optional. When present, OFF tracks of sectorsPerTrack sectors must cover exactly the
    // boot area's sectors.
    Require(!dpb.OFF || std::int64_t{*dpb.OFF} * f.sectorsPerTrack == BootAreaSectors(f), "OFF is the boot area");

    const std::vector<int> order = PhysicalSectorOrder(f);
    Require(static_cast<int>(order.size()) == f.sectorsPerTrack, "one place for each sector of a track");
    // A list of sectorsPerTrack values, each in range and none seen twice, is a permutation of the
    // track's sectors.
    std::vector<bool> seen(order.size(), false);
    for (const int s : order) {
        Require(s >= 0 && s < f.sectorsPerTrack && !seen[static_cast<std::size_t>(s)], "each sector once");
        seen[static_cast<std::size_t>(s)] = true;
    }
    // This is the index of the sector holding the image's last data byte. For example, 243 blocks
    // of 1024 bytes in 128-byte sectors give (248832 - 1) / 128 = 1943.
    const std::int64_t lastSector = (blocks * f.blockBytes - 1) / f.sectorBytes;
    for (const std::int64_t sector : {std::int64_t{0}, lastSector}) {
        const std::int64_t at = DataSectorOffset(f, order, sector);
        Require(at >= f.offsetBytes && at + f.sectorBytes <= ImageBytes(f), "every block lies inside the image");
    }
}

}  // namespace

// The input is the whole diskdefs text. Lines are counted as newlines plus one, so a problem on a
// final line without a newline is still in range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lineCount = 1;
    for (const char c : text) lineCount += c == '\n';

    const DiskDefinitions read = ReadDiskDefinitions(text, "diskdefs");
    for (const FormatProblem& p : read.problems)
        Require(p.file == "diskdefs" && p.line >= 1 && p.line <= lineCount && !p.text.empty(),
                "a problem names a line of the text");
    std::set<std::string> names;
    for (const DiskFormat& f : read.formats) {
        Require(names.insert(f.name).second, "a name is defined once");
        Require(!f.name.empty() && f.name.find_first_of(" \t#;") == std::string::npos, "a name is one word");
        Require(f.source.file == "diskdefs" && f.source.line >= 1 && f.source.line <= lineCount,
                "a format's source is a line of the text");
        CheckFormat(f);
    }

    // A second read of the same text must match the first, so no state carried between reads may
    // change the result.
    const DiskDefinitions again = ReadDiskDefinitions(text, "diskdefs");
    Require(again.formats == read.formats && again.problems == read.problems, "reading depends on the text alone");
    // Merging the reading with itself must leave the formats unchanged and report each problem
    // twice, once per copy.
    const DiskDefinitions merged = MergeDiskDefinitions({&read, &read});
    Require(merged.formats == read.formats && merged.problems.size() == 2 * read.problems.size(),
            "a file merged with itself keeps its formats");

    // Encoding a reading and decoding it against the same source description must return the same
    // formats and problems.
    const DefinitionsRead from{"diskdefs", text, "fuzz", std::nullopt};
    const std::optional<DiskDefinitions> back = DecodeKeptDefinitions(EncodeKeptDefinitions(read, from), from);
    Require(back && back->formats == read.formats && back->problems == read.problems, "a kept reading comes back whole");

    // The encoding of an empty reading serves as a valid header. Its trailing 16 bytes are dropped
    // and the raw input appended, so decoding starts on fuzzed bytes.
    const DefinitionsRead empty{"diskdefs", "", "fuzz", std::nullopt};
    Bytes kept = EncodeKeptDefinitions({}, empty);
    kept.resize(kept.size() - 16);  // the two counts of an empty reading
    kept.insert(kept.end(), data, data + size);
    // Decoding may refuse the bytes. When it accepts them, each format must be one the reader
    // would use and must pass every CheckFormat test.
    if (const std::optional<DiskDefinitions> decoded = DecodeKeptDefinitions(kept, empty))
        for (const DiskFormat& f : decoded->formats) {
            Require(IsUsableFormat(f), "a kept format is one the reader would use");
            CheckFormat(f);
        }
    return 0;
}
