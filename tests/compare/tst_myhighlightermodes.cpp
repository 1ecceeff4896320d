/*
 * Tests CMyHighlighter's word-number cursor marks, log keyword marks, last-blocks, mark-at and
 * mark-before modes, line words and word lists, and when each setter or slot re-marks. NthWord is
 * checked as a static function on a bare QTextDocument. modes applies a setup lambda to a fresh
 * fixture and compares the Marks string, where '.' is unmarked and '|' marks a block separator.
 * remarking counts re-marked blocks and expects either every block or none.
 */
#include "highlighterfixture.h"

#include <QtTest>

#include <limits>

using HighlighterCall = std::function<void(CMyHighlighter &)>;
// Rows can then carry lambdas that act on the highlighter alone, without the rest of the fixture.
Q_DECLARE_METATYPE(HighlighterCall)

class TestMyHighlighterModes : public QObject
{
    Q_OBJECT

private slots:
    void nthWord_data();
    void nthWord();
    void modes_data();
    void modes();
    void remarking_data();
    void remarking();
    void enabledFlagTakesEffectAtNextRemark();
    void blockCountChangedRemarksThroughMetaObject();
};

// length includes the trailing space and trimmedLength leaves it out: word 0 of "one two\nthree
// four" is "one " at 0, with lengths 4 and 3. Without compensation, word 2 is reported at 7, the
// separator, one position short of "three" at 8.
void TestMyHighlighterModes::nthWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("compensate");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("startInBlock");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("trimmedLength");

    const QString two = QStringLiteral("one two\nthree four");
    QTest::newRow("first word") << two << 0 << true << true << 0 << 0 << 4 << 3;
    QTest::newRow("last word of a block") << two << 1 << true << true << 4 << 4 << 3 << 3;
    QTest::newRow("second block, compensated") << two << 2 << true << true << 8 << 0 << 6 << 5;
    QTest::newRow("second block, not compensated")
        << two << 2 << false << true << 7 << 7 << 1 << 0;
    // In "one\n\ntwo three", "one" takes 0..2, 3 is its separator, 4 is the empty block's
    // separator and "two" starts at 5.
    QTest::newRow("empty block between")
        << QStringLiteral("one\n\ntwo three") << 1 << true << true << 5 << 0 << 4 << 3;
    // Word 1 of "Hello, world" is ", " at 5: the comma alone is the trimmed word.
    QTest::newRow("punctuation is a word") << QStringLiteral("Hello, world") << 1 << true << true
                                           << 5 << 5 << 2 << 1;
    QTest::newRow("negative") << two << -1 << true << false << 0 << 0 << 0 << 0;
    QTest::newRow("empty document") << QString() << 0 << true << false << 0 << 0 << 0 << 0;
}

void TestMyHighlighterModes::nthWord()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(bool, compensate);
    QFETCH(bool, found);

    QTextDocument document(text);
    CMyHighlighter::WordSpan word;
    // NthWord is static; with found false the remaining columns are not checked.
    QCOMPARE(CMyHighlighter::NthWord(&document, n, compensate, &word), found);
    if (!found)
        return;
    CompareWordSpan(word);
}

