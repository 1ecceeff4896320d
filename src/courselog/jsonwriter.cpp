#include "jsonwriter.h"

#include <QDir>
#include <QFileDevice>
#include <QIODevice>
#include <QSaveFile>
#include <QtDebug>

#include <cmath>

int CJsonWriter::Depth = 0;

namespace {

// Counts one level of nesting for as long as one value is being serialised.
class DepthGuard
{
public:
    explicit DepthGuard(int &depth) : Depth(depth) { ++Depth; }
    ~DepthGuard() { --Depth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    int &Depth;
};

QByteArray LineBreak(int level)
{
    return "\r\n" + QByteArray(2 * level, ' ');
}

const QString NoJsonForm = QStringLiteral("Value has no JSON form");

QString FileNameOf(const QIODevice *device)
{
    const auto *file = qobject_cast<const QFileDevice *>(device);
    return file ? file->fileName() : QString();
}

} // namespace

void CJsonWriter::Write(const QVariant &value, QIODevice *device, bool *ok)
{
    ErrorString.clear();
    bool done = false;
    if (OpenForWriting(device)) {
        const QByteArray bytes = Serialize(value, false);
        done = bytes.isNull() ? Fail(nullptr, FileNameOf(device), NoJsonForm)
                              : WriteAll(device, bytes);
    }
    if (!done && ok)
        *ok = false;
}

bool CJsonWriter::SaveBytes(const QString &path, const QByteArray &bytes)
{
    ErrorString.clear();
    // QSaveFile opens even without a file name and fails only on commit.
    if (path.isEmpty())
        return Fail("Error opening device", path, QStringLiteral("No file name specified"));
    QSaveFile file(path);
    // Where no temporary file can be made (a read-only folder), the file is written in place.
    file.setDirectWriteFallback(true);
    if (!OpenForWriting(&file))
        return false;
    if (!WriteAll(&file, bytes)) {
        // The temporary file goes with the QSaveFile.
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return Fail("Error writing device", &file);
    return true;
}

bool CJsonWriter::SaveFile(const QVariant &value, const QString &path)
{
    const QByteArray bytes = Serialize(value, false);
    return bytes.isNull() ? Fail(nullptr, path, NoJsonForm) : SaveBytes(path, bytes);
}

QString CJsonWriter::errorString() const
{
    return ErrorString;
}

void CJsonWriter::ReportTo(QString &message, int &line) const
{
    message = QStringLiteral("File not written: ") + ErrorString;
    line = -1;
}

bool CJsonWriter::OpenForWriting(QIODevice *device)
{
    if (!device->isOpen() && !device->open(QIODevice::WriteOnly))
        return Fail("Error opening device", device);
    if (!device->isWritable()) {
        Fail("Device is not writable", FileNameOf(device), QStringLiteral("Not open for writing"));
        device->close();
        return false;
    }
    return true;
}

// A file keeps writes of up to 16 KB in its buffer and reports them all written, and a write or
// flush that gets only part through names no reason. So go on until everything is through or a
// call gets nothing through: that one reports the system's reason.
bool CJsonWriter::WriteAll(QIODevice *device, const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 count = device->write(bytes.constData() + done, bytes.size() - done);
        if (count <= 0)
            return Fail("Error writing device", device);
        done += count;
    }
    auto *file = qobject_cast<QFileDevice *>(device);
    for (qint64 pending = file ? file->bytesToWrite() : 0; file && !file->flush();) {
        const qint64 left = file->bytesToWrite();
        if (left == 0 || left >= pending)
            return Fail("Error writing device", device);
        pending = left;
    }
    return true;
}

bool CJsonWriter::Fail(const char *diagnostic, const QIODevice *device)
{
    return Fail(diagnostic, FileNameOf(device), device->errorString());
}

// Keeps the file's name and the reason, and prints them after the diagnostic when there is one.
bool CJsonWriter::Fail(const char *diagnostic, const QString &fileName, const QString &reason)
{
    ErrorString = reason;
    if (!fileName.isEmpty())
        ErrorString.prepend(QDir::toNativeSeparators(fileName) + QStringLiteral(": "));
    if (diagnostic)
        qCritical("%s: %s", diagnostic, qUtf8Printable(ErrorString));
    return false;
}

QByteArray CJsonWriter::Serialize(const QVariant &value, bool inList)
{
    const DepthGuard guard(Depth);
    const int level = Depth - 1;

    if (!value.isValid())
        return "null";
    switch (value.type()) {
    case QVariant::List:
        return SerializeList(value.toList(), level);
    case QVariant::Map:
        return SerializeMap(value.toMap(), level, inList);
    case QVariant::String:
    case QVariant::ByteArray:
        return Quoted(value.toString());
    case QVariant::Double:
        return Decimal(value.toDouble());
    case QVariant::Bool:
        return value.toBool() ? "true" : "false";
    case QVariant::ULongLong:
        return QByteArray::number(value.toULongLong());
    default:
        break;
    }
    QVariant converted = value;
    if (converted.convert(QMetaType::LongLong))
        return QByteArray::number(converted.toLongLong());
    converted = value;
    if (converted.convert(QMetaType::QString))
        return Quoted(converted.toString());
    return QByteArray();
}

QByteArray CJsonWriter::SerializeList(const QVariantList &list, int level)
{
    QByteArrayList elements;
    for (const QVariant &element : list) {
        const QByteArray text = Serialize(element, true);
        if (text.isNull())
            return QByteArray();
        elements += text;
    }
    // The tail places what follows the list so that the " }" of an enclosing map that is a
    // list element lines up under its "{".
    QByteArray tail = LineBreak(level) + "]" + LineBreak(0) + ' ';
    if (level >= 3)
        tail += QByteArray(2 * (level - 2), ' ');
    return LineBreak(level) + "[ " + elements.join(", ") + tail;
}

QByteArray CJsonWriter::SerializeMap(const QVariantMap &map, int level, bool inList)
{
    QByteArrayList pairs;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QByteArray text = Serialize(it.value(), false);
        if (text.isNull())
            return QByteArray();
        pairs += Quoted(it.key()) + " : " + text;
    }
    const QByteArray close = inList ? QByteArray(" }") : LineBreak(level) + "}";
    return LineBreak(level) + "{ " + pairs.join(", ") + close;
}

QByteArray CJsonWriter::Quoted(const QString &text)
{
    // Backslashes first, so that the ones added below are not doubled again.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\b'), QLatin1String("\\b"))
        .replace(QLatin1Char('\f'), QLatin1String("\\f"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return (QLatin1Char('"') + escaped + QLatin1Char('"')).toUtf8();
}

QByteArray CJsonWriter::Decimal(double value)
{
    // JSON has no form for infinity or NaN; null at least keeps the document readable.
    if (!std::isfinite(value))
        return "null";
    QByteArray text = QByteArray::number(value, 'g', 6);
    if (!text.contains('.') && !text.contains('e'))
        text += ".0";
    return text;
}
