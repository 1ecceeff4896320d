/*
 * Checks CInputChange and CTextSnapshot. CInputChange describes an edit between two texts as a
 * Position in the old text, a Tail of old characters from there to its end, a count of Removed
 * characters, the InsertedText and a checksum of the tail. CTextSnapshot is a text together with
 * the Offset at which it starts. Compute diffs two snapshots or two strings and stamps the time it
 * is given. ApplyTo and KeyString then replay the change on another text, either at Position or,
 * with fromEnd, where the old tail matches that text's end. The remaining tests cover the
 * checksum, building changes from inserted or deleted text, the Inserted, ReplaceSoftHyphens and
 * Clear helpers, and how snapshots compare and merge.
 */
#include "inputchange.h"
#include "textsnapshot.h"

#include <QtTest>

#include <limits>

class TestTextChange : public QObject
{
    Q_OBJECT

private slots:
    void compute_data();
    void compute();
    void applyTo_data();
    void applyTo();
    void keyString_data();
    void keyString();
    void negativeTailIsRefused();
    void checksum_data();
    void checksum();
    void fromTextAndDeletion();
    void inserted_data();
    void inserted();
    void clearAndFlags();
    void endsBefore_data();
    void endsBefore();
    void merge_data();
    void merge();
};

namespace {

// KeyString emits Backspace to delete; in checksums a paragraph separator counts as a line feed
// (10) and a word joiner as a soft hyphen (173).
const QString Backspace(QChar(0x0008));
const QString ParagraphSeparator(QChar(0x2029));
const QString WordJoiner(QChar(0x2060));
const QString SoftHyphen(QChar(0x00AD));

// Diffs two plain strings at time 1, which is enough for tests that only apply the change.
CInputChange changeOf(const QString &oldText, const QString &newText)
{
    CInputChange change;
    change.Compute(oldText, newText, 1);
    return change;
}

} // namespace

void TestTextChange::compute_data()
{
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<int>("oldOffset");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("newOffset");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("tail");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("checksum");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("oldCleared");

    // abcdef → abXYef: the common start 'ab' gives Position 2; the old rest 'cdef' is a Tail of 4,
    // of which 2 are Removed; the checksum is 99 + 100 + 101 + 102 = 402.
    QTest::newRow("replaced") << "abcdef" << 0 << "abXYef" << 0
                              << 2 << 4 << 2 << "XY" << 402 << false << false;
    // Nothing changed: Compute returns true, Position is the end, and the inserted text stays
    // null.
    QTest::newRow("unchanged") << "abc" << 0 << "abc" << 0
                               << 3 << 0 << 0 << QString() << 0 << true << false;
    QTest::newRow("appended") << "abc" << 0 << "abcd" << 0
                              << 3 << 0 << 0 << "d" << 0 << false << false;
    // The tail 'bc' is summed from the old text: 98 + 99 = 197.
    QTest::newRow("inserted") << "abc" << 0 << "aXbc" << 0
                              << 1 << 2 << 0 << "X" << 197 << false << false;
    // The common start is taken greedily, so removing one of three equal letters is placed after
    // the first two: Position 2, with the tail 'a' summing to 97.
    QTest::newRow("deleted in a run lands at its end") << "aaa" << 0 << "aa" << 0
                                                       << 2 << 1 << 1 << QString() << 97 << false << false;
    QTest::newRow("inserted in a run lands at its end") << "aa" << 0 << "aaa" << 0
                                                        << 2 << 0 << 0 << "a" << 0 << false << false;
    // The whole new text matches as prefix, so the old 'ab' after it is removed: 97 + 98 = 195.
    QTest::newRow("prefix uses up the new text") << "abab" << 0 << "ab" << 0
                                                 << 2 << 2 << 2 << QString() << 195 << false << false;
    QTest::newRow("all deleted") << "abc" << 0 << "" << 0
                                 << 0 << 3 << 3 << QString() << 294 << false << false;
    QTest::newRow("from nothing") << "" << 0 << "ab" << 0
                                  << 0 << 0 << 0 << "ab" << 0 << false << false;
    // The tail 'a', paragraph separator, word joiner sums to 97 + 10 + 173.
    QTest::newRow("separators in the tail")
        << "a" + ParagraphSeparator + WordJoiner << 0 << "b" + ParagraphSeparator + WordJoiner << 0
        << 0 << 3 << 1 << "b" << 97 + 10 + 173 << false << false;
    // The new window at offset 6 is compared with the old text from there, 'world', so only '!' is
    // new, at the old end, 11.
    QTest::newRow("window moved on") << "hello world" << 0 << "world!" << 6
                                     << 11 << 0 << 0 << "!" << 0 << false << false;
    // A window that starts exactly at the old end still joins it: 'de' is appended at 3.
    QTest::newRow("window starts at the old end") << "abc" << 0 << "de" << 3
                                                  << 3 << 0 << 0 << "de" << 0 << false << false;
    // A new window that starts before the old one, or past its end, is not diffed: the old
    // snapshot is cleared to a null text at offset 0, and the whole new text counts as inserted at
    // 0.
    QTest::newRow("window moved back") << "hello" << 5 << "abc" << 2
                                       << 0 << 0 << 0 << "abc" << 0 << false << true;
    QTest::newRow("window beyond the old end") << "abc" << 0 << "xyz" << 10
                                               << 0 << 0 << 0 << "xyz" << 0 << false << true;
}

