#include "jsonreader.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int SkipBlanks(const QByteArray &data, int from)
{
    while (from < data.size() && IsBlank(data.at(from)))
        ++from;
    return from;
}

// Index of the first token, past a UTF-8 byte-order mark and white space.
int FirstToken(const QByteArray &data)
{
    return SkipBlanks(data, data.startsWith("\xEF\xBB\xBF") ? 3 : 0);
}

// Index just past the scalar that starts at from, which Qt has already read successfully.
int ScalarEnd(const QByteArray &data, int from)
{
    int i = from;
    if (data.at(i) == '"') {
        for (++i; data.at(i) != '"'; ++i) {
            if (data.at(i) == '\\')
                ++i;
        }
        return i + 1;
    }
    while (i < data.size() && !IsBlank(data.at(i)) && data.at(i) != ',')
        ++i;
    return i;
}

// Qt's reader takes a U+FEFF at the start of a string for a byte-order mark and drops it; the
// escaped form keeps it. Escapes every U+FEFF inside a string; the text's lines stay the same.
QByteArray EscapeMarksInStrings(const QByteArray &data)
{
    static const QByteArray mark("\xEF\xBB\xBF");
    if (data.indexOf(mark, 1) < 0)
        return data;
    QByteArray text;
    text.reserve(data.size() + 16);
    bool inString = false;
    for (int i = 0; i < data.size(); ++i) {
        const char c = data.at(i);
        if (inString && c == '\xEF' && data.mid(i, 3) == mark) {
            text += "\\ufeff";
            i += 2;
            continue;
        }
        text += c;
        if (inString && c == '\\' && i + 1 < data.size())
            text += data.at(++i);
        else if (c == '"')
            inString = !inString;
    }
    return text;
}

int LineAt(const QByteArray &data, int offset)
{
    return 1 + data.left(qBound(0, offset, data.size())).count('\n');
}

// Like QJsonValue::toVariant, but null becomes an invalid QVariant, which can be written back.
QVariant ToVariant(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), ToVariant(it.value()));
        return map;
    }
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &element : value.toArray())
            list += ToVariant(element);
        return list;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    default:
        return value.toVariant();
    }
}

} // namespace

QVariant CJsonReader::parse(const QByteArray &data, bool *ok)
{
    ErrorString.clear();
    ErrorLine = 0;
    const int start = FirstToken(data);
    Blank = start == data.size();
    if (Blank) {
        if (ok)
            *ok = true;
        return QVariant();
    }

    // Qt reads only an object or an array at the top: read a scalar as the one element of a
    // list, and count the lines before it.
    const bool scalar = data.at(start) != '{' && data.at(start) != '[';
    const QByteArray text = EscapeMarksInStrings(scalar ? '[' + data.mid(start) + ']' : data);
    const int linesBefore = scalar ? LineAt(data, start) - 1 : 0;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return Fail(error.errorString(), linesBefore + LineAt(text, error.offset), ok);

    QJsonValue value;
    if (!scalar) {
        value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    } else if (document.array().size() == 1) {
        value = document.array().at(0);
    } else {
        // "1, 2": a second value after the scalar.
        error.error = QJsonParseError::GarbageAtEnd;
        return Fail(error.errorString(), LineAt(data, SkipBlanks(data, ScalarEnd(data, start))), ok);
    }
    if (ok)
        *ok = true;
    return ToVariant(value);
}

QVariant CJsonReader::parse(QIODevice *device, bool *ok)
{
    const bool opened = !device->isOpen();
    if (opened && !device->open(QIODevice::ReadOnly))
        return Fail(device->errorString(), 0, ok);
    const QByteArray data = device->readAll();
    if (opened)
        device->close();
    return parse(data, ok);
}

QString CJsonReader::errorString() const
{
    return ErrorString;
}

int CJsonReader::errorLine() const
{
    return ErrorLine;
}

bool CJsonReader::wasBlank() const
{
    return Blank;
}

QVariant CJsonReader::Fail(const QString &message, int line, bool *ok)
{
    ErrorString = message;
    ErrorLine = line;
    Blank = false;
    if (ok)
        *ok = false;
    return QVariant();
}

void CJsonReader::ReportTo(bool ok, QString &message, int &line) const
{
    if (ok) {
        message.clear();
        line = -1;
    } else {
        message = QStringLiteral("QJson: ") + ErrorString;
        line = ErrorLine;
    }
}
