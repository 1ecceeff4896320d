#ifndef JSONDEFINITIONFILE_H
#define JSONDEFINITIONFILE_H

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A keyboard definition document in memory: sections by id, each with a display name
// ("friendly") and a "list" of key records that carry a "number".
class CJsonDefinitionFile
{
public:
    CJsonDefinitionFile();

    // raw: take the bytes as they are, without looking for a UTF-16 mark or compressed data.
    // A UTF-16 file is rewritten as UTF-8 only when it reads as a document and converts without
    // loss. When that rewrite fails the file stays as it was; the load keeps its result and the
    // error message names the reason. A missing file reads as an empty document; one that is
    // there but cannot be read whole, or is not a regular file, fails the load.
    bool Load(bool raw);
    // A failed write leaves the old file whole and its reason in ErrorMessage. The file of a
    // Load that could not read it is not written, until a later Load succeeds.
    bool Save();
    QString ErrorText() const;

    QString KeyForFriendly(const QString &friendly) const;
    static QVariantMap MakeEntry(const QString &name, const QString &friendly, const QString &value);
    int NumberOf(const QString &key, const QString &section) const;
    QString NameOf(int number, const QString &section) const;

    QString FileName;
    QVariantMap RootMap;
    QMap<QString, QPair<QStringList, QStringList>> NameTable;
    QString ErrorMessage;
    int ErrorLine = -1;

private:
    QString KeptFile;

    QVariantMap KeyList(const QString &section) const;
    static int NumberIn(const QVariant &record);
};

#endif // JSONDEFINITIONFILE_H