void TestTextChange::compute()
{
    QFETCH(QString, oldText);
    QFETCH(int, oldOffset);
    QFETCH(QString, newText);
    QFETCH(int, newOffset);
    QFETCH(int, position);
    QFETCH(int, tail);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(int, checksum);
    QFETCH(bool, empty);
    QFETCH(bool, oldCleared);

    CInputChange change;
    CTextSnapshot old(oldText, oldOffset);
    // Compute also updates old in place, as checked below, which is why old is a named variable
    // rather than a temporary.
    QCOMPARE(change.Compute(old, CTextSnapshot(newText, newOffset), 4711), empty);
    QCOMPARE(change.Empty, empty);
    QCOMPARE(change.Position, position);
    QCOMPARE(change.Tail, tail);
    QCOMPARE(change.Removed, removed);
    QCOMPARE(change.InsertedText, inserted);
    // Null and empty are told apart: a diff that inserts nothing leaves InsertedText null.
    QCOMPARE(change.InsertedText.isNull(), inserted.isNull());
    QCOMPARE(int(change.TailChecksum), checksum);
    QCOMPARE(change.Time, qint64(4711));
    // IsAtEnd holds exactly when no old text follows the change.
    QCOMPARE(change.IsAtEnd(), tail == 0);
    QCOMPARE(old.Text.isNull(), oldCleared);
    QCOMPARE(old.Offset, oldCleared ? 0 : oldOffset);

    // With both windows at 0, the string overload must give the same result.
    if (oldOffset == 0 && newOffset == 0) {
        CInputChange plain;
        QCOMPARE(plain.Compute(oldText, newText, 4711), empty);
        QCOMPARE(plain.Position, position);
        QCOMPARE(plain.Tail, tail);
        QCOMPARE(plain.Removed, removed);
        QCOMPARE(plain.InsertedText, inserted);
        QCOMPARE(plain.TailChecksum, change.TailChecksum);
    }
}

