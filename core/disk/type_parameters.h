#pragma once
// A catalogue type's Disk Parameter Block values, and a design's type code as a catalogue of its own.
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/disk/addressing.h"

namespace morvane {

// Catalogue type i's Disk Parameter Block values. Its problems are the caller's to tell.
DiskParameters TypeParameters(const Catalogue& catalogue, int i);

// A catalogue holding the type code alone, as entry 1.
Catalogue DesignCatalogue(const std::string& typeCode);

}  // namespace morvane