void TestMyHighlighterModes::modes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FixtureCall>("setup");
    QTest::addColumn<QString>("marks");

    // Difference marks over the whole text, for the modes that reset ranges.
    const auto withDiffs = [](CHighlighterFixture &f) {
        // characterCount includes the final separator, so this single run covers every position of
        // the text.
        f.SetRuns({Run(0, f.Document.characterCount())}, {});
        f.Highlighter->SetExamineDiff(&f.Diff, true);
        f.Highlighter->SetDiffMarking(true, false, false);
    };
    const QString two = QStringLiteral("one two\nthree four");

    // The four-argument form takes a word number, slot, no-re-mark flag and enabled flag and marks
    // the trimmed word; the five-argument form puts a length after the word number.
    QTest::newRow("word number 0 is the first word")
        << two << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetCursorMark(0, 0, false, true);
           })
        << "ggg....|..........";
    // Word 2 is "three", marked 'g' by slot 0 over its trimmed 5 characters; word 3 is "four",
    // marked 'r' by slot 2.
    QTest::newRow("word numbers count the words of earlier paragraphs")
        << two << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetCursorMark(2, 0, false, true);
               f.Highlighter->SetCursorMark(3, 2, false, true);
           })
        << ".......|ggggg.rrrr";
    // Word 1 of "one\n\ntwo" is "two" at 5..7, marked 'b' by slot 3; the empty block shows only
    // its separator.
    QTest::newRow("an empty paragraph takes no word number")
        << "one\n\ntwo" << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetCursorMark(1, 3, false, true);
           })
        << "...||bbb";
    // Length 5 from word 0 of "ab cdefg" runs across the space and covers "ab cd".
    QTest::newRow("length 5 marks five characters")
        << "ab cdefg" << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetCursorMark(0, 5, 0, false, true);
           })
        << "ggggg...";
    QTest::newRow("length 0 marks the word without its trailing space")
        << "Hello, world" << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetCursorMark(0, 0, 0, false, true);
           })
        << "ggggg.......";
    QTest::newRow("a comma keeps its mark, its space does not")
        << "Hello, world" << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetCursorMark(1, 0, false, true);
           })
        << ".....g......";
    // Slots 0 and 1 on word 1 merge into 'm', and slot 2 on the same word is not shown.
    QTest::newRow("slots 0 and 1 on one word number merge")
        << two << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetCursorMark(1, 0, false, true);
               f.Highlighter->SetCursorMark(1, 1, false, true);
               f.Highlighter->SetCursorMark(1, 2, false, true);
           })
        << "....mmm|..........";
    QTest::newRow("slots 0 and 1 on different word numbers")
        << two << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetCursorMark(0, 0, false, true);
               f.Highlighter->SetCursorMark(3, 1, false, true);
           })
        << "ggg....|......uuuu";
    QTest::newRow("a word number past the last word marks nothing")
        << two << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetCursorMark(std::numeric_limits<int>::max(), 0, false, true);
           })
        << ".......|..........";
    // The length is cut at the end of word 1's block: "two" covers 4..6 and nothing reaches the
    // second block.
    QTest::newRow("the largest mark length marks up to the block's end")
        << two << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetCursorMark(1, std::numeric_limits<int>::max(), 0, false, true);
           })
        << "....ggg|..........";
    // Slot 0's word mark at 5 lands on "two" and replaces slot 2's cursor mark there.
    QTest::newRow("word marks come after word-number marks")
        << two << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetCursorMark(1, 2, false, true);
               f.Highlighter->SetWordMark(5, 0, false, false, true);
           })
        << "....ggg|..........";
    // Each matching line takes one format across its whole length; setting log marking does not
    // re-mark by itself, hence the rehighlight.
    QTest::newRow("log keywords, one format per line")
        << "Build SUCCESS\nwarning: unused\nmissing: without Prototype\nall fine"
        << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetLogMarking(true);
               f.Highlighter->rehighlight();
           })
        << "SSSSSSSSSSSSS|WWWWWWWWWWWWWWW|EEEEEEEEEEEEEEEEEEEEEEEEEE|........";
    QTest::newRow("warning with error is marked as an error")
        << "a warning about an error" << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetLogMarking(true);
               f.Highlighter->rehighlight();
           })
        << "EEEEEEEEEEEEEEEEEEEEEEEE";
    // Last-blocks mode clears the difference marks over every block, here with count 1 and below
    // with INT_MIN.
    QTest::newRow("last-blocks mode wipes difference marks")
        << "ab\ncd\nef" << FixtureCall([withDiffs](CHighlighterFixture &f) {
               withDiffs(f);
               f.Highlighter->SetMarkLastBlocks(1, true);
           })
        << "..|..|..";
    QTest::newRow("last-blocks mode with the smallest count")
        << "ab\ncd\nef" << FixtureCall([withDiffs](CHighlighterFixture &f) {
               withDiffs(f);
               f.Highlighter->SetMarkLastBlocks(std::numeric_limits<int>::min(), true);
           })
        << "..|..|..";
    // A line word still marks its block in last-blocks mode: "ef" colours the third block.
    QTest::newRow("last-blocks mode with the largest count keeps line words")
        << "ab\ncd\nef" << FixtureCall([withDiffs](CHighlighterFixture &f) {
               withDiffs(f);
               f.Highlighter->SetLineWords({QStringLiteral("ef")}, true);
               f.Highlighter->SetMarkLastBlocks(std::numeric_limits<int>::max(), true);
           })
        << "..|..|EE";
    QTest::newRow("last-blocks mode keeps line words")
        << "ab\ncd\nef" << FixtureCall([withDiffs](CHighlighterFixture &f) {
               withDiffs(f);
               // Line words ignore case: "C" matches "cd".
               f.Highlighter->SetLineWords({QStringLiteral("C")}, true);
               f.Highlighter->SetMarkLastBlocks(2, true);
           })
        << "..|EE|..";
    // Mark-at clears the difference mark at its one position; at 2, the separator of "ab\ncd\nef",
    // nothing visible changes.
    QTest::newRow("mark at clears one character of a difference run")
        << "the cat sat" << FixtureCall([withDiffs](CHighlighterFixture &f) {
               withDiffs(f);
               f.Highlighter->SetMarkAt(5, true);
           })
        << "rrrrr.rrrrr";
    QTest::newRow("mark at in a later block")
        << "ab\ncd\nef" << FixtureCall([withDiffs](CHighlighterFixture &f) {
               withDiffs(f);
               f.Highlighter->SetMarkAt(4, true);
           })
        << "rr|r.|rr";
    QTest::newRow("mark at on a block separator shows nothing")
        << "ab\ncd\nef" << FixtureCall([withDiffs](CHighlighterFixture &f) {
               withDiffs(f);
               f.Highlighter->SetMarkAt(2, true);
           })
        << "rr|rr|rr";
    // Mark-before 4 clears positions 0..3, leaving 'r' on 'd' at 4 and on the third block.
    QTest::newRow("mark before clears up to the position, across blocks")
        << "ab\ncd\nef" << FixtureCall([withDiffs](CHighlighterFixture &f) {
               withDiffs(f);
               f.Highlighter->SetMarkBefore(4, true);
           })
        << "..|.r|rr";
    // The word mark is stored without a re-mark; SetMarkBefore re-marks and leaves only position 6
    // of "cat" marked.
    QTest::newRow("mark before clears word marks")
        << "the cat sat" << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetWordMark(4, 0, true, false, true);
               f.Highlighter->SetMarkBefore(6, true);
           })
        << "......g....";
    // Line words match inside longer words and ignoring case, and colour the whole block 'E'.
    QTest::newRow("a line word inside a longer word marks the whole block")
        << "the concatenation\nnone here" << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetLineWords({QStringLiteral("dog"), QStringLiteral("CAT")}, true);
           })
        << "EEEEEEEEEEEEEEEEE|.........";
    // Listed words match only as whole words, ignoring case: "Cat" at 16..18 matches, the "cat"
    // inside "concatenate" does not.
    QTest::newRow("listed words only as whole words")
        << "cat concatenate Cat." << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetWordList({QStringLiteral("cat")}, true);
           })
        << "YYY.............YYY.";
    // Entries are patterns: "c.t" matches "cat" and "cot" but not "cart".
    QTest::newRow("a listed word is a pattern")
        << "cat cot cart" << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetWordList({QStringLiteral("c.t")}, true);
           })
        << "YYY.YYY.....";
    // The invalid "(" marks nothing, while "cat" still marks both places, including 5..7 after the
    // parenthesis.
    QTest::newRow("an invalid pattern marks nothing")
        << "cat (cat" << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetWordList({QStringLiteral("("), QStringLiteral("cat")}, true);
           })
        << "YYY..YYY";
    // "a*" marks "aa" at 0, then matches empty at 2, which stops that pattern's search, so the
    // second "aa" stays unmarked; "b" at 3 is still marked.
    QTest::newRow("a match of length 0 ends the search")
        << "aa b aa" << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetWordList({QStringLiteral("a*"), QStringLiteral("b")}, true);
           })
        << "YY.Y...";
    // The listed word's 'Y' lies over the line word's 'E', which colours the rest of the line.
    QTest::newRow("listed words over line words")
        << "cat dog" << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetLineWords({QStringLiteral("dog")}, true);
               f.Highlighter->SetWordList({QStringLiteral("cat")}, true);
           })
        << "YYYEEEE";
}