// The change turns oldText into newText and is applied to text.
void TestTextChange::applyTo_data()
{
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fromEnd");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("position");

    // Without fromEnd the change goes in at its own Position: 'cd' at 2 becomes 'XY'.
    QTest::newRow("at the position") << "abcdef" << "abXYef" << "abcdef" << false
                                     << 0 << "abXYef" << 2;
    // A Position past the end of the text is pulled in to the text's length, 2, and the change
    // keeps that new Position.
    QTest::newRow("at the position, past the end") << "abcde" << "abcdeX" << "ab" << false
                                                   << 0 << "abX" << 2;
    // With fromEnd the old tail 'cdef' must match the end of text, and the edit lands where that
    // tail starts, 6 − 4 = 2, whatever comes before it.
    QTest::newRow("replaced from the end") << "abcdef" << "abXYef" << "zzcdef" << true
                                           << 2 << "zzXYef" << 2;
    QTest::newRow("inserted before the tail") << "abc" << "aXbc" << "qqbc" << true
                                              << 1 << "qqXbc" << 1;
    QTest::newRow("deleted from the end") << "abcdef" << "abef" << "zzcdef" << true
                                          << 3 << "zzef" << 2;
    QTest::newRow("appended at the end") << "abc" << "abcd" << "xy" << true
                                         << 0 << "xyd" << 3;
    // Failures leave text as it was: −1 when text is shorter than the tail, −2 when its end
    // differs from the tail.
    QTest::newRow("text shorter than the tail") << "abcdef" << "abXYef" << "ef" << true
                                                << -1 << "ef" << 2;
    QTest::newRow("tail does not match") << "abcdef" << "abXYef" << "zzcdeg" << true
                                         << -2 << "zzcdeg" << 2;
    // A line feed in text matches a paragraph separator in the tail and stays a line feed.
    QTest::newRow("line feed matches a paragraph separator")
        << "ab" + ParagraphSeparator << "aB" + ParagraphSeparator << "qb\n" << true
        << 2 << "qB\n" << 1;
}

void TestTextChange::applyTo()
{
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QString, text);
    QFETCH(bool, fromEnd);
    QFETCH(int, status);
    QFETCH(QString, result);
    QFETCH(int, position);

    CInputChange change = changeOf(oldText, newText);
    QCOMPARE(change.ApplyTo(text, fromEnd), status);
    QCOMPARE(text, result);
    QCOMPARE(change.Position, position);
}

// The keys are checked against text; applying them must give the same text as applying the change.
void TestTextChange::keyString_data()
{
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("applied");

    // Four backspaces remove the tail 'cdef'; then the inserted 'XY' and the kept rest 'ef' are
    // typed again.
    QTest::newRow("replaced") << "abcdef" << "abXYef" << "zzcdef"
                              << Backspace.repeated(4) + "XYef" << "zzXYef";
    QTest::newRow("deleted") << "abcdef" << "abef" << "zzcdef"
                             << Backspace.repeated(4) + "ef" << "zzef";
    QTest::newRow("inserted") << "abc" << "aXbc" << "qqbc" << Backspace.repeated(2) + "Xbc" << "qqXbc";
    QTest::newRow("appended") << "abc" << "abcd" << "xy" << "d" << "xyd";
    QTest::newRow("tail longer than the text") << "abcdef" << "abXYef" << "ef" << "" << "ef";
    QTest::newRow("tail does not match") << "abcdef" << "abXYef" << "zzcdeg" << "" << "zzcdeg";
    // Retyped tail characters come out with a line feed in place of a paragraph separator.
    QTest::newRow("line feed stands for a paragraph separator")
        << "ab" + ParagraphSeparator << "aB" + ParagraphSeparator << "qb\n"
        << Backspace.repeated(2) + "B\n" << "qB\n";
    // The matching runs one way only: a paragraph separator in text does not match one in the
    // tail, so no keys are produced.
    QTest::newRow("paragraph separator does not match itself")
        << "ab" + ParagraphSeparator << "aB" + ParagraphSeparator << "qb" + ParagraphSeparator
        << "" << "qb" + ParagraphSeparator;
}

void TestTextChange::keyString()
{
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QString, text);
    QFETCH(QString, keys);
    QFETCH(QString, applied);

    const CInputChange change = changeOf(oldText, newText);
    QString untouched = text;
    // With false, KeyString only works out the keys and leaves its argument as it was; with true
    // it also applies them.
    QCOMPARE(change.KeyString(untouched, false), keys);
    QCOMPARE(untouched, text);
    QCOMPARE(change.KeyString(text, true), keys);
    QCOMPARE(text, applied);
}

