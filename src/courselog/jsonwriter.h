#ifndef JSONWRITER_H
#define JSONWRITER_H

#include <QByteArray>
#include <QString>
#include <QVariant>

class CFileReader;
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
    // on any failure. Only a regular file is written; a FIFO, a socket, a device or a folder at
    // path is refused and left alone. The bytes go to a temporary file that replaces the old
    // one only once all of them are written and flushed, and that takes the old file's owner,
    // group and mode. A file with more than one link, ACL entries or other extended
    // attributes, one whose owner, group or mode cannot be kept, one whose name leaves no room
    // for a temporary name, and one in a folder where no temporary file can be made are written
    // in place instead, under an exclusive lock; that is not atomic against a crash mid-write.
    bool SaveBytes(const QString &path, const QByteArray &bytes);
    // Serialises first, so that nothing is written when the value cannot be; then SaveBytes.
    bool SaveFile(const QVariant &value, const QString &path);
    // SaveBytes for a loader that rewrites the file it read: the file is written only while it
    // is still the one that the reader read (the same file, size and modification time and,
    // written in place, the same bytes); true, and the file left alone, when it is not.
    bool RewriteBytes(const QString &path, const QByteArray &bytes, const CFileReader &read);

    // The file and the system's reason of the last failure; empty after a success.
    QString errorString() const;
    // A loader's report of a failed write: "File not written: " and the writer's text, line -1.
    void ReportTo(QString &message, int &line) const;

private:
    bool Save(const QString &path, const QByteArray &bytes, const CFileReader *read);
    bool OpenForWriting(QIODevice *device);
    bool FitsSizeLimit(const QString &path, qint64 size);
#ifdef Q_OS_UNIX
    bool WriteInPlace(const QString &path, const QByteArray &bytes, const CFileReader *read);
#endif
    bool WriteAll(QIODevice *device, const QByteArray &bytes);
    bool Fail(const char *diagnostic, const QIODevice *device);
    bool Fail(const char *diagnostic, const QString &fileName, const QString &reason);

    static bool SerializeInto(QByteArray &text, const QVariant &value, bool inList);
    static bool SerializeList(QByteArray &text, const QVariantList &list, int level);
    static bool SerializeMap(QByteArray &text, const QVariantMap &map, int level, bool inList);
    static QByteArray Quoted(const QString &text);
    static QByteArray Decimal(double value);

    QString ErrorString;

    // Nesting depth of the serialisation under way: only one may run at a time.
    static int Depth;
};

#endif // JSONWRITER_H
