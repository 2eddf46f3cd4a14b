// Any image bytes with any disk type, read the way the image harness reads its input: the directory
// scored at every skew (each as its own table reads it), as every candidate type, and the window's
// hint found. None of it may write to the image. Its seeds are the image harness's (corpus/detect
// links to corpus/image).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/disk/directory_hint.h"
#include "core/disk/directory_plausibility.h"
#include "core/disk/type_candidates.h"
#include "fuzz_support.h"

using namespace morvane;
using namespace morvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const DiskTypeInput type = DiskTypeInput::Read(in);
    (void)in.Byte();  // the image harness's hex boxes
    FuzzState fuzz;
    Session& state = fuzz.state;
    fuzz.prompt.answers = in.Byte();
    const auto image = OpenFuzzedImage(fuzz, type, in.Rest());
    const Bytes before = image->bytes();
    if (!state.disk.IsOpen()) return 0;
    const DiskParameters p = OpenDiskParameters(state.disk);
    const std::vector<DirectoryScore> every = ScoreEverySkew(*state.disk.imageFile, p);
    // Every skew is scored from one read of the tracks; each must read as its own table does.
    for (std::size_t skew = 0; skew < every.size(); ++skew) {
        const RecordMapping mapping = MappingAtSkew(p.SPT, p.OFF, static_cast<std::int32_t>(skew));
        Require(every[skew] == ScoreDirectory(*state.disk.imageFile, p, mapping),
                "every skew scores as its table reads");
    }
    (void)RankTypeCandidates(state.catalogue, *state.disk.imageFile);
    (void)FindDirectoryHint(state.disk, state.catalogue);
    Require(image->bytes() == before, "scoring leaves the image as it was");
    return 0;
}
