#ifndef TEXTSNAPSHOT_H
#define TEXTSNAPSHOT_H

#include <QString>

// A text together with the offset of its first character in a longer stream of which it is a window.
class CTextSnapshot
{
public:
    CTextSnapshot() = default;
    CTextSnapshot(const QString &text, int offset);

    void Clear();
    bool EndsBefore(const CTextSnapshot &other) const;
    void Merge(const CTextSnapshot &later);

    QString Text;
    int Offset = 0;
};

#endif // TEXTSNAPSHOT_H
