#include "jsonwriter.h"

#include "filereader.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QtDebug>

#include <cmath>

#ifdef Q_OS_UNIX
#include "regularfile.h"

#include <QFileInfo>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#endif

int CJsonWriter::Depth = 0;

namespace {

// Counts one level of nesting for as long as one value is being serialised.
class DepthGuard
{
public:
    explicit DepthGuard(int &depth) : Depth(depth) { ++Depth; }
    ~DepthGuard() { --Depth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    int &Depth;
};

void AppendLineBreak(QByteArray &text, int level)
{
    text += "\r\n";
    text.append(2 * level, ' ');
}

const QString NoJsonForm = QStringLiteral("Value has no JSON form");

QString FileNameOf(const QIODevice *device)
{
    const auto *file = qobject_cast<const QFileDevice *>(device);
    return file ? file->fileName() : QString();
}

#ifdef Q_OS_UNIX
QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of the range at the offset; false, with errno set, once a call gets nothing through.
bool WriteAt(int fd, const char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t count = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            if (count == 0)
                errno = ENOSPC;
            return false;
        }
        data += count;
        size -= count;
        offset += count;
    }
    return true;
}

// Gives the open file the owner and group of the old one, when they differ.
bool TakeOwner(int fd, const struct stat &old)
{
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return false;
    return (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
           || ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// Gives the open file the mode bits of the old one, setuid, setgid and sticky included; true
// when it has them. The system drops setgid silently for a group that the caller is not in.
bool TakeMode(int fd, const struct stat &old)
{
    const mode_t mode = old.st_mode & 07777;
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_mode & 07777) == mode)
        return true;
    return ::fchmod(fd, mode) == 0 && ::fstat(fd, &now) == 0 && (now.st_mode & 07777) == mode;
}

// POSIX ACL entries beyond the mode bits are kept as the attribute system.posix_acl_access,
// which a replacement would not have. Where the attributes cannot be listed, there may be some.
bool HasExtendedAttributes(const QString &path)
{
    const ssize_t size = ::listxattr(QFile::encodeName(path).constData(), nullptr, 0);
    return size > 0 || (size < 0 && errno != ENOTSUP && errno != ENOSYS);
}

// QSaveFile names its temporary file after the file, with ".XXXXXX" added.
bool TemporaryNameFits(const QString &path)
{
    const QFileInfo info(path);
    const QFileInfo target(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
    long most = ::pathconf(QFile::encodeName(target.absolutePath()).constData(), _PC_NAME_MAX);
    if (most <= 0)
        most = NAME_MAX;
    return QFile::encodeName(target.fileName()).size() + 7 <= most;
}

// The old bytes that a write in place keeps for its restore: what one QByteArray holds.
constexpr qint64 MaxOldBytes = std::numeric_limits<int>::max() - 64;
#endif

} // namespace

void CJsonWriter::Write(const QVariant &value, QIODevice *device, bool *ok)
{
    ErrorString.clear();
    bool done = false;
    if (OpenForWriting(device)) {
        const QByteArray bytes = Serialize(value, false);
        done = bytes.isNull() ? Fail(nullptr, FileNameOf(device), NoJsonForm)
                              : WriteAll(device, bytes);
    }
    if (!done && ok)
        *ok = false;
}

bool CJsonWriter::SaveBytes(const QString &path, const QByteArray &bytes)
{
    return Save(path, bytes, nullptr);
}

bool CJsonWriter::RewriteBytes(const QString &path, const QByteArray &bytes,
                               const CFileReader &read)
{
    return Save(path, bytes, &read);
}

bool CJsonWriter::Save(const QString &path, const QByteArray &bytes, const CFileReader *read)
{
    ErrorString.clear();
    // QSaveFile opens even without a file name and fails only on commit.
    if (path.isEmpty())
        return Fail("Error opening device", path, QStringLiteral("No file name specified"));
    if (!FitsSizeLimit(path, bytes.size()))
        return false;
#ifdef Q_OS_UNIX
    struct stat old;
    const bool exists = CRegularFile::StatusOf(path, old);
    if (exists && !S_ISREG(old.st_mode))
        return Fail("Error opening device", path, CRegularFile::NotRegular());
    // Someone else's save came first.
    if (read && !(exists && read->IsUnchanged(old)))
        return true;
    // A replacement would leave the file's other links with the old document, and would come
    // without the old file's ACL and attributes. A new file takes no temporary name.
    if (exists && (old.st_nlink > 1 || HasExtendedAttributes(path) || !TemporaryNameFits(path)))
        return WriteInPlace(path, bytes, read);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // No temporary file can be made beside it: a read-only folder, say.
        return exists ? WriteInPlace(path, bytes, read) : Fail("Error opening device", &file);
    }
    // A replacement that cannot be given the file's owner and group would take the file from
    // them.
    if (exists && !TakeOwner(file.handle(), old)) {
        file.cancelWriting();
        return WriteInPlace(path, bytes, read);
    }
    if (!WriteAll(&file, bytes)) {
        // The temporary file goes with the QSaveFile.
        file.cancelWriting();
        return false;
    }
    // Only once all is written: a write by anyone but root drops setuid and setgid.
    if (exists && !TakeMode(file.handle(), old)) {
        file.cancelWriting();
        return WriteInPlace(path, bytes, read);
    }
    // The old file is locked while it is replaced, so that no write in place of this program is
    // under way, and a rewrite sees every change made to it before.
    CRegularFile target;
    if (exists && !target.Open(path, O_RDONLY, true) && !target.Open(path, O_WRONLY, true)
        && target.errorString() == CRegularFile::NotRegular()) {
        file.cancelWriting();
        return Fail("Error opening device", path, CRegularFile::NotRegular());
    }
    if (read && !(target.Handle() >= 0 && read->IsUnchanged(target.Status()))) {
        file.cancelWriting();
        return true;
    }
