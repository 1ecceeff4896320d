#ifndef COURSELOGTESTHELPERS_H
#define COURSELOGTESTHELPERS_H

#include "chordkeys.h"
#include "courselogentry.h"
#include "jsonreader.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QTextCodec>
#include <QVariantMap>
#include <QtGlobal>

// Small helpers shared by the course-log tests and the fuzz targets.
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

// An entry of kind "words" with the text "logged".
inline CCourseLogEntry WordEntry()
{
    CCourseLogEntry entry;
    entry.Kind = "words";
    entry.Name = "w";
    entry.Text = "logged";
    entry.When = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    entry.Chords = {ChordOf({1})};
    entry.Times = {10, 20};
    return entry;
}

inline bool HoldsLoggedWord(const QString &path)
{
    return ReadBytes(path).contains("\"text\" : \"logged\"");
}

// Equal as the writer writes them: doubles to its six significant digits, texts and keys as
// their UTF-8 (a lone surrogate has none of its own).
inline bool SameValues(const QVariant &a, const QVariant &b)
{
    if (a.type() == QVariant::Map && b.type() == QVariant::Map) {
        QMap<QByteArray, QVariant> ma, mb;
        const QVariantMap va = a.toMap(), vb = b.toMap();
        for (auto it = va.cbegin(); it != va.cend(); ++it)
            ma.insert(it.key().toUtf8(), it.value());
        for (auto it = vb.cbegin(); it != vb.cend(); ++it)
            mb.insert(it.key().toUtf8(), it.value());
        if (ma.keys() != mb.keys())
            return false;
        for (auto it = ma.cbegin(); it != ma.cend(); ++it) {
            if (!SameValues(it.value(), mb.value(it.key())))
                return false;
        }
        return true;
    }
    if (a.type() == QVariant::List && b.type() == QVariant::List) {
        const QVariantList la = a.toList(), lb = b.toList();
        if (la.size() != lb.size())
            return false;
        for (int i = 0; i < la.size(); ++i) {
            if (!SameValues(la.at(i), lb.at(i)))
                return false;
        }
        return true;
    }
    if (a.type() == QVariant::Double || b.type() == QVariant::Double)
        return QByteArray::number(a.toDouble(), 'g', 6) == QByteArray::number(b.toDouble(), 'g', 6);
    if (a.type() == QVariant::String && b.type() == QVariant::String)
        return a.toString().toUtf8() == b.toString().toUtf8();
    return a.type() == b.type() && a == b;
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
