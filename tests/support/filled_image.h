#pragma once
// Images filled the way a user fills them (text files imported one by one), and their copies stored
// at another skew, for the tests that tell a right skew or type from a wrong one.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/tools/skewed_copy.h"
#include "core/transfer/import.h"
#include "support/transfer_bench.h"

namespace morvane::testing {

// FILE01.TXT .. FILEnn.TXT, file i holding i x 700 bytes of text.
inline std::vector<std::string> FilledNames(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "FILE%02d.TXT", i);
        names.push_back(name);
    }
    return names;
}

// Empty when an import fails.
inline Bytes FilledImage(const DiskGeometry& g, int count) {
    Bench bench(g);
    std::size_t size = 0;
    for (const std::string& name : FilledNames(count)) {
        size += 700;
        std::string text;
        while (text.size() < size) text += "file " + name + " line of text\r\n";
        bench.folder.Write(name, text.substr(0, size));
        if (!ImportHostFile(bench.state, bench.folder.Path(name), 0).done()) return {};
    }
    return bench.Image().bytes();
}

// The image as "Save Skewed" writes it from the plain order into the order of `skew`; empty when the
// copy fails.
inline Bytes StoredAtSkew(const Bytes& plain, int spt, int skew) {
    SkewTable identity{}, target{};
    BuildSkewTable(identity, spt, 0);
    BuildSkewTable(target, spt, skew);
    MemoryRecordFile image(plain);
    TempFolder folder;
    if (!WriteSkewedCopy(image, spt, identity, target, folder.Path("COPY")).ok()) return {};
    const auto bytes = folder.Read("COPY");
    return {bytes.begin(), bytes.end()};
}

// An 8" image of the default type written at skew 6 holding one file, FAKE.TXT, in block 2: read at skew
// 0 its third record falls in the directory and, beginning " of the read", reads as a CP/M 3 label,
// while its second record lies where skew 0 gives no file. Its one entry stands in the first record,
// so the directory reads alike at skews 0 and 6; the data area rules 0 out and leaves 6 standing.
inline Bytes DataReadAsLabelAtSkew0() {
    OpenDisk disk;
    MemoryRecordFile& image = LoadBlankImage(disk, kDefaultType);
    (void)WriteDirEntry(disk, 0, entry("FAKE", "TXT", 0, 0, 3, {2}));
    const std::string text = "A text file, and the lines of the read";
    for (std::int64_t r = 0; r < 3; ++r) {
        Record record;
        record.fill(0xE5);
        const std::string part = r < 2 ? text + " " + text + " " + text + " " + text : " of the read, the file goes on";
        const std::size_t length = r < 2 ? std::size_t{kRecordBytes} : std::size_t{32};  // a record, or an entry
        std::copy_n(part.begin(), std::min(part.size(), length), record.begin());
        (void)image.WriteRecord(RecordOfSector(disk, 2 * disk.blockRecords + r), record);
    }
    return StoredAtSkew(image.bytes(), 26, 6);
}

}  // namespace morvane::testing
