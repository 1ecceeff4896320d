#ifndef COURSELOGTESTHELPERS_H
#define COURSELOGTESTHELPERS_H

#include "chordkeys.h"
#include "jsonreader.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTextCodec>
#include <QVariantMap>
#include <QtGlobal>

// Small helpers shared by the course-log tests.
namespace CourseLogTest {

inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A null byte array when the file cannot be read.
inline QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The text in that encoding after the given byte-order mark; the codec adds no mark of its own.
inline QByteArray Encoded(const char *codec, const QByteArray &mark, const QString &text)
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return mark
           + QTextCodec::codecForName(codec)->fromUnicode(text.constData(), text.size(), &state);
}

// A chord with the given keys (1 to 80) set.
inline CChordKeys ChordOf(const QList<int> &keys, bool final = false)
{
    CChordKeys chord;
    for (int key : keys)
        chord.Keys[(key - 1) / 8] |= 1 << ((key - 1) % 8);
    chord.Final = final;
    return chord;
}

// The object of a JSON text that the test relies on being valid.
inline QVariantMap Parsed(const QByteArray &json)
{
    CJsonReader reader;
    bool ok = false;
    const QVariantMap map = reader.parse(json, &ok).toMap();
    if (!ok)
        qFatal("test document does not parse: %s", json.constData());
    return map;
}

} // namespace CourseLogTest

#endif // COURSELOGTESTHELPERS_H
