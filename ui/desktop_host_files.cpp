#include "ui/desktop_host_files.h"

#include <QFile>

#include "ui/display_text.h"

namespace morvane {

// Qt reaches the trash of Windows, macOS and the freedesktop desktops; elsewhere there is none.
bool DesktopHostFiles::HasTrash() const {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS) || (defined(Q_OS_UNIX) && !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS))
    return true;
#else
    return false;
#endif
}

bool DesktopHostFiles::MoveToTrash(const std::string& path) { return QFile::moveToTrash(QtPath(path)); }

}  // namespace morvane
