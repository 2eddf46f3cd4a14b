#pragma once
// What an image holds of a sector's data, as a container records it.

namespace morvane {

// A deleted-data mark is no damage: the sector is data, as a controller reads it. A data error (a CRC
// error) keeps bytes that may be wrong; a sector with no data, no address mark, or missing from its
// track holds none.
enum class SectorData { Sound, Deleted, DataError, Missing };

// Whether the sector's bytes are taken as they are: sound or deleted data.
inline bool ReadsAsData(SectorData data) { return data == SectorData::Sound || data == SectorData::Deleted; }

}  // namespace morvane