void TestTextChange::negativeTailIsRefused()
{
    CInputChange change = changeOf("abcdef", "abXYef");
    // A tail below zero is refused before any matching: ApplyTo gives −3, KeyString gives nothing,
    // and text stays as it was.
    change.Tail = -1;
    QString text = "abcdef";
    QCOMPARE(change.ApplyTo(text, true), -3);
    QCOMPARE(change.KeyString(text, true), QString());
    QCOMPARE(text, QString("abcdef"));
}

void TestTextChange::checksum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sum");

    // Sums the character codes starting at from; 'cdef' gives 402, and a count of −1 runs to the
    // end.
    QTest::newRow("tail") << "abcdef" << 2 << -1 << 402;
    // c + d = 99 + 100 = 199.
    QTest::newRow("counted") << "abcdef" << 2 << 2 << 199;
    QTest::newRow("at the end") << "abc" << 3 << -1 << 0;
    // A start at or past the end sums nothing.
    QTest::newRow("past the end") << "abc" << 7 << -1 << 0;
    QTest::newRow("separators") << ParagraphSeparator + WordJoiner << 0 << -1 << 10 + 173;
    QTest::newRow("their stand-ins") << "\n" + SoftHyphen << 0 << -1 << 10 + 173;
    // 700 × 97 = 67900, more than a 16-bit TailChecksum can hold; Checksum itself returns the full
    // int.
    QTest::newRow("700 letters") << QString(700, 'a') << 0 << -1 << 67900;
    // from + count would pass INT_MAX here, yet the sum must still stop at the end: 98 + 99 + 100
    // + 101 + 102 = 500.
    QTest::newRow("the largest count") << "abcdef" << 1 << std::numeric_limits<int>::max() << 500;
    QTest::newRow("the largest count past the end")
        << "abc" << 7 << std::numeric_limits<int>::max() << 0;
    // The count of 5 is cut to the 2 characters left: e + f = 203.
    QTest::newRow("a count past the end") << "abcdef" << 4 << 5 << 203;
}

void TestTextChange::checksum()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(int, sum);

    QCOMPARE(CInputChange::Checksum(text, from, count), sum);
}

void TestTextChange::fromTextAndDeletion()
{
    CInputChange change;
    change.Time = 7;
    // FromText returns whether the change is empty: 'hello' is not, a null text is.
    QVERIFY(!change.FromText("hello", 0));
    QCOMPARE(change.InsertedText, QString("hello"));
    // A time of 0 leaves the Time set before in place; 12 replaces it.
    QCOMPARE(change.Time, qint64(7));
    QVERIFY(change.IsAtEnd());
    QVERIFY(change.FromText(QString(), 12));
    QCOMPARE(change.Time, qint64(12));

    const QString as(700, 'a');
    // FromDeletion describes removing the whole given text from Position 0; it returns whether the
    // change is empty and, given no time, keeps Time.
    QVERIFY(!change.FromDeletion(as));
    QCOMPARE(change.Position, 0);
    QCOMPARE(change.Tail, 700);
    QCOMPARE(change.Removed, 700);
    QVERIFY(change.InsertedText.isNull());
    // 67900 kept in 16 bits wraps to 67900 − 65536 = 2364.
    QCOMPARE(int(change.TailChecksum), 2364);
    QCOMPARE(change.Time, qint64(12));

    QString text = "x" + as;
    // Applied from the end, the 700 'a's match the tail of 'x' + as and are removed, leaving 'x'.
    QCOMPARE(change.ApplyTo(text, true), 3);
    QCOMPARE(text, QString("x"));
    QVERIFY(change.FromDeletion(QString()));
}

void TestTextChange::inserted_data()
{
    QTest::addColumn<int>("checksum");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("result");

    // plain drops the soft hyphen and the word joiner; otherwise the text comes back as it was
    // inserted.
    QTest::newRow("plain") << 0 << true << "abc";
    QTest::newRow("as inserted") << 0 << false << "a" + SoftHyphen + "b" + WordJoiner + "c";
    // Any non-zero TailChecksum makes Inserted return an empty string, plain or not.
    QTest::newRow("with a tail, plain") << 402 << true << "";
    QTest::newRow("with a tail, as inserted") << 402 << false << "";
}

