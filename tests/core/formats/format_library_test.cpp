#include "core/formats/format_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/formats/kept_definitions.h"
#include "support/fake_environment.h"
#include "support/temp_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::FakeEnvironment;
using testing::TempFolder;

// An 8" definition of `tracks` tracks, its diskdef line first; `extra` lines start on its 8th.
std::string Definition(const std::string& name, int tracks, const std::string& extra = "") {
    return "diskdef " + name + "\n  seclen 128\n  tracks " + std::to_string(tracks) +
           "\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n  boottrk 2\n" + extra + "end\n";
}

std::vector<std::string> Names(const DiskDefinitions& d) {
    std::vector<std::string> names;
    for (const DiskFormat& f : d.formats) names.push_back(f.name);
    return names;
}

const DiskFormat& Named(const DiskDefinitions& d, const std::string& name) {
    for (const DiskFormat& f : d.formats)
        if (f.name == name) return f;
    throw std::runtime_error("no format " + name);
}

// Real files; counts the reads of each, fails the reads of some, and can hide modification times.
class CountingFiles : public LocalHostFiles {
public:
    Result<Bytes> ReadFile(const std::string& path) const override {
        ++reads[path];
        if (unreadable.count(path)) return Status::Fail("Cannot open '" + path + "': Permission denied");
        return LocalHostFiles::ReadFile(path);
    }
    std::optional<std::int64_t> ModifiedAt(const std::string& path) const override {
        if (timesUnknown) return std::nullopt;
        return LocalHostFiles::ModifiedAt(path);
    }
    std::optional<FileStamp> StampOf(const std::string& path) const override {
        if (timesUnknown) return std::nullopt;
        std::optional<FileStamp> stamp = LocalHostFiles::StampOf(path);
        if (stamp && changedBefore.count(path)) stamp->changedAt -= changedBefore.at(path);
        return stamp;
    }
    mutable std::map<std::string, int> reads;
    std::set<std::string> unreadable;
    bool timesUnknown = false;
    // Nanoseconds to move a file's change time back by: the system sets it to now at every write.
    std::map<std::string, std::int64_t> changedBefore;
};

// The four places, each a folder of its own with the environment pointing at it.
struct FourPlaces {
    TempFolder root;
    FakeEnvironment env;
    std::string host, user, shipped, system;
    FourPlaces() {
        for (const char* folder : {"host", "config/morvane", "program", "etc"})
            fs::create_directories(root.Path(folder));
        env.variables["XDG_CONFIG_HOME"] = root.Path("config");
        env.programFolder = root.Path("program");
        env.systemDiskDefinitions = root.Path("etc/diskdefs");
        host = root.Path("host/diskdefs");
        user = root.Path("config/morvane/diskdefs");
        shipped = root.Path("program/diskdefs");
        system = env.systemDiskDefinitions;
    }
    std::vector<std::string> Files() const { return DiskDefinitionFiles(root.Path("host") + "/", env); }
    // Writes the file and gives it a modification time of its own, `second` seconds into 2020.
    void Write(const std::string& path, const std::string& text, int second) const {
        root.Write(fs::relative(path, root.Path("")).string(), text);
        using namespace std::chrono;
        fs::last_write_time(path, fs::file_time_type::clock::from_sys(sys_days{2020y / 1 / 1} + seconds(second)));
    }
};

TEST(DiskDefinitionFiles, HostUserShippedThenSystemAndEachPathOnce) {
    FakeEnvironment env;
    env.variables["XDG_CONFIG_HOME"] = "/home/u/.config";
    env.programFolder = "/opt/morvane/bin";
    env.dataFolder = "/opt/morvane/bin/../share/morvane";
    env.systemDiskDefinitions = "/etc/cpmtools/diskdefs";
    EXPECT_EQ(
        DiskDefinitionFiles("/disks/", env),
        (std::vector<std::string>{"/disks/diskdefs", "/home/u/.config/morvane/diskdefs", "/opt/morvane/bin/diskdefs",
                                  "/opt/morvane/share/morvane/diskdefs", "/etc/cpmtools/diskdefs"}));

    // Run from its build folder, beside its own images; no home, no data folder, no system file.
    FakeEnvironment bare;
    bare.programFolder = "/build";
    EXPECT_EQ(DiskDefinitionFiles("/build/", bare), (std::vector<std::string>{"/build/diskdefs"}));
}

TEST(FormatLibrary, EarlierPlaceWinsANameAndEveryPlaceAddsItsOwn) {
    FourPlaces places;
    places.Write(places.host, Definition("shared", 10) + Definition("host-own", 11), 1);
    places.Write(places.user, Definition("shared", 20) + Definition("user-own", 21), 1);
    places.Write(places.shipped, Definition("shared", 30) + Definition("common", 31) + Definition("shipped-own", 32),
                 1);
    places.Write(places.system, Definition("common", 40) + Definition("shared", 41) + Definition("system-own", 42), 1);
    FormatLibrary library;
    const DiskDefinitions& d = library.Load(places.Files(), CountingFiles());
    EXPECT_EQ(Names(d),
              (std::vector<std::string>{"shared", "host-own", "user-own", "common", "shipped-own", "system-own"}));
    EXPECT_EQ(Named(d, "shared").tracks, 10);
    EXPECT_EQ(Named(d, "shared").source, (FormatSource{places.host, 1}));
    EXPECT_EQ(Named(d, "common").tracks, 31);
    EXPECT_EQ(Named(d, "common").source, (FormatSource{places.shipped, 9}));
    EXPECT_EQ(Named(d, "system-own").source.file, places.system);
    EXPECT_TRUE(d.problems.empty());
}

