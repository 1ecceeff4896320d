#ifndef TEXTENCODING_H
#define TEXTENCODING_H

#include <QByteArray>

// The documents are kept in UTF-8; a byte-order mark of another Unicode encoding is honoured once
// and the text converted.
class CTextEncoding
{
public:
    // Converts text whose byte-order mark shows another Unicode encoding (UTF-16 or UTF-32, either
    // byte order) to UTF-8 without a mark; true when it did. Other data is left byte for byte.
    // lossless tells whether the UTF-8 holds exactly what the data held: the text gives the
    // data again in its own encoding and its UTF-8 gives the text again. An odd last byte or a
    // lone surrogate makes a conversion lossy.
    static bool ConvertToUtf8(QByteArray &data, bool *lossless = nullptr);
};

#endif // TEXTENCODING_H
