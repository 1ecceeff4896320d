#include "regularfile.h"

#ifdef Q_OS_UNIX

#include <QFile>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// How often a file replaced while this waited for its lock is opened again.
constexpr int Attempts = 16;

} // namespace

CRegularFile::~CRegularFile()
{
    Close();
}

bool CRegularFile::Open(const QString &path, int flags, bool exclusive)
{
    Close();
    Missing = false;
    ErrorString.clear();
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        bool replaced = false;
        if (OpenOnce(name, flags, exclusive, replaced))
            return true;
        if (!replaced)
            return false;
    }
    return Fail(EAGAIN);
}

bool CRegularFile::OpenOnce(const QByteArray &name, int flags, bool exclusive, bool &replaced)
{
    struct stat before {};
    if (::stat(name.constData(), &before) != 0)
        return Fail(errno);
    if (!S_ISREG(before.st_mode))
        return Fail(0);
    // O_NONBLOCK: a FIFO swapped in after the check must not hang the open.
    Fd = ::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0)
        return Fail(errno);
    if (::fstat(Fd, &State) != 0)
        return CloseAndFail(errno);
    if (!S_ISREG(State.st_mode))
        return CloseAndFail(0);
    ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) & ~O_NONBLOCK);

    int locked;
    do {
        locked = ::flock(Fd, exclusive ? LOCK_EX : LOCK_SH);
    } while (locked != 0 && errno == EINTR);
    // Where the file system has no locks, the file is used without.
    if (locked != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL)
        return CloseAndFail(errno);

    struct stat now {};
    if (::fstat(Fd, &State) != 0)
        return CloseAndFail(errno);
    replaced = ::stat(name.constData(), &now) != 0 || !SameFile(now, State);
    if (replaced)
        Close();
    return !replaced;
}

bool CRegularFile::CloseAndFail(int error)
{
    Close();
    return Fail(error);
}

void CRegularFile::Close()
{
    if (Fd >= 0)
        ::close(Fd); // also releases the lock
    Fd = -1;
}

QString CRegularFile::NotRegular()
{
    return QStringLiteral("Not a regular file");
}

bool CRegularFile::StatusOf(const QString &path, struct stat &status)
{
    return ::stat(QFile::encodeName(path).constData(), &status) == 0;
}

bool CRegularFile::SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// error 0: not a regular file.
bool CRegularFile::Fail(int error)
{
    Missing = error == ENOENT || error == ENOTDIR;
    ErrorString = error ? QString::fromLocal8Bit(std::strerror(error)) : NotRegular();
    return false;
}

#endif // Q_OS_UNIX
