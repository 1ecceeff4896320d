#ifndef COURSELOGTESTFILES_H
#define COURSELOGTESTFILES_H

#include <QByteArray>
#include <QFile>
#include <QString>

// Small file helpers for the course-log tests.
namespace CourseLogTestFiles {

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

} // namespace CourseLogTestFiles

#endif // COURSELOGTESTFILES_H
