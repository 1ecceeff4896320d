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
    // leaves it alone on success. Writes nothing when the value cannot be serialised.
    static void Write(const QVariant &value, QIODevice *device, bool *ok = nullptr);
    // The JSON bytes of one value, or a null byte array when it or anything inside it cannot
    // be written. inList is true for the elements of a list.
    static QByteArray Serialize(const QVariant &value, bool inList);

    // Replaces the file atomically: false, and the old file left whole, on any failure.
    static bool SaveBytes(const QString &path, const QByteArray &bytes);
    // Serialises first, so that nothing is written when the value cannot be; then SaveBytes.
    static bool SaveFile(const QVariant &value, const QString &path);

private:
    static QByteArray SerializeList(const QVariantList &list, int level);
    static QByteArray SerializeMap(const QVariantMap &map, int level, bool inList);
    static QByteArray Quoted(const QString &text);
    static QByteArray Decimal(double value);

    // Nesting depth of the serialisation under way: only one may run at a time.
    static int Depth;
};

#endif // JSONWRITER_H
