/*
 * Turns catalogue type i into its disk parameters, and a design's type code into a one-type
 * catalogue decoded from the entry line the code makes.
 */
#include "core/disk/type_parameters.h"

#include "core/catalogue/catalogue_file.h"

namespace morvane {

DiskParameters TypeParameters(const Catalogue& cat, int i) {
    const DiskType& type = cat.Type(i);
    return {type.SPT, type.BSH, type.BLM, type.EXM, type.DSM, type.DRM, type.dirBlocks, type.CKS, type.OFF};
}

Catalogue DesignCatalogue(const std::string& typeCode) {
    Catalogue design;
    design.types = {DecodeEntryLine(CatalogueEntryLine(typeCode, "design"))};
    return design;
}

}  // namespace morvane
