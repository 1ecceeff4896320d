#ifndef JSONREADER_H
#define JSONREADER_H

#include <QByteArray>
#include <QString>
#include <QVariant>

class QIODevice;

// Reads JSON text into Qt variants: objects become QVariantMap, arrays QVariantList, null an
// invalid QVariant. Empty input or white space only reads successfully as no value, and a
// top-level scalar reads as that value. A U+FEFF in a string or key is text and is kept.
class CJsonReader
{
public:
    // *ok is set to the outcome. On failure the result holds no value.
    QVariant parse(const QByteArray &data, bool *ok = nullptr);
    // Reads all of the device, opening it read-only when it is not open.
    QVariant parse(QIODevice *device, bool *ok = nullptr);

    // Message and line (counted from 1) of the last failure; empty and 0 after a success.
    QString errorString() const;
    int errorLine() const;
    // The last parse met nothing but white space.
    bool wasBlank() const;

    // A loader's report of the last parse: no message and line -1 on success, else "QJson: " and
    // the reader's message with its line.
    void ReportTo(bool ok, QString &message, int &line) const;

private:
    QVariant Fail(const QString &message, int line, bool *ok);

    QString ErrorString;
    int ErrorLine = 0;
    bool Blank = false;
};

#endif // JSONREADER_H
