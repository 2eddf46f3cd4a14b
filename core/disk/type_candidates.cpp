/*
 * Ranks the catalogue types an image could be: ReadAsType scores one type's directory at every
 * skew and keeps the best, and RankTypeCandidates tries each type whose size lies within a track
 * of the image's length, keeps those that can address a directory, and sorts them with
 * RanksBefore.
 */
#include "core/disk/type_candidates.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "core/catalogue/catalogue_file.h"
#include "core/disk/type_parameters.h"

namespace morvane {

namespace {


}  // namespace

TypeCandidate ReadAsType(const Catalogue& catalogue, RecordFile& image, int type) {
    const DiskParameters p = TypeParameters(catalogue, type);  // a bad AL0/AL1 digit is told when that type is opened
    // The difference is positive when the image is longer than the type; where no skew can be
    // scored the candidate keeps skew 0 and an empty reading.
    TypeCandidate candidate{type, image.Length() - catalogue.Type(type).imageSize, 0, {}};
    const std::vector<DirectoryScore> everySkew = ScoreEverySkew(image, p);
    if (everySkew.empty()) return candidate;
    candidate.skew = BestSkew(everySkew, p.SPT);
    candidate.reading = everySkew[static_cast<std::size_t>(candidate.skew)];
    return candidate;
}

bool RanksBefore(const TypeCandidate& a, const TypeCandidate& b) {
    if (const auto order = CompareReadings(a.reading, b.reading); order != 0) return order > 0;
    // Negating the absolute difference puts the smaller one first: +128 against -256 gives -128 >
    // -256. Then the higher type number, the later catalogue line, wins.
    const auto rest = [](const TypeCandidate& c) { return std::make_tuple(-std::llabs(c.lengthDifference), c.type); };
    return rest(a) > rest(b);
}

std::vector<TypeCandidate> RankTypeCandidates(const Catalogue& catalogue, RecordFile& image) {
    const std::int64_t length = image.Length();
    std::vector<TypeCandidate> candidates;
    for (int i = 1; i <= catalogue.Count(); ++i) {
        const std::int64_t size = catalogue.Type(i).imageSize;
        const std::int64_t trackBytes = std::int64_t{catalogue.Type(i).SPT} * kRecordBytes;
        // With SPT 26 a track is 3328 bytes, so an image up to 3328 bytes longer or shorter than
        // the type's size still qualifies; a size of 0 or less never does.
        if (size <= 0 || std::llabs(length - size) > std::max<std::int64_t>(trackBytes, 0)) continue;
        TypeCandidate candidate = ReadAsType(catalogue, image, i);
        if (candidate.reading.addressable) candidates.push_back(candidate);
    }
    std::stable_sort(candidates.begin(), candidates.end(), RanksBefore);
    return candidates;
}

}  // namespace morvane