void TestMyHighlighterModes::modes()
{
    QFETCH(QString, text);
    QFETCH(FixtureCall, setup);
    QFETCH(QString, marks);

    CHighlighterFixture fixture(text);
    // Setups that call no rehighlight rely on their setters re-marking by themselves.
    setup(fixture);
    QCOMPARE(Marks(fixture.Document), marks);
}

// A setter called with the values a new highlighter starts with does not re-mark. A changed value
// re-marks even while its enabled flag is false, and a change of the enabled flag alone does not
// re-mark.
void TestMyHighlighterModes::remarking_data()
{
    QTest::addColumn<HighlighterCall>("setup");
    QTest::addColumn<HighlighterCall>("call");
    QTest::addColumn<bool>("remarks");

    using H = CMyHighlighter;
    const HighlighterCall none = [](H &) {};
    const QStringList list = {QStringLiteral("a"), QStringLiteral("b")};
    const QStringList reversed = {QStringLiteral("b"), QStringLiteral("a")};
    const HighlighterCall textChanged = [](H &h) { h.slot_TextChanged(); };
    const HighlighterCall blockCountChanged = [](H &h) { h.slot_BlockCountChanged(7); };

    QTest::newRow("word number at construction values")
        << none << HighlighterCall([](H &h) { h.SetCursorMark(-1, 0, 0, false, true); }) << false;
    QTest::newRow("new word number")
        << none << HighlighterCall([](H &h) { h.SetCursorMark(2, 0, false, true); }) << true;
    QTest::newRow("word number, no re-mark asked")
        << none << HighlighterCall([](H &h) { h.SetCursorMark(2, 0, true, true); }) << false;
    QTest::newRow("same word number, enabled flag changes")
        << HighlighterCall([](H &h) { h.SetCursorMark(2, 1, 0, false, true); })
        << HighlighterCall([](H &h) { h.SetCursorMark(2, 0, false, false); }) << false;
    QTest::newRow("same word number, new length")
        << HighlighterCall([](H &h) { h.SetCursorMark(2, 0, false, true); })
        << HighlighterCall([](H &h) { h.SetCursorMark(2, 5, 0, false, true); }) << true;
    QTest::newRow("word number slot 4 ignored")
        << none << HighlighterCall([](H &h) { h.SetCursorMark(2, 4, false, true); }) << false;
    // Log marking alone does not re-mark, which is why the log rows in modes call rehighlight.
    QTest::newRow("log marking")
        << none << HighlighterCall([](H &h) { h.SetLogMarking(true); }) << false;
    QTest::newRow("mark at, construction value")
        << none << HighlighterCall([](H &h) { h.SetMarkAt(-1, true); }) << false;
    QTest::newRow("mark at, new position while off")
        << none << HighlighterCall([](H &h) { h.SetMarkAt(3, false); }) << true;
    QTest::newRow("mark before, construction value")
        << none << HighlighterCall([](H &h) { h.SetMarkBefore(0, true); }) << false;
    QTest::newRow("mark before, new position")
        << none << HighlighterCall([](H &h) { h.SetMarkBefore(3, true); }) << true;
    QTest::newRow("last blocks, construction value")
        << none << HighlighterCall([](H &h) { h.SetMarkLastBlocks(0, true); }) << false;
    QTest::newRow("last blocks, new count")
        << none << HighlighterCall([](H &h) { h.SetMarkLastBlocks(1, true); }) << true;
    QTest::newRow("line words, empty list")
        << none << HighlighterCall([](H &h) { h.SetLineWords({}, true); }) << false;
    QTest::newRow("line words, same list, enabled flag changes")
        << HighlighterCall([list](H &h) { h.SetLineWords(list, true); })
        << HighlighterCall([list](H &h) { h.SetLineWords(list, false); }) << false;
    // The order of the list counts: the same words reversed still re-mark.
    QTest::newRow("line words, same words in another order")
        << HighlighterCall([list](H &h) { h.SetLineWords(list, true); })
        << HighlighterCall([reversed](H &h) { h.SetLineWords(reversed, true); }) << true;
    QTest::newRow("word list, same list")
        << HighlighterCall([list](H &h) { h.SetWordList(list, true); })
        << HighlighterCall([list](H &h) { h.SetWordList(list, true); }) << false;
    QTest::newRow("word list, new list while off")
        << none << HighlighterCall([list](H &h) { h.SetWordList(list, false); }) << true;
    // slot_TextChanged re-marks only while a word-number mark on slot 0 or 1 is on, not one on
    // slot 2 only.
    QTest::newRow("text changed, word number slot 0 on")
        << HighlighterCall([](H &h) { h.SetCursorMark(1, 0, true, true); }) << textChanged
        << true;
    QTest::newRow("text changed, word number slot 1 on")
        << HighlighterCall([](H &h) { h.SetCursorMark(1, 1, true, true); }) << textChanged
        << true;
    QTest::newRow("text changed, only word number slot 2 on")
        << HighlighterCall([](H &h) { h.SetCursorMark(1, 2, true, true); }) << textChanged
        << false;
    // slot_BlockCountChanged re-marks only while last-blocks mode is on; count 0 keeps the
    // construction value but switches the mode on.
    QTest::newRow("block count changed, last blocks on")
        << HighlighterCall([](H &h) { h.SetMarkLastBlocks(0, true); }) << blockCountChanged
        << true;
    QTest::newRow("block count changed, last blocks off") << none << blockCountChanged << false;
}

