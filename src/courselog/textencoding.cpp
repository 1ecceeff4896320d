#include "textencoding.h"

#include <QTextCodec>
#include <QTextStream>

bool CTextEncoding::ConvertToUtf8(QByteArray &data)
{
    QTextStream in(&data, QIODevice::ReadOnly);
    in.setCodec("UTF-8");
    in.setAutoDetectUnicode(true);
    QString text = in.readAll();
    if (in.codec() == QTextCodec::codecForName("UTF-8"))
        return false;
    // Qt 5 keeps the byte-order mark in the text read; UTF-8 is written without one.
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    data.clear();
    QTextStream out(&data, QIODevice::WriteOnly);
    out.setCodec("UTF-8");
    out << text;
    out.flush();
    return true;
}
