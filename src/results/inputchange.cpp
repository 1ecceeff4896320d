#include "inputchange.h"

#include "textsnapshot.h"

namespace {

const QChar ParagraphSeparator(0x2029);
const QChar WordJoiner(0x2060);
const QChar SoftHyphen(0x00AD);

// Sum of the code units of text from `from`, at most `count` of them (all when count < 0).
// With mapSeparators, U+2029 and U+2060 count as the line feed and soft hyphen they stand for.
// Summed unsigned: a long tail wraps instead of overflowing, and only the low 16 bits are kept.
int CodeUnitSum(const QString &text, int from, int count, bool mapSeparators)
{
    // count may reach past the text's end by any amount: then it is compared, not added.
    const int length = text.length();
    const bool toTheEnd = count < 0 || (from >= 0 && count > length - from);
    const int end = toTheEnd ? length : qMin(length, from + count);
    uint sum = 0;
    for (int i = qMax(0, from); i < end; ++i) {
        const QChar c = text.at(i);
        if (mapSeparators && c == ParagraphSeparator)
            sum += 10;
        else if (mapSeparators && c == WordJoiner)
            sum += SoftHyphen.unicode();
        else
            sum += c.unicode();
    }
    return int(sum);
}

} // namespace

// Greedy common prefix, then common suffix. `old` is cleared when `now` starts before it or
// beyond its end.
bool CInputChange::Compute(CTextSnapshot &old, const CTextSnapshot &now, qint64 time)
{
    int k = now.Offset - old.Offset;
    if (k < 0 || k > old.Text.length()) {
        old.Clear();
        k = 0;
    }
    const QString &oldText = old.Text;
    const QString &newText = now.Text;
    const int oldLength = oldText.length();
    const int newLength = newText.length();

    int i = 0; // in the new text
    int j = k; // in the old text
    while (j < oldLength && i < newLength && oldText.at(j) == newText.at(i)) {
        ++i;
        ++j;
    }
    int b = 0;
    while (j < oldLength - b && i < newLength - b
           && newText.at(newLength - 1 - b) == oldText.at(oldLength - 1 - b))
        ++b;

    Removed = oldLength - b - j;
    const int insertedLength = newLength - b - i;
    InsertedText = insertedLength > 0 ? newText.mid(i, insertedLength) : QString();
    Empty = insertedLength <= 0 && Removed <= 0;
    Position = j;
    Tail = oldLength - j;
    TailChecksum = qint16(Checksum(oldText, j, -1));
    Time = time;
    return Empty;
}

bool CInputChange::Compute(const QString &oldText, const QString &newText, qint64 time)
{
    CTextSnapshot old(oldText, 0);
    return Compute(old, CTextSnapshot(newText, 0), time);
}

bool CInputChange::FromText(const QString &text, qint64 time)
{
    Position = 0;
    Tail = 0;
    Removed = 0;
    TailChecksum = 0;
    InsertedText = text;
    if (time > 0)
        Time = time;
    Empty = text.isEmpty();
    return Empty;
}

bool CInputChange::FromDeletion(const QString &text)
{
    Position = 0;
    Tail = text.length();
    Removed = text.length();
    InsertedText = QString();
    TailChecksum = qint16(Checksum(text, 0, -1));
    Empty = text.isEmpty();
    return Empty;
}

// Status 0: applied at Position, or appended at the end. From the end: 1 inserted before the
// unchanged tail, 2 replaced, 3 deleted; -1 text shorter than the tail, -2 tail does not match the
// checksum, -3 negative tail. Nothing is changed when the status is negative.
int CInputChange::ApplyTo(QString &text, bool fromEnd)
{
    if (!fromEnd) {
        text.remove(Position, Removed);
        Position = qMin(Position, text.length());
        text.insert(Position, InsertedText);
        return 0;
    }
    if (Tail < 0)
        return -3;
    const int start = text.length() - Tail;
    if (start < 0)
        return -1;
    if (Tail > 0 && qint16(Checksum(text, start, -1)) != TailChecksum)
        return -2;
    ReplaceAt(text, start);
    if (Tail == 0)
        return 0;
    if (Removed == 0)
        return 1;
    return InsertedText.isEmpty() ? 3 : 2;
}

// The keys that, typed at the end of text, erase its tail and type the changed tail. The tail is
// matched on its plain code units here, so a line feed and a soft hyphen in text stand for the
// paragraph separator and the word joiner of the old tail.
QString CInputChange::KeyString(QString &text, bool apply) const
{
    if (Tail < 0 || Tail > text.length())
        return QString();
    if (Tail == 0) {
        if (apply)
            text += InsertedText;
        return InsertedText;
    }
    const int start = text.length() - Tail;
    if (qint16(CodeUnitSum(text, start, -1, false)) != TailChecksum)
        return QString();
    const QString keys = QString(Tail, QChar(0x0008)) + InsertedText + text.mid(start + Removed);
    if (apply)
        ReplaceAt(text, start);
    return keys;
}

// A change with an old tail behind it (checksum not 0) gives no text.
QString CInputChange::Inserted(bool plain) const
{
    if (TailChecksum != 0)
        return QString();
    if (!plain)
        return InsertedText;
    QString text = InsertedText;
    text.remove(SoftHyphen);
    text.remove(WordJoiner);
    return text;
}

int CInputChange::Checksum(const QString &text, int from, int count)
{
    return CodeUnitSum(text, from, count, true);
}

void CInputChange::Clear()
{
    *this = CInputChange();
}

bool CInputChange::IsEmpty() const
{
    return Removed == 0 && InsertedText.isEmpty();
}

bool CInputChange::IsAtEnd() const
{
    return Tail == 0;
}

void CInputChange::ReplaceSoftHyphens()
{
    InsertedText.replace(SoftHyphen, WordJoiner);
}

void CInputChange::ReplaceAt(QString &text, int at) const
{
    text.remove(at, Removed);
    text.insert(at, InsertedText);
}
