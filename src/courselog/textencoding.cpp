#include "textencoding.h"

#include <QTextCodec>
#include <QTextStream>

bool CTextEncoding::ConvertToUtf8(QByteArray &data)
{
    QTextStream in(&data, QIODevice::ReadOnly);
    in.setCodec("UTF-8");
    in.setAutoDetectUnicode(true);
    // The stream consumes the byte-order mark that chose its codec; UTF-8 is written without one.
    const QString text = in.readAll();
    if (in.codec() == QTextCodec::codecForName("UTF-8"))
        return false;
    data.clear();
    QTextStream out(&data, QIODevice::WriteOnly);
    out.setCodec("UTF-8");
    out << text;
    out.flush();
    return true;
}
