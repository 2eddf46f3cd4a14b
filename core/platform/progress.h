#pragma once
// How a long operation (a large blank image, a skewed copy, several files in turn) says how far it
// has got, and learns that the user wants it stopped. The window shows a progress dialog with a
// Cancel button; the plain Progress, for the command line and whoever needs none, shows nothing and
// never stops anything.
#include <cstdint>
#include <string>

namespace morvane {

class Progress {
public:
    virtual ~Progress() = default;
    // What is being worked on now: the name of the file written, copied or deleted.
    virtual void Working(const std::string& /*what*/) {}
    // `done` of `total` steps (bytes, records or files) are finished. False: the user has asked to
    // stop, and the operation stops before its next step, leaving no partial file behind.
    virtual bool Advance(std::int64_t /*done*/, std::int64_t /*total*/) { return true; }
};

}  // namespace morvane
