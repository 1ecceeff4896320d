#ifndef FILEREADER_H
#define FILEREADER_H

#include <QByteArray>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Reads a whole regular file into memory. A read that delivers less than the file fails, so that
// a document is never taken for the part of it that could be read.
class CFileReader
{
public:
    // The largest file that a load takes in. Qt's JSON reader keeps 16 bytes for every value
    // and all values of one array in one block of at most 2 GiB: text of this size, even grown
    // by half in a conversion from UTF-16, stays well within that and within a QString.
    static constexpr qint64 MaxBytes = qint64(128) << 20;

    // Reads the regular file at path, its links followed, under a shared lock, so that a write
    // in place by this program is never read half done. On failure bytes is empty.
    bool ReadFile(const QString &path, QByteArray &bytes);
    // The last ReadFile found nothing at path.
    bool IsMissing() const;
    // What the last successful ReadFile read.
    QByteArray Bytes() const;

#ifdef Q_OS_UNIX
    // Reads all of a file open at its start, up to limit bytes.
    bool ReadOpen(int fd, const QString &path, qint64 limit, QByteArray &bytes);
    // Whether status is that of the file that the last ReadFile read, as it was then: the same
    // device, inode, size and modification time.
    bool IsUnchanged(const struct stat &status) const;
#endif

    // The file and the reason of the last failure; empty after a success.
    QString errorString() const;
    // A loader's report of a failed read: "File not read: " and the reader's text, line -1.
    void ReportTo(QString &message, int &line) const;

    // The reason given to a file whose text is too large to be held.
    static QString TooLarge();
    // A loader's report of a file that was read but is not the document it expects.
    static void ReportNot(const QString &what, const QString &path, QString &message, int &line);

private:
    bool Fail(const QString &path, const QString &reason, QByteArray &bytes);

    QString ErrorString;
    QByteArray Read;
    bool Missing = false;
#ifdef Q_OS_UNIX
    struct stat Status {};
#endif
};

#endif // FILEREADER_H
