#include "filereader.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace {

// What one QByteArray holds, less room for its header.
constexpr qint64 MaxBytes = std::numeric_limits<int>::max() - 64;

} // namespace

bool CFileReader::ReadAll(QFile &file, QByteArray &bytes)
{
    ErrorString.clear();
    bytes.clear();
    const qint64 size = file.size();
    if (size > MaxBytes)
        return Fail(file, QStringLiteral("File too large to load"), bytes);
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Fail(file, file.errorString(), bytes);
    if (bytes.size() < size) {
        return Fail(file, QStringLiteral("Only %1 of its %2 bytes could be read")
                              .arg(bytes.size()).arg(size), bytes);
    }
    return true;
}

QString CFileReader::errorString() const
{
    return ErrorString;
}

void CFileReader::ReportTo(QString &message, int &line) const
{
    message = QStringLiteral("File not read: ") + ErrorString;
    line = -1;
}

bool CFileReader::Fail(const QFile &file, const QString &reason, QByteArray &bytes)
{
    ErrorString = QDir::toNativeSeparators(file.fileName()) + QStringLiteral(": ") + reason;
    bytes.clear();
    return false;
}
