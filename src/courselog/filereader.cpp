/*
 * On Unix the file is read through CRegularFile and raw descriptor calls, and its status after the
 * read is kept for IsUnchanged; elsewhere QFile does the reading. Every failure goes through Fail,
 * which sets ErrorString and empties the caller's bytes. ReadFile resets all state first, so
 * IsMissing, Bytes and errorString describe only the latest call.
 */
#include "filereader.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include "regularfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

bool CFileReader::ReadFile(const QString &path, QByteArray &bytes)
{
    ErrorString.clear();
    Read.clear();
    Missing = false;
    bytes.clear();
#ifdef Q_OS_UNIX
    CRegularFile file;
    if (!file.Open(path, O_RDONLY, false)) {
        Missing = file.IsMissing();
        return Fail(path, file.errorString(), bytes);
    }
    // ReadOpen takes the size from its own fstat and reads exactly that many bytes.
    if (!ReadOpen(file.Handle(), path, MaxBytes, bytes))
        return false;
    // The status after the read: what a rewrite later compares with.
    if (::fstat(file.Handle(), &Status) != 0)
        return Fail(path, QString::fromLocal8Bit(std::strerror(errno)), bytes);
    // A file that grew after the first fstat reports a larger size here than was read, and the
    // read fails.
    if (Status.st_size != bytes.size())
        return Fail(path, QStringLiteral("The file changed while it was read"), bytes);
#else
    QFile file(path);
    if (!file.exists()) {
        Missing = true;
        return Fail(path, QStringLiteral("No such file or directory"), bytes);
    }
    if (!file.open(QIODevice::ReadOnly))
        return Fail(path, file.errorString(), bytes);
    const qint64 size = file.size();
    // The size is checked before readAll, so a file over MaxBytes is never taken into memory.
    if (size > MaxBytes)
        return Fail(path, TooLarge(), bytes);
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Fail(path, file.errorString(), bytes);
    // For example, a file of 100 bytes of which 60 arrive fails with "Only 60 of its 100 bytes
    // could be read".
    if (bytes.size() < size) {
        return Fail(path, QStringLiteral("Only %1 of its %2 bytes could be read")
                              .arg(bytes.size()).arg(size), bytes);
    }
#endif
    // Read is cleared at the start, so after a failure Bytes returns nothing.
    Read = bytes;
    return true;
}

bool CFileReader::IsMissing() const
{
    return Missing;
}

QByteArray CFileReader::Bytes() const
{
    return Read;
}

#ifdef Q_OS_UNIX
bool CFileReader::ReadOpen(int fd, const QString &path, qint64 limit, QByteArray &bytes)
{
    ErrorString.clear();
    bytes.clear();
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return Fail(path, QString::fromLocal8Bit(std::strerror(errno)), bytes);
    const qint64 size = status.st_size;
    if (size > limit)
        return Fail(path, TooLarge(), bytes);
    // The buffer gets the size from fstat up front, and reads start at the descriptor's current
    // offset.
    bytes.resize(int(size));
    qint64 done = 0;
    while (done < size) {
        const ssize_t count = ::read(fd, bytes.data() + done, size_t(size - done));
        // A read interrupted by a signal is retried without counting anything.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Fail(path, QString::fromLocal8Bit(std::strerror(errno)), bytes);
        // End of file before size bytes means the file shrank during the read.
        if (count == 0) {
            return Fail(path, QStringLiteral("Only %1 of its %2 bytes could be read")
                                  .arg(done).arg(size), bytes);
        }
        done += count;
    }
    return true;
}

bool CFileReader::IsUnchanged(const struct stat &status) const
{
    // Nanoseconds are compared too, so a change within the same second is still noticed when the
    // size stays the same.
    return status.st_dev == Status.st_dev && status.st_ino == Status.st_ino
           && status.st_size == Status.st_size && status.st_mtim.tv_sec == Status.st_mtim.tv_sec
           && status.st_mtim.tv_nsec == Status.st_mtim.tv_nsec;
}
#endif

QString CFileReader::errorString() const
{
    return ErrorString;
}

void CFileReader::ReportTo(QString &message, int &line) const
{
    message = QStringLiteral("File not read: ") + ErrorString;
    line = -1;
}

QString CFileReader::TooLarge()
{
    return QStringLiteral("File too large to load");
}

void CFileReader::ReportNot(const QString &what, const QString &path, QString &message, int &line)
{
    message = QStringLiteral("File not read: ") + QDir::toNativeSeparators(path)
              + QStringLiteral(": ") + what;
    line = -1;
}

bool CFileReader::Fail(const QString &path, const QString &reason, QByteArray &bytes)
{
    // The path is shown with native separators, ahead of the reason.
    ErrorString = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
    bytes.clear();
    return false;
}