// The order of the sides comes from the libdsk geometry a format names, and only for such a format.
TEST(FormatLibrary, AFormatNamingALibdskGeometryTakesTheOrderOfItsSides) {
    FourPlaces places;
    places.Write(places.host, Definition("named", 10, "  libdsk:format backwards\n") + Definition("plain", 11), 1);
    FormatLibrary library;
    const auto backwards = [](const DiskFormat& f) {
        return f.libdskFormat == "backwards" ? SidesLayout{SidesOrder::OutAndBack, 5}
                                             : SidesLayout{SidesOrder::OutOut, 1};
    };
    const DiskDefinitions& d = library.Load(places.Files(), CountingFiles(), std::nullopt, backwards);
    EXPECT_EQ(Named(d, "named").sidesLayout, (SidesLayout{SidesOrder::OutAndBack, 5}));
    EXPECT_EQ(Named(d, "plain").sidesLayout, SidesLayout{});
}

TEST(FormatLibrary, ReadsAFileAgainOnlyWhenItsTimeOrLengthChanged) {
    FourPlaces places;
    places.Write(places.host, Definition("a", 10), 1);
    places.Write(places.system, Definition("b", 20), 1);
    CountingFiles files;
    FormatLibrary library;
    library.Load(places.Files(), files);
    library.Load(places.Files(), files);
    EXPECT_EQ(files.reads, (std::map<std::string, int>{{places.host, 1}, {places.system, 1}}));

    // The same length, another time.
    places.Write(places.host, Definition("a", 12), 2);
    EXPECT_EQ(Named(library.Load(places.Files(), files), "a").tracks, 12);
    EXPECT_EQ(files.reads, (std::map<std::string, int>{{places.host, 2}, {places.system, 1}}));

    // Another length, the time put back as it was.
    places.Write(places.system, Definition("b", 9), 1);
    EXPECT_EQ(Named(library.Load(places.Files(), files), "b").tracks, 9);
    EXPECT_EQ(files.reads, (std::map<std::string, int>{{places.host, 2}, {places.system, 2}}));

    // A host that cannot tell the time: every load reads every file.
    files.timesUnknown = true;
    library.Load(places.Files(), files);
    library.Load(places.Files(), files);
    EXPECT_EQ(files.reads, (std::map<std::string, int>{{places.host, 4}, {places.system, 4}}));
}

TEST(FormatLibrary, AVanishedFileTakesItsFormatsAndAReturningOneBringsThemBack) {
    FourPlaces places;
    places.Write(places.host, Definition("shared", 10) + Definition("host-own", 11), 1);
    places.Write(places.user, Definition("shared", 20), 1);
    CountingFiles files;
    FormatLibrary library;
    library.Load(places.Files(), files);

    fs::remove(places.host);
    const DiskDefinitions& without = library.Load(places.Files(), files);
    EXPECT_EQ(Names(without), (std::vector<std::string>{"shared"}));
    EXPECT_EQ(Named(without, "shared").tracks, 20);

    // Back as it was, time and all: gone in between, so read again.
    places.Write(places.host, Definition("shared", 10) + Definition("host-own", 11), 1);
    const DiskDefinitions& with = library.Load(places.Files(), files);
    EXPECT_EQ(Names(with), (std::vector<std::string>{"shared", "host-own"}));
    EXPECT_EQ(Named(with, "shared").tracks, 10);
    EXPECT_EQ(files.reads[places.host], 2);
}

TEST(FormatLibrary, ProblemsNameTheirFileAndLineAndAnUnreadableFileIsOne) {
    FourPlaces places;
    places.Write(places.host, Definition("good", 10) + Definition("broken", 11, "  maxdir 64x\n"), 1);
    places.Write(places.user, Definition("mine", 20), 1);
    places.Write(places.system, Definition("system-own", 30), 1);
    CountingFiles files;
    files.unreadable = {places.user};
    FormatLibrary library;
    for (int load = 1; load <= 2; ++load) {
        const DiskDefinitions& d = library.Load(places.Files(), files);
        EXPECT_EQ(Names(d), (std::vector<std::string>{"good", "system-own"})) << load;
        ASSERT_EQ(d.problems.size(), 2u) << load;
        EXPECT_EQ(d.problems[0].file, places.host);
        EXPECT_EQ(d.problems[0].line, 16);  // the broken definition's 8th line
        EXPECT_EQ(d.problems[1],
                  (FormatProblem{places.user, 0, "Cannot open '" + places.user + "': Permission denied"}));
    }
    // Readable again, unchanged on disk: a failed read is never kept.
    files.unreadable.clear();
    EXPECT_EQ(Names(library.Load(places.Files(), files)), (std::vector<std::string>{"good", "mine", "system-own"}));
}

