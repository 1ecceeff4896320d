#include "singlepresetbase.h"

#include "filereader.h"
#include "jsonreader.h"
#include "jsonwriter.h"
#include "textencoding.h"

#include <QDir>
#include <QFile>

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
    if (!QFile::exists(FileName)) {
        ErrorMessage = QStringLiteral("File not found: ") + FileName;
        return false;
    }

    QFile file(FileName);
    CJsonReader reader;
    bool ok = true;
    if (!file.open(QIODevice::ReadOnly)) {
        // The reader reports why the file does not open.
        *Root = reader.parse(&file, &ok).toMap();
        reader.ReportTo(ok, ErrorMessage, ErrorLine);
        return false;
    }
    QByteArray data;
    CFileReader fileReader;
    if (!fileReader.ReadAll(file, data)) {
        fileReader.ReportTo(ErrorMessage, ErrorLine);
        return false;
    }
    file.close();

    bool lossless = false;
    const bool converted = CTextEncoding::ConvertToUtf8(data, &lossless);
    const QVariantMap document = reader.parse(data, &ok).toMap();
    // A file in another Unicode encoding is kept in UTF-8 from now on, but only once it has been
    // read as a document, and only when the UTF-8 holds all that the file held.
    CJsonWriter writer;
    if (ok && converted && lossless && !writer.SaveBytes(FileName, data)) {
        // The file stays as it was, in its own encoding; it is not read in this state.
        writer.ReportTo(ErrorMessage, ErrorLine);
        return false;
    }
    *Root = document;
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
