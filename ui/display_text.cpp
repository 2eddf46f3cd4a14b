#include "ui/display_text.h"

#include <QFile>

#include "core/text/cp437.h"
#include "core/text/host_text.h"

namespace morvane {

namespace {
QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

QString HostText(const std::string& text) { return FromUtf8(HostTextAsUtf8(text)); }

QString HostRowText(const HostRow& row) {
    const std::string& name = row.fileName;
    if (row.text.compare(0, name.size(), name) != 0) return HostText(row.text);
    return HostText(name) + HostText(row.text.substr(name.size()));
}

QString ImageRowText(const OpenDisk& disk, const ImageRow& row) {
    if (const ListedFile* file = disk.FileNumbered(row.fileIndex)) {
        const std::string& name = file->name;
        if (row.text.compare(0, name.size(), name) == 0)
            return FromUtf8(Cp437ToUtf8(name)) + HostText(row.text.substr(name.size()));
    }
    return HostText(row.text);
}

std::string HostPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString QtPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace morvane
