#ifndef JSONWRITER_H
#define JSONWRITER_H

#include <QByteArray>
#include <QString>
#include <QVariant>

class QIODevice;

// Writes Qt variants as the JSON text of the program's documents: every map and list opens on
// a new line, lines end in CR LF and nesting shows as two blanks per level.
class CJsonWriter
{
public:
    // Opens the device write-only when it is not open; sets *ok to false on any failure and
    // leaves it alone on success. Writes nothing when the value cannot be serialised; the
    // bytes that do not all reach the device, or a file's system, count as a failure.
    void Write(const QVariant &value, QIODevice *device, bool *ok = nullptr);
    // The JSON bytes of one value, or a null byte array when it or anything inside it cannot
    // be written. inList is true for the elements of a list.
    static QByteArray Serialize(const QVariant &value, bool inList);

    // Every file of the component is written here: false, and the old file left byte for byte,
    // on any failure. The bytes go to a temporary file that replaces the old one only once all
    // of them are written and flushed, and that takes the old file's owner and group. A file
    // with more than one link, one whose owner or group cannot be kept, and one in a folder
    // where no temporary file can be made are written in place instead; that is not atomic
    // against a crash mid-write.
    bool SaveBytes(const QString &path, const QByteArray &bytes);
    // Serialises first, so that nothing is written when the value cannot be; then SaveBytes.
    bool SaveFile(const QVariant &value, const QString &path);

    // The file and the system's reason of the last failure; empty after a success.
    QString errorString() const;
    // A loader's report of a failed write: "File not written: " and the writer's text, line -1.
    void ReportTo(QString &message, int &line) const;

private:
    bool OpenForWriting(QIODevice *device);
    bool FitsSizeLimit(const QString &path, qint64 size);
#ifdef Q_OS_UNIX
    bool WriteInPlace(const QString &path, const QByteArray &bytes);
#endif
    bool WriteAll(QIODevice *device, const QByteArray &bytes);
    bool Fail(const char *diagnostic, const QIODevice *device);
    bool Fail(const char *diagnostic, const QString &fileName, const QString &reason);

    static QByteArray SerializeList(const QVariantList &list, int level);
    static QByteArray SerializeMap(const QVariantMap &map, int level, bool inList);
    static QByteArray Quoted(const QString &text);
    static QByteArray Decimal(double value);

    QString ErrorString;

    // Nesting depth of the serialisation under way: only one may run at a time.
    static int Depth;
};

#endif // JSONWRITER_H
