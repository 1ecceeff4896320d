#include "textencoding.h"

#include <QString>
#include <QTextCodec>
#include <QTextStream>

namespace {

// The marks by which a text stream takes its text for UTF-16 or UTF-32: FF FE also begins the
// UTF-32 little-endian one.
bool HasOtherUnicodeMark(const QByteArray &data)
{
    return data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")
           || data.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
}

} // namespace

bool CTextEncoding::ConvertToUtf8(QByteArray &data, bool *lossless)
{
    // Anything else reads as UTF-8 and is left alone, without decoding it all to find that out.
    if (!HasOtherUnicodeMark(data))
        return false;
    QTextStream in(&data, QIODevice::ReadOnly);
    in.setCodec("UTF-8");
    in.setAutoDetectUnicode(true);
    // The stream consumes the byte-order mark that chose its codec; UTF-8 is written without one.
    const QString text = in.readAll();
    QTextCodec *codec = in.codec();
    if (codec == QTextCodec::codecForName("UTF-8"))
        return false;

    // The states keep a U+FEFF that starts the text, which the default conversions drop.
    const QString marked = QChar(QChar::ByteOrderMark) + text;
    QTextCodec::ConverterState encoding(QTextCodec::IgnoreHeader);
    const bool same = codec->fromUnicode(marked.constData(), marked.size(), &encoding) == data;

    data.clear();
    QTextStream out(&data, QIODevice::WriteOnly);
    out.setCodec("UTF-8");
    out << text;
    out.flush();
    if (lossless) {
        QTextCodec::ConverterState decoding(QTextCodec::IgnoreHeader);
        *lossless = same
                    && QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(), data.size(),
                                                                    &decoding) == text;
    }
    return true;
}
