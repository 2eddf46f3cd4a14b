// The catalogue file as any text: every entry line read, every field decoded, looked up by size, and
// listed as the designer lists saved types.
#include <cstddef>
#include <cstdint>

#include "core/catalogue/catalogue_file.h"
#include "core/host/host_list.h"
#include "fuzz_support.h"

using namespace morvane;
using namespace morvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzState fuzz;
    AppState& state = fuzz.state;
    fuzz.files.files[std::string(kFolder) + kCatalogName] = Bytes(data, data + size);
    fuzz.files.files[std::string(kFolder) + "A.IMG"] = Bytes(256256, 0xE5);
    ReadCatalogue(state);
    const Catalogue& catalogue = state.catalogue;
    for (int i = -1; i <= catalogue.Count() + 1; ++i) {
        const std::int64_t length = TypeImageSize(catalogue, i);
        const std::int32_t fields[] = {
            TypeSPT(catalogue, i), TypeBSH(catalogue, i), TypeBLM(catalogue, i),
            TypeEXM(catalogue, i), TypeDSM(catalogue, i), TypeDRM(catalogue, i),
            TypeCKS(catalogue, i), TypeOFF(catalogue, i), TypeDirBlocks(catalogue, i, fuzz.prompt)};
        Require(fields[4] >= 0 && fields[4] <= 0xFFFF && fields[5] >= 0 && fields[5] <= 0xFFFF,
                "DSM and DRM decode as unsigned 16-bit values");
        Require(fields[8] >= 0 && fields[8] <= 16, "AL0/AL1 count at most 16 directory blocks");
        const int found = FindTypeBySize(catalogue, length);
        Require(i < 1 || i > catalogue.Count() || TypeImageSize(catalogue, found) == length,
                "a type is found by its own image size");
        (void)FindFirstTypeBySize(catalogue, length);
        (void)TypeDescription(catalogue, i);
    }
    (void)RefreshHostRows(state);
    return 0;
}
