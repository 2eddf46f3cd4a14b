#pragma once
// Per-row data of the main window's two file lists. The shown text is for the eye only: the raw
// bytes the program works with (names to export, delete or open) stay beside it in the row.
#include <Qt>

namespace morvane {

inline constexpr int kRawTextRole = Qt::UserRole;       // QByteArray: the row's text as the core made it
inline constexpr int kItemDataRole = Qt::UserRole + 1;  // int: imageList's item data, the file's index (-1: none)
inline constexpr int kFileNameRole = Qt::UserRole + 2;  // QByteArray: hostList' host file name

}  // namespace morvane
