// Micro-benchmarks of the core paths, on images held in memory: a regression shows in one command
// (bench/run runs them after the side-by-side timings).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/disk/addressing.h"
#include "core/disk/directory_entry.h"
#include "core/disk/listing.h"
#include "core/platform/host_files.h"
#include "core/session.h"
#include "core/transfer/export.h"
#include "core/transfer/import.h"

namespace {

using namespace morvane;

// Answers every question Yes and every input with an empty string, so a benchmark never stops to
// wait for an answer.
class SilentPrompt : public Prompt {
public:
    void Message(const std::string&, const std::string&) override {}
    bool Question(const std::string&, const std::string&, QuestionKind) override { return true; }
    std::string Input(const std::string&, const std::string&) override { return {}; }
};

// An environment with no variables, no installed data folder and a program folder that does not
// exist, so nothing from the machine's environment reaches the session.
class NoEnvironment : public Environment {
public:
    std::string Variable(const std::string&) const override { return {}; }
    std::string ProgramFolder() const override { return "/nonexistent"; }
    std::string InstalledDataFolder() const override { return {}; }
};

// One host file held in memory: what an import reads and an export writes; every other host file
// operation goes to an empty folder.
class MemoryHostFile : public LocalHostFiles {
public:
    Bytes bytes;
    // The reported length is always that of the held bytes, whatever path is asked for.
    Result<std::uint64_t> FileLength(const std::string&) const override { return bytes.size(); }
    Result<std::unique_ptr<HostFileReader>> OpenForReading(const std::string&) const override {
        struct Reader : HostFileReader {
            const Bytes* from;
            std::size_t at = 0;
            Result<std::size_t> Read(std::uint8_t* to, std::size_t count) override {
                // Copies at most what is left past `at`, so once every byte has been read each
                // further call returns 0.
                const std::size_t n = std::min(count, from->size() - at);
                std::copy_n(from->begin() + static_cast<std::ptrdiff_t>(at), n, to);
                at += n;
                return n;
            }
        };
        auto reader = std::make_unique<Reader>();
        // The reader points into `bytes` and does not copy them, so it must not outlive this
        // object, and it sees any later assign.
        reader->from = &bytes;
        return std::unique_ptr<HostFileReader>(std::move(reader));
    }
    bool FileExists(const std::string&) const override { return false; }
    // An export's pieces replace the held bytes, and the first empty piece ends the file.
    Status WriteFileInPieces(const std::string&, const NextPiece& next) override {
        bytes.clear();
        for (auto piece = next(); !piece.empty(); piece = next()) bytes.insert(bytes.end(), piece.begin(), piece.end());
        return Status::Ok();
    }
};

// The catalogue's 8 MB hard disk: 4 KB blocks, 1,024 entries, six reserved tracks of 32 sectors.
constexpr DiskParameters kHardDisk8{32, 5, 31, 1, 2041, 1023, 8, 0, 6};
// 8 << 20 is 8,388,608 bytes, the whole image's length.
constexpr std::int64_t kHardDisk8Bytes = 8 << 20;

struct Fixture {
    SilentPrompt prompt;
    NoEnvironment env;
    MemoryHostFile files;
    // Declared after the prompt, environment and files it is built over, because members are
    // constructed in declaration order.
    Session state{prompt, env, files};