void TestMyHighlighterModes::remarking()
{
    QFETCH(HighlighterCall, setup);
    QFETCH(HighlighterCall, call);
    QFETCH(bool, remarks);

    CHighlighterFixture fixture(QStringLiteral("one two\nthree four"));
    setup(*fixture.Highlighter);
    QCoreApplication::processEvents();
    fixture.TakeMarkedBlocks();
    call(*fixture.Highlighter);
    QCoreApplication::processEvents();
    // Each re-mark covers the whole document, so the count is blockCount, here 2, or 0.
    QCOMPARE(fixture.TakeMarkedBlocks(), remarks ? fixture.Document.blockCount() : 0);
}

// Turning both marks off without a new value keeps them on screen; only the rehighlight drops
// them.
void TestMyHighlighterModes::enabledFlagTakesEffectAtNextRemark()
{
    const QStringList words = {QStringLiteral("two")};
    CHighlighterFixture fixture(QStringLiteral("one two\nthree four"));
    fixture.Highlighter->SetLineWords(words, true);
    fixture.Highlighter->SetCursorMark(3, 0, false, true);
    QCOMPARE(Marks(fixture.Document), QStringLiteral("EEEEEEE|......gggg"));

    fixture.Highlighter->SetLineWords(words, false);
    fixture.Highlighter->SetCursorMark(3, 0, false, false);
    QCOMPARE(Marks(fixture.Document), QStringLiteral("EEEEEEE|......gggg"));
    fixture.Highlighter->rehighlight();
    QCOMPARE(Marks(fixture.Document), QStringLiteral(".......|.........."));
}

void TestMyHighlighterModes::blockCountChangedRemarksThroughMetaObject()
{
    CHighlighterFixture fixture(QStringLiteral("ab\ncd"));
    fixture.SetRuns({Run(0, 5)}, {});
    fixture.Highlighter->SetExamineDiff(&fixture.Diff, true);
    fixture.Highlighter->SetDiffMarking(true, false, false);
    fixture.Highlighter->slot_DiffChanged();
    // Count 0 is the construction value, so this call does not re-mark and the difference marks
    // stay.
    fixture.Highlighter->SetMarkLastBlocks(0, true);
    QCOMPARE(Marks(fixture.Document), QStringLiteral("rr|rr"));

    // invokeMethod returns true only if it finds the slot by this name with an int argument; the
    // call is direct, and the re-mark in last-blocks mode wipes the difference marks.
    QVERIFY(QMetaObject::invokeMethod(fixture.Highlighter, "slot_BlockCountChanged",
                                      Q_ARG(int, 3)));
    QCOMPARE(Marks(fixture.Document), QStringLiteral("..|.."));
}

// QTEST_MAIN creates the application object and runs every private slot as a test.
QTEST_MAIN(TestMyHighlighterModes)
#include "tst_myhighlightermodes.moc"
