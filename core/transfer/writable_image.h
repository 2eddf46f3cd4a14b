#pragma once
#include "core/session.h"

namespace morvane {

// True when the open image can be changed. An image the host would only open for reading is
// refused here, with a message, before anything is asked or written; an image whose file has
// vanished is closed with a row saying so (FollowImageFile). A viewing skew whose table sends two
// sectors to one record is refused too: writes through it would land on other sectors.
bool ImageIsWritable(Session& session);

}  // namespace morvane
