#pragma once
// The host files of the window: the local ones, with the desktop's trash.
#include "core/platform/host_files.h"

namespace morvane {

class DesktopHostFiles : public LocalHostFiles {
public:
    bool HasTrash() const override;
    bool MoveToTrash(const std::string& path) override;
};

}  // namespace morvane
