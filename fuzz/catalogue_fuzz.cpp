// The catalogue file as any text: every entry line read, every field decoded, looked up by size, and
// listed as the designer lists saved types.
#include <cstddef>
#include <cstdint>

#include "core/catalogue/catalogue_file.h"
#include "core/host/host_list.h"
#include "core/session.h"
#include "fuzz_support.h"

using namespace morvane;
using namespace morvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzState fuzz;
    Session& state = fuzz.state;
    // The fuzz input becomes the catalogue file's text in the fake host folder that ReadCatalogue
    // reads.
    fuzz.files.files[std::string(kFolder) + kCatalogName] = Bytes(data, data + size);
    // A second file in the same folder, so the host listing at the end has an image row.
    fuzz.files.files[std::string(kFolder) + "A.IMG"] = Bytes(256256, 0xE5);
    ReadCatalogue(state);
    const Catalogue& catalogue = state.catalogue;
    // The range runs one index past each end of the catalogue, so Type is also called with
    // out-of-range indices.
    for (int i = -1; i <= catalogue.Count() + 1; ++i) {
        const DiskType& type = catalogue.Type(i);
        const std::int64_t length = type.imageSize;
        const std::int32_t fields[] = {type.SPT, type.BSH, type.BLM, type.EXM,      type.DSM,
                                       type.DRM, type.CKS, type.OFF, type.dirBlocks};
        // fields[4] and fields[5] are DSM and DRM; fields[8] is the directory block count.
        Require(fields[4] >= 0 && fields[4] <= 0xFFFF && fields[5] >= 0 && fields[5] <= 0xFFFF,
                "DSM and DRM decode as unsigned 16-bit values");
        Require(fields[8] >= 0 && fields[8] <= 16, "AL0/AL1 count at most 16 directory blocks");
        const int found = FindTypeBySize(catalogue, length);
        // The lookup by size is checked only for indices 1 to Count. For each of these, the type
        // found must have the same image size, though it may be an earlier type of that size.
        Require(i < 1 || i > catalogue.Count() || catalogue.Type(found).imageSize == length,
                "a type is found by its own image size");
        (void)FindFirstTypeBySize(catalogue, length);
        Require(type.directoryProblems.size() <= 4, "each of the four AL0/AL1 digits is one problem at most");
    }
    (void)HostFolderRows(state, false);
    return 0;
}