// Each run of the program is a library of its own; what one run read, the next takes from the cache
// folder while the file holds the same text, and reads the file again once it does not.
TEST(FormatLibrary, ARunTakesWhatAnEarlierRunKeptWhileTheFileHoldsTheSameText) {
    FourPlaces places;
    places.env.variables["XDG_CACHE_HOME"] = places.root.Path("cache");
    places.env.programStamp = "morvane 1";
    places.Write(places.system, Definition("b", 20) + Definition("broken", 21, "  maxdir 64x\n"), 1);
    const std::string kept = KeptDefinitionsPath(places.system, places.env);
    ASSERT_EQ(fs::path(kept).parent_path(), fs::path(places.root.Path("cache/morvane")));

    CountingFiles files;
    const auto run = [&] {
        FormatLibrary library;
        return library.Load(places.Files(), files, KeptReadings{places.env, files});
    };
    places.Write(places.host, Definition("h", 10), 1);
    const DiskDefinitions first = run();
    EXPECT_EQ(Names(first), (std::vector<std::string>{"h", "b"}));
    ASSERT_EQ(first.problems.size(), 1u);
    ASSERT_TRUE(fs::exists(kept));
    // The host folder's file changes with the folder: never kept.
    EXPECT_FALSE(fs::exists(KeptDefinitionsPath(places.host, places.env)));

    // The next run takes what is kept for that text: shown by keeping something else for it.
    const std::string text = Definition("b", 20) + Definition("broken", 21, "  maxdir 64x\n");
    DiskDefinitions other;
    other.formats.push_back(Named(first, "b"));
    other.formats[0].name = "kept";
    const Bytes otherBytes = EncodeKeptDefinitions(other, {places.system, text, "morvane 1", std::nullopt});
    places.root.Write(fs::relative(kept, places.root.Path("")).string(),
                      std::string(otherBytes.begin(), otherBytes.end()));
    EXPECT_EQ(Names(run()), (std::vector<std::string>{"h", "kept"}));

    // A damaged kept file is read past, and replaced.
    places.root.Write(fs::relative(kept, places.root.Path("")).string(), "not a kept reading");
    const DiskDefinitions again = run();
    EXPECT_EQ(again.formats, first.formats);
    EXPECT_EQ(again.problems, first.problems);
    EXPECT_EQ(run().formats, first.formats);

    // The same length and time, another text: read again.
    places.Write(places.system, Definition("b", 30) + Definition("broken", 21, "  maxdir 64x\n"), 1);
    EXPECT_EQ(Named(run(), "b").tracks, 30);
    // Another build of the program reads for itself.
    places.env.programStamp = "morvane 2";
    EXPECT_EQ(Named(run(), "b").tracks, 30);
    // No cache folder to keep in: every run reads, and nothing fails.
    places.env.variables.erase("XDG_CACHE_HOME");
    EXPECT_EQ(KeptDefinitionsPath(places.system, places.env), "");
    EXPECT_EQ(Named(run(), "b").tracks, 30);
}

// A file whose stamp shows no change since well before its reading was kept is not read at all; one
// that changed within the moment before is read until its reading is kept well after, and any change
// to its stamp makes it read again.
TEST(FormatLibrary, AFileSettledBeforeItsReadingWasKeptIsNotReadAgain) {
    FourPlaces places;
    places.env.variables["XDG_CACHE_HOME"] = places.root.Path("cache");
    places.env.programStamp = "morvane 1";
    places.Write(places.system, Definition("b", 20), 1);
    CountingFiles files;
    const auto run = [&] {
        FormatLibrary library;
        return library.Load(places.Files(), files, KeptReadings{places.env, files});
    };
    // Written just now, as the system sets its change time: read at every run.
    EXPECT_EQ(Named(run(), "b").tracks, 20);
    EXPECT_EQ(Named(run(), "b").tracks, 20);
    EXPECT_EQ(files.reads[places.system], 2);

    // Last changed a minute before: the next run keeps it again, and the runs after take that.
    files.changedBefore[places.system] = std::int64_t{60} * 1'000'000'000;
    EXPECT_EQ(Named(run(), "b").tracks, 20);
    EXPECT_EQ(files.reads[places.system], 3);
    EXPECT_EQ(Named(run(), "b").tracks, 20);
    EXPECT_EQ(Named(run(), "b").tracks, 20);
    EXPECT_EQ(files.reads[places.system], 3);

    // A new text changes the stamp (length, time): read again.
    places.Write(places.system, Definition("b", 30), 2);
    EXPECT_EQ(Named(run(), "b").tracks, 30);
    EXPECT_EQ(files.reads[places.system], 4);
}

}  // namespace
}  // namespace morvane
