// A host file of any name and content imported into any image with any disk type and any import
// settings: the image keeps its length, no other file changes, no block gets a second owner, and a
// directory that read as a CP/M directory before an import still reads as one after it, at the skew
// it was written at. (Another skew may come to read better: the new data lies where it reads entries.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>

#include "core/disk/listing.h"
#include "core/disk/addressing.h"
#include "core/disk/directory_entry.h"
#include "core/disk/directory_hint.h"
#include "core/platform/host_path.h"
#include "core/text/strings.h"
#include "core/transfer/import.h"
#include "fuzz_support.h"

using namespace morvane;
using namespace morvane::fuzz;

namespace {

// Blocks claimed by more than one listed file, or twice by one.
std::set<std::int32_t> BlocksClaimedTwice(Session& state) {
    OpenDisk& disk = state.disk;
    std::set<std::int32_t> seen, twice;
    for (const ListedFile& file : ListDirectory(disk, state.files).files)
        for (std::int32_t b : AllocationBlocks(disk.DSM, file.alloc.data(), file.alloc.size()))
            if (b >= 1 && b <= disk.DSM && !seen.insert(b).second) twice.insert(b);
    return twice;
}

bool ReadsPlausibly(OpenDisk& disk) { return !ReadsImplausibly(ReadCurrentDirectory(disk).reading); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const DiskTypeInput type = DiskTypeInput::Read(in);
    FuzzState fuzz;
    Session& state = fuzz.state;
    const std::uint16_t attributes = in.U16();
    fuzz.prompt.answers = in.Byte();
    const std::string hostName = in.Text(16);
    const std::uint32_t hostLength = in.U24();
    fuzz.files.files[kFolder + hostName] = in.Take(hostLength);
    const auto image = OpenFuzzedImage(fuzz, type, in.Rest());
    if (!state.disk.IsOpen()) return 0;

    const std::int64_t length = image->Length();
    const auto twiceBefore = BlocksClaimedTwice(state);
    auto contents = ListedContents(state);
    const bool plausibleBefore = ReadsPlausibly(state.disk);
    const Outcome outcome = ImportHostFile(state, kFolder + hostName, attributes);
    Require(image->Length() == length, "an import never changes the image's length");
    if (!state.disk.IsOpen()) return 0;

    // The file of the imported name in its user area may change; no other file may.
    auto after = ListedContents(state);
    const int user = UserOfAttributes(attributes);
    // The name is the host file's own, without the folders its path names.
    const std::string upper = UpperCase(HostFileName(kFolder + hostName));
    const std::string listed = upper.find('.') == std::string::npos ? upper + "." : upper;
    for (auto* c : {&contents, &after})
        for (auto it = c->begin(); it != c->end();)
            it = it->first.first == user && EqualsIgnoreCase(it->first.second, listed) ? c->erase(it) : std::next(it);
    for (const auto& [file, bytes] : contents)
        if (after.count(file) == 0 || after[file] != bytes) {
            std::fprintf(stderr, "changed: user %d, name of %zu bytes:", file.first, file.second.size());
            for (unsigned char c : file.second) std::fprintf(stderr, " %02X", c);
            std::fprintf(stderr, "\n");
        }
    Require(contents == after, "an import leaves every other file as it was");
    if (outcome.done())
        for (std::int32_t b : BlocksClaimedTwice(state))
            Require(twiceBefore.count(b) != 0, "an import claims only free blocks");
    if (outcome.done() && plausibleBefore)
        Require(ReadsPlausibly(state.disk), "a directory that read as CP/M's still does after an import");
    return 0;
}
