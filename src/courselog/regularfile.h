#ifndef REGULARFILE_H
#define REGULARFILE_H

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <QString>

#include <sys/stat.h>

// An open regular file under an advisory lock, closed with the object. Anything else at the
// path (a FIFO, a socket, a device, a folder) is refused before it is opened, so that opening
// it can neither block nor act on a device, and once more after, in case it was swapped in
// between.
class CRegularFile
{
public:
    CRegularFile() = default;
    ~CRegularFile();
    CRegularFile(const CRegularFile &) = delete;
    CRegularFile &operator=(const CRegularFile &) = delete;

    // Opens the file at path, its links followed, with the given open(2) flags, and locks it
    // shared or exclusive. A file that another process put in place of the locked one while
    // this waited for the lock is opened again, so the lock is always on the file at path.
    bool Open(const QString &path, int flags, bool exclusive);
    void Close();

    int Handle() const { return Fd; }
    // The status after the lock was taken.
    const struct stat &Status() const { return State; }
    // Nothing is at path, or a folder on the way is missing.
    bool IsMissing() const { return Missing; }
    // The system's reason for the last failure.
    QString errorString() const { return ErrorString; }

    // The reason given to a path that is not a regular file.
    static QString NotRegular();
    // The status of the file at path, its links followed; false with errno set.
    static bool StatusOf(const QString &path, struct stat &status);
    // The same file: device and inode.
    static bool SameFile(const struct stat &a, const struct stat &b);

private:
    bool OpenOnce(const QByteArray &name, int flags, bool exclusive, bool &replaced);
    bool Fail(int error);
    bool CloseAndFail(int error);

    int Fd = -1;
    struct stat State {};
    bool Missing = false;
    QString ErrorString;
};

#endif // Q_OS_UNIX

#endif // REGULARFILE_H
