#ifndef INPUTCHANGE_H
#define INPUTCHANGE_H

#include <QString>
#include <QtGlobal>

class CTextSnapshot;

// One edit between two versions of a text: at Position, Removed characters are replaced by
// InsertedText. Tail and TailChecksum describe the old text behind Position, so that the edit can be
// applied again, counted from the end, to another copy whose tail matches.
class CInputChange
{
public:
    bool Compute(CTextSnapshot &old, const CTextSnapshot &now, qint64 time);
    bool Compute(const QString &oldText, const QString &newText, qint64 time);
    bool FromText(const QString &text, qint64 time);
    bool FromDeletion(const QString &text);

    int ApplyTo(QString &text, bool fromEnd);
    QString KeyString(QString &text, bool apply) const;
    QString Inserted(bool plain) const;
    static int Checksum(const QString &text, int from, int count); // the whole sum

    void Clear();
    bool IsEmpty() const;
    bool IsAtEnd() const;
    void ReplaceSoftHyphens();

    bool Empty = true;       // nothing removed and nothing inserted, as found when made
    int Position = 0;        // in the old text
    int Tail = 0;            // old length - Position; 0 for a change at the end
    qint16 TailChecksum = 0; // low 16 bits of Checksum() of the old tail
    int Removed = 0;
    QString InsertedText;    // null when nothing is inserted
    qint64 Time = 0;         // the caller's time stamp

private:
    void ReplaceAt(QString &text, int at) const;
};

#endif // INPUTCHANGE_H