#else
    Q_UNUSED(read)
    QSaveFile file(path);
    // Where no temporary file can be made (a read-only folder), Qt writes the file directly.
    file.setDirectWriteFallback(true);
    if (!OpenForWriting(&file))
        return false;
    if (!WriteAll(&file, bytes)) {
        file.cancelWriting();
        return false;
    }
#endif
    if (!file.commit())
        return Fail("Error writing device", &file);
    return true;
}

bool CJsonWriter::FitsSizeLimit(const QString &path, qint64 size)
{
#ifdef Q_OS_UNIX
    // Past the limit a write fails half done, and unless SIGXFSZ is ignored it ends the process.
    rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && rlim_t(size) > limit.rlim_cur)
        return Fail("Error writing device", path, SystemReason(EFBIG));
#else
    Q_UNUSED(path)
    Q_UNUSED(size)
#endif
    return true;
}

#ifdef Q_OS_UNIX
// Not atomic, but never leaves a mixed file: the space past the old end is taken and forced to
// disk before any old byte is touched, and any failure puts the old bytes back. The exclusive
// lock keeps other writes in place and the loads of this program out until it is done.
bool CJsonWriter::WriteInPlace(const QString &path, const QByteArray &bytes,
                               const CFileReader *read)
{
    CRegularFile file;
    if (!file.Open(path, O_RDWR, true))
        return Fail("Error opening device", path, file.errorString());
    const int fd = file.Handle();
    const struct stat status = file.Status();
    if (read && !read->IsUnchanged(status))
        return true;
    QByteArray old;
    CFileReader reader;
    if (!reader.ReadOpen(fd, path, MaxOldBytes, old))
        return Fail("Error reading device", QString(), reader.errorString());
    if (read && old != read->Bytes())
        return true;

    const qint64 oldSize = old.size();
    const qint64 newSize = bytes.size();
    qint64 touched = 0; // the old bytes before this may have been overwritten or cut
    bool done = newSize <= oldSize
                || (WriteAt(fd, bytes.constData() + oldSize, newSize - oldSize, oldSize)
                    && ::fdatasync(fd) == 0);
    if (done) {
        touched = qMin(oldSize, newSize);
        done = WriteAt(fd, bytes.constData(), touched, 0) && ::fdatasync(fd) == 0;
    }
    if (done && newSize < oldSize) {
        touched = oldSize;
        done = ::ftruncate(fd, off_t(newSize)) == 0 && ::fdatasync(fd) == 0;
    }
    if (done) {
        // A write by anyone but root drops setuid and setgid; the owner can put them back.
        TakeMode(fd, status);
        return true;
    }

    QString reason = SystemReason(errno);
    const bool restored = WriteAt(fd, old.constData(), touched, 0)
                          && ::ftruncate(fd, off_t(oldSize)) == 0 && ::fdatasync(fd) == 0;
    if (!restored)
        reason += QStringLiteral("; the old file could not be restored");
    return Fail("Error writing device", path, reason);
}
#endif

bool CJsonWriter::SaveFile(const QVariant &value, const QString &path)
{
    const QByteArray bytes = Serialize(value, false);
    return bytes.isNull() ? Fail(nullptr, path, NoJsonForm) : SaveBytes(path, bytes);
}

QString CJsonWriter::errorString() const
{
    return ErrorString;
}

void CJsonWriter::ReportTo(QString &message, int &line) const
{
    message = QStringLiteral("File not written: ") + ErrorString;
    line = -1;
}

