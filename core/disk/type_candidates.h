#pragma once
// The catalogue types an image could be, ranked by how well each reads its directory.
#include <cstdint>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/disk/directory_plausibility.h"
#include "core/platform/record_file.h"

namespace morvane {

struct TypeCandidate {
    int type = 0;                       // catalogue entry number, as the "types" listing counts them
    std::int64_t lengthDifference = 0;  // the image's length less the type's image size, in bytes
    int skew = 0;                       // the skew the directory reads best at (BestSkew)
    DirectoryScore reading;             // the directory read as this type at that skew
};

// Types whose image size is the image's length, or within one track's bytes of it (SPT x 128 of that
// type, longer or shorter), best reading first; equal readings put the smaller length difference
// first, then the later catalogue line (the one opening takes). Types that cannot address a directory
// are left out; AL0/AL1 digits are decoded without telling anyone.
std::vector<TypeCandidate> RankTypeCandidates(const Catalogue& catalogue, RecordFile& image);

// The reading of one type at every skew, condensed as a candidate (lengthDifference against the image).
TypeCandidate ReadAsType(const Catalogue& catalogue, RecordFile& image, int type);

// Candidates of one type and one length difference are ranked by this: a reads better than b.
bool RanksBefore(const TypeCandidate& a, const TypeCandidate& b);

}  // namespace morvane