    // The skew is passed to LoadDiskParameters; the benchmarks use 0 and 6.
    explicit Fixture(std::int16_t skew = 0) {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "morvane-bench";
        std::filesystem::create_directories(folder);
        state.hostFolder = folder.string() + "/";
        state.disk.imageName = "BENCH.IMG";
        state.disk.imagePath = state.hostFolder + "BENCH.IMG";
        // A fresh image filled with 0xE5, the same fill that ImportOneMegabyte's blank image uses.
        state.disk.imageFile = std::make_unique<MemoryRecordFile>(Bytes(kHardDisk8Bytes, 0xE5));
        LoadDiskParameters(state.disk, kHardDisk8, skew);
    }
    // Every entry used: 1,024 one-block files.
    void FillDirectory() {
        // DRM is the last entry's number, so the loop runs DRM + 1 times: 1,024 times with DRM
        // 1023.
        for (std::int32_t de = 0; de <= state.disk.DRM; ++de) {
            DirEntry e{};
            e[0] = 0;
            std::string name = "F";  // appended: GCC 12 -O3 warns (-Wrestrict) on "F" + string
            // Adding 10000 keeps the leading zeros: entry 7 gives 10007, then 0007, so the name
            // bytes are F0007   TXT, which is 8 + 3 bytes.
            name += std::to_string(10000 + de).substr(1);
            name += "   TXT";
            std::copy(name.begin(), name.end(), e.begin() + 1);
            // Each file is one record long, in block 8 + de, stored low byte first; 1,024 entries
            // of 32 bytes fill 32 KB, which is eight 4 KB blocks, so file blocks start at 8.
            e[15] = 1;
            e[16] = static_cast<std::uint8_t>((8 + de) & 0xFF);
            e[17] = static_cast<std::uint8_t>((8 + de) >> 8);
            (void)WriteDirEntry(state.disk, de, e);
        }
    }
};

void Translation(benchmark::State& s) {
    Fixture f(static_cast<std::int16_t>(s.range(0)));
    // Counts every record the blocks cover: DSM + 1 blocks of blockRecords records each.
    const std::int64_t sectors = std::int64_t{f.state.disk.DSM + 1} * f.state.disk.blockRecords;
    for (auto _ : s) {
        std::int64_t sum = 0;
        for (std::int64_t sn = 0; sn < sectors; ++sn) sum += RecordOfSector(f.state.disk, sn);
        // The sum is passed to DoNotOptimize so the compiler keeps the translation loop.
        benchmark::DoNotOptimize(sum);
    }
    s.SetItemsProcessed(s.iterations() * sectors);
}
// Each benchmark that reads range(0) runs once with skew 0 and once with skew 6.
BENCHMARK(Translation)->Arg(0)->Arg(6);

void ListFullDirectory(benchmark::State& s) {
    Fixture f;
    f.FillDirectory();
    for (auto _ : s) ListDirectory(f.state.disk, f.state.files);
    s.SetItemsProcessed(s.iterations() * 1024);
}
BENCHMARK(ListFullDirectory);

void ImportOneMegabyte(benchmark::State& s) {
    Fixture f(static_cast<std::int16_t>(s.range(0)));
    f.files.bytes.assign(1 << 20, 0x42);
    const Bytes blank(kHardDisk8Bytes, 0xE5);
    for (auto _ : s) {
        // The blank image is replaced outside the timing, so every timed import starts from the
        // same empty disk.
        s.PauseTiming();
        f.state.disk.imageFile = std::make_unique<MemoryRecordFile>(blank);
        s.ResumeTiming();
        // When done() is false, the benchmark stops with an error instead of timing a refusal.
        if (!ImportHostFile(f.state, f.state.hostFolder + "ONE.BIN", 0).done()) s.SkipWithError("import failed");
    }
    s.SetBytesProcessed(s.iterations() * (1 << 20));
}
BENCHMARK(ImportOneMegabyte)->Arg(0)->Arg(6);

void ExportOneMegabyte(benchmark::State& s) {
    Fixture f(static_cast<std::int16_t>(s.range(0)));
    f.files.bytes.assign(1 << 20, 0x42);
    // The file is imported once, untimed; the loop then times only writing file 1 back, and each
    // write replaces the memory file's bytes.
    if (!ImportHostFile(f.state, f.state.hostFolder + "ONE.BIN", 0).done()) s.SkipWithError("import failed");
    for (auto _ : s)
        if (!ExportFile(f.state, *f.state.disk.FileNumbered(1), f.state.hostFolder).done())
            s.SkipWithError("export failed");
    s.SetBytesProcessed(s.iterations() * (1 << 20));
}
BENCHMARK(ExportOneMegabyte)->Arg(0)->Arg(6);

}  // namespace

BENCHMARK_MAIN();