bool CJsonWriter::OpenForWriting(QIODevice *device)
{
    if (!device->isOpen() && !device->open(QIODevice::WriteOnly))
        return Fail("Error opening device", device);
    if (!device->isWritable()) {
        Fail("Device is not writable", FileNameOf(device), QStringLiteral("Not open for writing"));
        device->close();
        return false;
    }
    return true;
}

// A file keeps writes of up to 16 KB in its buffer and reports them all written, and a write or
// flush that gets only part through names no reason. So go on until everything is through or a
// call gets nothing through: that one reports the system's reason.
bool CJsonWriter::WriteAll(QIODevice *device, const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 count = device->write(bytes.constData() + done, bytes.size() - done);
        if (count <= 0)
            return Fail("Error writing device", device);
        done += count;
    }
    auto *file = qobject_cast<QFileDevice *>(device);
    for (qint64 pending = file ? file->bytesToWrite() : 0; file && !file->flush();) {
        const qint64 left = file->bytesToWrite();
        if (left == 0 || left >= pending)
            return Fail("Error writing device", device);
        pending = left;
    }
    return true;
}

bool CJsonWriter::Fail(const char *diagnostic, const QIODevice *device)
{
    return Fail(diagnostic, FileNameOf(device), device->errorString());
}

// Keeps the file's name and the reason, and prints them after the diagnostic when there is one.
bool CJsonWriter::Fail(const char *diagnostic, const QString &fileName, const QString &reason)
{
    ErrorString = reason;
    if (!fileName.isEmpty())
        ErrorString.prepend(QDir::toNativeSeparators(fileName) + QStringLiteral(": "));
    if (diagnostic)
        qCritical("%s: %s", diagnostic, qUtf8Printable(ErrorString));
    return false;
}

QByteArray CJsonWriter::Serialize(const QVariant &value, bool inList)
{
    QByteArray text;
    return SerializeInto(text, value, inList) ? text : QByteArray();
}

// Appends to one text, so that each byte is written once however deep the nesting.
bool CJsonWriter::SerializeInto(QByteArray &text, const QVariant &value, bool inList)
{
    const DepthGuard guard(Depth);
    const int level = Depth - 1;

    if (!value.isValid()) {
        text += "null";
        return true;
    }
    switch (value.type()) {
    case QVariant::List:
        return SerializeList(text, value.toList(), level);
    case QVariant::Map:
        return SerializeMap(text, value.toMap(), level, inList);
    case QVariant::String:
    case QVariant::ByteArray:
        text += Quoted(value.toString());
        return true;
    case QVariant::Double:
        text += Decimal(value.toDouble());
        return true;
    case QVariant::Bool:
        text += value.toBool() ? "true" : "false";
        return true;
    case QVariant::ULongLong:
        text += QByteArray::number(value.toULongLong());
        return true;
    default:
        break;
    }
    QVariant converted = value;
    if (converted.convert(QMetaType::LongLong)) {
        text += QByteArray::number(converted.toLongLong());
        return true;
    }
    converted = value;
    if (converted.convert(QMetaType::QString)) {
        text += Quoted(converted.toString());
        return true;
    }
    return false;
}

bool CJsonWriter::SerializeList(QByteArray &text, const QVariantList &list, int level)
{
    AppendLineBreak(text, level);
    text += "[ ";
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += ", ";
        if (!SerializeInto(text, list.at(i), true))
            return false;
    }
    // The tail places what follows the list so that the " }" of an enclosing map that is a
    // list element lines up under its "{".
    AppendLineBreak(text, level);
    text += "]";
    AppendLineBreak(text, 0);
    text += ' ';
    if (level >= 3)
        text.append(2 * (level - 2), ' ');
    return true;
}

bool CJsonWriter::SerializeMap(QByteArray &text, const QVariantMap &map, int level, bool inList)
{
    AppendLineBreak(text, level);
    text += "{ ";
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it != map.cbegin())
            text += ", ";
        text += Quoted(it.key());
        text += " : ";
        if (!SerializeInto(text, it.value(), false))
            return false;
    }
    if (inList) {
        text += " }";
    } else {
        AppendLineBreak(text, level);
        text += "}";
    }
    return true;
}

QByteArray CJsonWriter::Quoted(const QString &text)
{
    // Backslashes first, so that the ones added below are not doubled again.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\b'), QLatin1String("\\b"))
        .replace(QLatin1Char('\f'), QLatin1String("\\f"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return (QLatin1Char('"') + escaped + QLatin1Char('"')).toUtf8();
}

QByteArray CJsonWriter::Decimal(double value)
{
    // JSON has no form for infinity or NaN; null at least keeps the document readable.
    if (!std::isfinite(value))
        return "null";
    QByteArray text = QByteArray::number(value, 'g', 6);
    if (!text.contains('.') && !text.contains('e'))
        text += ".0";
    return text;
}
