/*
 * Picks the format a newly created image is remembered with. The catalogue type of the same image
 * size is used when its parameters equal the design's; otherwise the design's own type code is
 * used.
 */
#include "core/designer/created_layout.h"

#include <tuple>

#include "core/catalogue/catalogue_file.h"
#include "core/opening/chosen_format.h"
#include "core/opening/open_image.h"
#include "core/session.h"

namespace morvane {

namespace {

auto Values(const DiskParameters& p) {
    return std::make_tuple(p.SPT, p.BSH, p.BLM, p.EXM, p.DSM, p.DRM, p.dirBlocks, p.CKS, p.OFF);
}

}  // namespace

ChosenFormat CreatedLayout(const Catalogue& catalogue, const std::string& typeCode) {
    const Catalogue design = DesignCatalogue(typeCode);
    const int i = FindTypeBySize(catalogue, design.Type(1).imageSize);
    // Only a positive index is looked up. A type of equal size with any of the nine values
    // differing leaves the design chosen.
    if (i > 0 && Values(TypeParameters(catalogue, i)) == Values(TypeParameters(design, 1)))
        return {ChosenFormat::Kind::Type, catalogue.Type(i).description, catalogue.path};
    return {ChosenFormat::Kind::Design, typeCode, ""};
}

Status RememberCreatedImage(Session& state, const std::string& path, const std::string& typeCode) {
    if (state.catalogue.path.empty()) ReadCatalogue(state);  // the command line's create reads none before
    return RememberChoice(state, path, CreatedLayout(state.catalogue, typeCode));
}

}  // namespace morvane
