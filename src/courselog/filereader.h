#ifndef FILEREADER_H
#define FILEREADER_H

#include <QByteArray>
#include <QString>

class QFile;

// Reads a whole file into memory. A read that delivers less than the file fails, so that a
// document is never taken for the part of it that could be read.
class CFileReader
{
public:
    // The file is open for reading. On failure bytes is empty.
    bool ReadAll(QFile &file, QByteArray &bytes);

    // The file and the reason of the last failure; empty after a success.
    QString errorString() const;
    // A loader's report of a failed read: "File not read: " and the reader's text, line -1.
    void ReportTo(QString &message, int &line) const;

private:
    bool Fail(const QFile &file, const QString &reason, QByteArray &bytes);

    QString ErrorString;
};

#endif // FILEREADER_H
