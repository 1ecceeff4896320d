#ifndef FUZZFILES_H
#define FUZZFILES_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdlib>

// What the fuzz targets that load files share: one file in a folder of their own, and no
// message output (the loaders warn about every damaged input).
namespace FuzzFiles {

inline QString FilePath(const QString &name)
{
    static const QTemporaryDir dir;
    return dir.filePath(name);
}

inline void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

inline void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace FuzzFiles

#endif // FUZZFILES_H
