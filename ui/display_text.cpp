/*
 * Turns the core's byte strings into QString for the screen, and carries paths between Qt and the
 * host in the local 8-bit file encoding.
 */
#include "ui/display_text.h"

#include <QFile>

#include "core/text/cp437.h"
#include "core/text/host_text.h"

namespace morvane {

namespace {
QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

QString HostText(const std::string& text) { return FromUtf8(HostTextAsUtf8(text)); }

QString HostRowText(const HostRow& row) { return HostText(row.fileName) + HostText(row.afterName); }

QString ImageRowText(const ImageRow& row) {
    // A row whose fileIndex is below 1 names no file, so it has no CP/M name to decode apart.
    if (row.fileIndex < 1) return HostText(row.text);
    return FromUtf8(Cp437ToUtf8(row.columns.name)) + HostText(ColumnsAfterName(row.columns));
}

std::string HostPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString QtPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace morvane
