#ifndef SINGLEPRESETBASE_H
#define SINGLEPRESETBASE_H

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// One section of a JSON document: it owns the key Key of the root map that all sections of the
// document share. Load and Save act on the whole root map; Store, Read, CreateIfMissing and
// CopyFrom move the section's own fields into and out of its key. An unbound section (Root
// null) does nothing.
class CSinglePresetBase
{
public:
    virtual ~CSinglePresetBase();

    // Resets the section's fields to their start values, as far as the section does so.
    virtual void Clear() = 0;
    virtual void FromMap(const QVariantMap &map) = 0;
    virtual QVariantMap ToMap() const = 0;

    // Replaces the root map with the document in the file at path. A file in another Unicode
    // encoding that reads as a document and converts without loss is rewritten as UTF-8, unless
    // another save changed it since it was read; when that rewrite fails, the load fails with
    // its reason and the root map stays as it was, as it does when the file cannot be read whole,
    // is not a regular file, is too large to hold, or holds a top-level value that is not an
    // object ("Not a course log").
    bool Load(QString path);
    // Writes the whole root map to path, or to FileName when path is empty. A failed write
    // leaves the old file whole and its reason in ErrorMessage.
    bool Save(QString path);

    void Store();
    bool Read();
    void CreateIfMissing();
    // Copies the value under Key from the other section's root map into this one.
    void CopyFrom(const CSinglePresetBase &other);

    QString FileName;
    QVariantMap *Root = nullptr; // not owned
    QString Key;
    QString ErrorMessage;
    int ErrorLine = -1;

protected:
    explicit CSinglePresetBase(QVariantMap *root = nullptr, const QString &key = QString());

    // The sections' form of a date and time, "yyyyMMddhhmmss"; empty for an invalid one.
    static QString TimeStamp(const QDateTime &when);
};

#endif // SINGLEPRESETBASE_H
