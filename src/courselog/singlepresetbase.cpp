#include "singlepresetbase.h"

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
    CJsonWriter writer;
    if (!NormaliseEncoding(writer)) {
        // The file stays as it was, in its own encoding; it is not read in this state.
        writer.ReportTo(ErrorMessage, ErrorLine);
        return false;
    }

    if (!QFile::exists(FileName)) {
        ErrorMessage = QStringLiteral("File not found: ") + FileName;
        return false;
    }

    QFile file(FileName);
    CJsonReader reader;
    bool ok = true;
    *Root = reader.parse(&file, &ok).toMap();
    reader.ReportTo(ok, ErrorMessage, ErrorLine);
    return ok;
}

// A file whose byte-order mark names another Unicode encoding is rewritten as UTF-8 without a
// mark; false only when that rewrite fails. A file that cannot be read is left to the parse.
bool CSinglePresetBase::NormaliseEncoding(CJsonWriter &writer) const
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QByteArray data = file.readAll();
    file.close();
    return !CTextEncoding::ConvertToUtf8(data) || writer.SaveBytes(FileName, data);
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
