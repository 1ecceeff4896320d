#include "textencoding.h"

#include <QString>
#include <QTextCodec>
#include <QTextStream>

bool CTextEncoding::ConvertToUtf8(QByteArray &data, bool *lossless)
{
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
