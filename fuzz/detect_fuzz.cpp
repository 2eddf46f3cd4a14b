// Any image bytes with any disk type, read the way the image harness reads its input: the directory
// scored at every skew, as every candidate type, and the window's hint found. None of it may write to
// the image. Its seeds are the image harness's (corpus/detect links to corpus/image).
#include <cstddef>
#include <cstdint>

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
    AppState& state = fuzz.state;
    fuzz.prompt.answers = in.Byte();
    const auto image = OpenFuzzedImage(fuzz, type, in.Rest());
    const Bytes before = image->bytes();
    if (!state.disk.IsOpen()) return 0;
    (void)ScoreEverySkew(*state.disk.imageFile, OpenDiskParameters(state.disk));
    (void)RankTypeCandidates(state.catalogue, *state.disk.imageFile);
    (void)FindDirectoryHint(state);
    Require(image->bytes() == before, "scoring leaves the image as it was");
    return 0;
}
