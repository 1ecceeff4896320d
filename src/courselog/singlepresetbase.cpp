#include "singlepresetbase.h"

#include "filereader.h"
#include "jsonreader.h"
#include "jsonwriter.h"
#include "textencoding.h"

#include <QDir>

CSinglePresetBase::CSinglePresetBase(QVariantMap *root, const QString &key)
    : Root(root), Key(key)
{
}

CSinglePresetBase::~CSinglePresetBase() = default;

bool CSinglePresetBase::Load(QString path)
{
    if (!Root)
        return false;
    FileName = QDir::toNativeSeparators(path);
    QByteArray data;
    CFileReader fileReader;
    if (!fileReader.ReadFile(FileName, data)) {
        if (fileReader.IsMissing())
            ErrorMessage = QStringLiteral("File not found: ") + FileName;
        else
            fileReader.ReportTo(ErrorMessage, ErrorLine);
        return false;
    }

    bool lossless = false;
    const bool converted = CTextEncoding::ConvertToUtf8(data, &lossless);
    CJsonReader reader;
    bool ok = true;
    const QVariant value = reader.parse(data, &ok);
    // An array or a scalar is no document of sections; it is left as it is.
    if (ok && value.type() != QVariant::Map && !reader.wasBlank()) {
        CFileReader::ReportNot(QStringLiteral("Not a course log"), FileName, ErrorMessage,
                               ErrorLine);
        return false;
    }
    // A file in another Unicode encoding is kept in UTF-8 from now on, but only once it has been
    // read as a document, and only when the UTF-8 holds all that the file held.
    CJsonWriter writer;
    if (ok && converted && lossless && !writer.RewriteBytes(FileName, data, fileReader)) {
        // The file stays as it was, in its own encoding; it is not read in this state.
        writer.ReportTo(ErrorMessage, ErrorLine);
        return false;
    }
    *Root = value.toMap();
    reader.ReportTo(ok, ErrorMessage, ErrorLine);
    return ok;
}

QString CSinglePresetBase::TimeStamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyyMMddhhmmss"));
}

bool CSinglePresetBase::Save(QString path)
{
    if (!Root)
        return false;
    const QString target = path.isEmpty() ? FileName : QDir::toNativeSeparators(path);
    if (target.isEmpty())
        return false;
    CJsonWriter writer;
    if (writer.SaveFile(QVariant(*Root), target))
        return true;
    writer.ReportTo(ErrorMessage, ErrorLine);
    return false;
}

void CSinglePresetBase::Store()
{
    if (Root && Root->contains(Key))
        Root->insert(Key, ToMap());
}

bool CSinglePresetBase::Read()
{
    if (!Root || Root->isEmpty())
        return false;
    FromMap(Root->value(Key).toMap());
    return true;
}

void CSinglePresetBase::CreateIfMissing()
{
    if (!Root || Root->contains(Key))
        return;
    Root->insert(Key, QVariantMap());
    Clear();
    Root->insert(Key, ToMap());
}

void CSinglePresetBase::CopyFrom(const CSinglePresetBase &other)
{
    if (!Root || !other.Root || Root->isEmpty() || other.Root->isEmpty()
        || !Root->contains(Key) || !other.Root->contains(Key))
        return;
    Root->insert(Key, other.Root->value(Key));
}
