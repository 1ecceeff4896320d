#include "jsondefinitionfile.h"

#include "filereader.h"
#include "jsonreader.h"
#include "jsonwriter.h"
#include "textencoding.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <climits>

namespace {

const QString ListKey = QStringLiteral("list");
const QString NumberKey = QStringLiteral("number");

// qUncompress trusts the length in front of the stream and allocates it up front: only call it
// on the form that qCompress writes, a length that a load can hold followed by a zlib header.
bool LooksCompressed(const QByteArray &bytes)
{
    if (bytes.size() < 6)
        return false;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData());
    const uchar method = uchar(bytes.at(4));
    const uchar flags = uchar(bytes.at(5));
    const bool deflate = (method & 0x0F) == 8 && (method >> 4) <= 7;
    const bool checked = (method * 256 + flags) % 31 == 0;
    const bool noDictionary = !(flags & 0x20);
    return length <= CFileReader::MaxBytes && deflate && checked && noDictionary;
}

} // namespace

CJsonDefinitionFile::CJsonDefinitionFile() = default;

bool CJsonDefinitionFile::Load(bool raw)
{
    KeptFile.clear();
    QByteArray bytes;
    CFileReader fileReader;
    // A missing file reads as an empty document.
    if (!fileReader.ReadFile(FileName, bytes) && !fileReader.IsMissing()) {
        RootMap.clear();
        fileReader.ReportTo(ErrorMessage, ErrorLine);
        KeptFile = FileName;
        return false;
    }
    QByteArray data;
    bool utf16Mark = false;
    if (raw) {
        data = bytes;
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        data = bytes;
        utf16Mark = true;
    } else if (bytes.size() >= 2) {
        if (LooksCompressed(bytes))
            data = qUncompress(bytes);
        if (data.isEmpty())
            data = bytes;
    }
    // A single byte, not raw, reads as an empty document.

    bool lossless = false;
    const bool converted = CTextEncoding::ConvertToUtf8(data, &lossless);
    CJsonReader reader;
    bool ok = true;
    RootMap = reader.parse(data, &ok).toMap();
    reader.ReportTo(ok, ErrorMessage, ErrorLine);

    // A UTF-16 file that reads as a document and converts without loss is kept on disk as
    // UTF-8 from now on. When that fails it stays as it was and the document read from it
    // stands; the error text of a good read says why.
    CJsonWriter writer;
    if (ok && utf16Mark && converted && lossless && !writer.RewriteBytes(FileName, data, fileReader))
        writer.ReportTo(ErrorMessage, ErrorLine);
    return ok;
}

bool CJsonDefinitionFile::Save()
{
    // A file that could not be read is not replaced by what was not read from it.
    if (!KeptFile.isEmpty() && QFileInfo(FileName) == QFileInfo(KeptFile)) {
        ErrorMessage = QStringLiteral("File not written: ") + QDir::toNativeSeparators(FileName)
                       + QStringLiteral(": Kept as it is, since it could not be read");
        ErrorLine = -1;
        return false;
    }
    CJsonWriter writer;
    if (writer.SaveFile(RootMap, FileName))
        return true;
    writer.ReportTo(ErrorMessage, ErrorLine);
    return false;
}

QString CJsonDefinitionFile::ErrorText() const
{
    return QStringLiteral("Error in line ") + QString::number(ErrorLine) + QStringLiteral(" : ")
        + ErrorMessage;
}

QString CJsonDefinitionFile::KeyForFriendly(const QString &friendly) const
{
    for (auto it = RootMap.cbegin(); it != RootMap.cend(); ++it) {
        if (it.value().toMap().value(QStringLiteral("friendly")).toString() == friendly)
            return it.key();
    }
    return QString();
}

QVariantMap CJsonDefinitionFile::MakeEntry(const QString &name, const QString &friendly,
                                           const QString &value)
{
    return QVariantMap{{QStringLiteral("name"), name},
                       {QStringLiteral("friendly"), friendly},
                       {QStringLiteral("value"), value}};
}

int CJsonDefinitionFile::NumberOf(const QString &key, const QString &section) const
{
    const QVariantMap list = KeyList(section);
    const auto it = list.constFind(key);
    return it == list.cend() ? -1 : NumberIn(it.value());
}

QString CJsonDefinitionFile::NameOf(int number, const QString &section) const
{
    const QVariantMap list = KeyList(section);
    for (auto it = list.cbegin(); it != list.cend(); ++it) {
        if (NumberIn(it.value()) == number)
            return it.key();
    }
    return QString();
}

QVariantMap CJsonDefinitionFile::KeyList(const QString &section) const
{
    return RootMap.value(section).toMap().value(ListKey).toMap();
}

// 0 when the record has no number that fits an int: a larger one must not wrap round to a key.
int CJsonDefinitionFile::NumberIn(const QVariant &record)
{
    bool ok = false;
    const qlonglong number = record.toMap().value(NumberKey).toLongLong(&ok);
    return ok && number >= INT_MIN && number <= INT_MAX ? int(number) : 0;
}