void TestTextChange::inserted()
{
    QFETCH(int, checksum);
    QFETCH(bool, plain);
    QFETCH(QString, result);

    CInputChange change;
    change.FromText("a" + SoftHyphen + "b" + WordJoiner + "c", 0);
    change.TailChecksum = qint16(checksum);
    QCOMPARE(change.Inserted(plain), result);
}

void TestTextChange::clearAndFlags()
{
    CInputChange change;
    change.Compute("abcdef", "abXYef", 99);
    QVERIFY(!change.IsEmpty());
    // With no soft hyphen, ReplaceSoftHyphens leaves the text alone; otherwise each soft hyphen
    // becomes a word joiner.
    change.ReplaceSoftHyphens();
    QCOMPARE(change.InsertedText, QString("XY"));
    change.InsertedText = "a" + SoftHyphen + SoftHyphen;
    change.ReplaceSoftHyphens();
    QCOMPARE(change.InsertedText, "a" + WordJoiner + WordJoiner);

    // Clear resets every field, sets the Empty flag and returns Time to 0.
    change.Clear();
    QVERIFY(change.Empty);
    QVERIFY(change.IsEmpty());
    QCOMPARE(change.Position, 0);
    QCOMPARE(change.Tail, 0);
    QCOMPARE(change.Removed, 0);
    QCOMPARE(int(change.TailChecksum), 0);
    QVERIFY(change.InsertedText.isNull());
    QCOMPARE(change.Time, qint64(0));

    // IsEmpty looks at the fields, not just the Empty flag: a removal count alone makes it false.
    change.Removed = 1;
    QVERIFY(!change.IsEmpty());
}

void TestTextChange::endsBefore_data()
{
    QTest::addColumn<int>("otherOffset");
    QTest::addColumn<bool>("before");

    QTest::newRow("inside") << 7 << false;
    QTest::newRow("right behind") << 8 << true;
    QTest::newRow("further on") << 9 << true;
}

void TestTextChange::endsBefore()
{
    QFETCH(int, otherOffset);
    QFETCH(bool, before);

    // 'hello' at 3 covers offsets 3 to 7, so it ends before a snapshot at 8, one that starts right
    // behind it, but not before one at 7.
    const CTextSnapshot snapshot("hello", 3);
    QCOMPARE(snapshot.EndsBefore(CTextSnapshot("x", otherOffset)), before);
}

void TestTextChange::merge_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("laterText");
    QTest::addColumn<int>("laterOffset");
    QTest::addColumn<QString>("mergedText");
    QTest::addColumn<int>("mergedOffset");

    // The later text overwrites from its own offset: 'wor' at 6 gives way to 'world!'.
    QTest::newRow("overlapping") << "hello wor" << 0 << "world!" << 6 << "hello world!" << 0;
    QTest::newRow("adjoining") << "abc" << 10 << "def" << 13 << "abcdef" << 10;
    // A gap is not kept: the later text is appended directly.
    QTest::newRow("with a gap") << "abc" << 0 << "xyz" << 10 << "abcxyz" << 0;
    // A later text that starts before this one replaces the text, but the offset stays at 5.
    QTest::newRow("later starts before") << "abc" << 5 << "xy" << 2 << "xy" << 5;
    // Offset −1 means not yet placed: the later snapshot is taken whole, offset included.
    QTest::newRow("not placed yet") << "abc" << -1 << "xy" << 4 << "xy" << 4;
}

void TestTextChange::merge()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QString, laterText);
    QFETCH(int, laterOffset);
    QFETCH(QString, mergedText);
    QFETCH(int, mergedOffset);

    CTextSnapshot snapshot(text, offset);
    snapshot.Merge(CTextSnapshot(laterText, laterOffset));
    QCOMPARE(snapshot.Text, mergedText);
    QCOMPARE(snapshot.Offset, mergedOffset);

    // Clear leaves a null text at offset 0.
    snapshot.Clear();
    QVERIFY(snapshot.Text.isNull());
    QCOMPARE(snapshot.Offset, 0);
}

QTEST_GUILESS_MAIN(TestTextChange)
#include "tst_textchange.moc"
