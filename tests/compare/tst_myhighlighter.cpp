/*
 * Tests CMyHighlighter's difference marks and word marks, and when each call re-marks the
 * document. Each test builds a CHighlighterFixture around a QTextDocument and configures its
 * highlighter. It then checks either the string from Marks, with one character per position, '.'
 * for an unmarked one and '|' at each block separator, or the count from TakeMarkedBlocks.
 * Data-driven tests carry their setup steps as FixtureCall lambdas. The highlighter keeps one last
 * word start for the whole program, so tests that depend on it call ResetLastWordStart first, and
 * the order of SetWordMark calls inside a test matters.
 */
#include "highlighterfixture.h"

#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QtTest>

// QTest::addColumn and QFETCH need QList<CDiffRun> registered as a metatype before diffRuns_data
// can store it in a row.
Q_DECLARE_METATYPE(QList<CDiffRun>)

class TestMyHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void newHighlighterMarksNothing();
    void publicSlots();
    void remarking_data();
    void remarking();
    void diffRuns_data();
    void diffRuns();
    void diffMarkingOffKeepsMarksUntilRemark();
    void marksFollowComparison();
    void wordAt_data();
    void wordAt();
    void wordMarks_data();
    void wordMarks();
    void wordMarkReplacesDiffMark();
    void wordMarkEnabledFlagTakesEffectAtNextRemark();
    void lastWordStartSharedByAllHighlighters();
    void outsidePositionResetsLastWordStart_data();
    void outsidePositionResetsLastWordStart();

private:
    static void ResetLastWordStart();
};

// LastWordStart is one value for the whole program: start each test that relies on it afresh.
void TestMyHighlighter::ResetLastWordStart()
{
    CHighlighterFixture fixture(QStringLiteral("x"));
    // Position -2 lies outside the text, and outsidePositionResetsLastWordStart shows that such a
    // call with the fourth argument true forgets the shared word start; the fixture and its
    // highlighter are thrown away right after.
    fixture.Highlighter->SetWordMark(-2, 0, false, true, true);
}

// Runs are set but no comparison is attached, so a full rehighlight visits both blocks yet leaves
// all 7 + 14 positions unmarked.
void TestMyHighlighter::newHighlighterMarksNothing()
{
    CHighlighterFixture fixture(QStringLiteral("the cat\nsat on the mat"));
    fixture.SetRuns({Run(0, 5)}, {Run(0, 5)});
    fixture.Highlighter->rehighlight();
    QCOMPARE(fixture.TakeMarkedBlocks(), 2);
    QCOMPARE(Marks(fixture.Document), QStringLiteral(".......|.............."));
    QCOMPARE(fixture.Highlighter->parent(), &fixture.Document);
}

void TestMyHighlighter::publicSlots()
{
    // Every method the class adds past QSyntaxHighlighter must be public, and there must be
    // exactly these three slots in this order; blockCountChangedRemarksThroughMetaObject calls
    // slot_BlockCountChanged by its name string.
    const QMetaObject &meta = CMyHighlighter::staticMetaObject;
    QCOMPARE(meta.superClass(), &QSyntaxHighlighter::staticMetaObject);
    QStringList names;
    // methodOffset skips the methods inherited from QSyntaxHighlighter and QObject, so only the
    // class's own meta-methods are checked.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        QCOMPARE(method.access(), QMetaMethod::Public);
        names << QString::fromLatin1(method.methodSignature());
    }
    QCOMPARE(names, QStringList({"slot_TextChanged()", "slot_DiffChanged()",
                                 "slot_BlockCountChanged(int)"}));
    const int blockCountChanged = meta.indexOfSlot("slot_BlockCountChanged(int)");
    QCOMPARE(meta.method(blockCountChanged).parameterNames(),
             QList<QByteArray>({"NewBlockCount"}));
}

// Each row runs setup, throws away the blocks it marked, then runs call; remarks says whether call
// alone must re-mark at least one block.
void TestMyHighlighter::remarking_data()
{
    QTest::addColumn<FixtureCall>("setup");
    QTest::addColumn<FixtureCall>("call");
    QTest::addColumn<bool>("remarks");

    const FixtureCall none = [](CHighlighterFixture &) {};
    const FixtureCall attach = [](CHighlighterFixture &f) {
        // A second argument of true reads the exercise side of the comparison, false the typed
        // side, as the two sides' marks in diffRuns show.
        f.Highlighter->SetExamineDiff(&f.Diff, true);
    };
    const FixtureCall markOnly = [](CHighlighterFixture &f) {
        // The first argument turns difference marking on; the second and third limit the exercise
        // and typed side to runs that end before that side's confirmed position, as the limit rows
        // of diffRuns show.
        f.Highlighter->SetDiffMarking(true, true, false);
    };
    const FixtureCall attachAndMark = [](CHighlighterFixture &f) {
        f.Highlighter->SetExamineDiff(&f.Diff, false);
        f.Highlighter->SetDiffMarking(true, false, true);
    };
    const FixtureCall diffChanged = [](CHighlighterFixture &f) {
        f.Highlighter->slot_DiffChanged();
    };
    const FixtureCall markWord4 = [](CHighlighterFixture &f) {
        f.Highlighter->SetWordMark(4, 0, false, false, true);
    };

    // Attaching a comparison or switching marking on does not re-mark by itself; only
    // slot_DiffChanged re-marks, and only with a comparison attached and marking on.
    QTest::newRow("attach comparison") << none << attach << false;
    QTest::newRow("switch difference marking on") << attach << markOnly << false;
    QTest::newRow("diff changed, nothing attached") << markOnly << diffChanged << false;
    QTest::newRow("diff changed, marking off") << attach << diffChanged << false;
    QTest::newRow("diff changed, attached and on") << attachAndMark << diffChanged << true;
    // Position -1 with length 0 is treated as the values a new highlighter starts with, so nothing
    // changes and nothing is re-marked.
    QTest::newRow("word mark at construction values")
        << none << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetWordMark(-1, 0, 0, false, false, true);
           })
        << false;
    QTest::newRow("word mark at new position") << none << markWord4 << true;
    // A third argument of true stores the mark without re-marking.
    QTest::newRow("word mark, no re-mark asked")
        << none << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetWordMark(4, 0, true, false, true);
           })
        << false;
    // Only the enabled flag differs from the stored mark, which does not re-mark;
    // wordMarkEnabledFlagTakesEffectAtNextRemark shows the flag applies at the next re-mark.
    QTest::newRow("word mark unchanged, enabled flag changes")
        << markWord4 << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetWordMark(4, 0, false, false, false);
           })
        << false;
    // The six-argument form sets length 2 explicitly, which differs from the length stored by
    // markWord4, so the document is re-marked.
    QTest::newRow("word mark with new length")
        << markWord4 << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetWordMark(4, 2, 0, false, false, true);
           })
        << true;
    // Slots 4 and -1 fall outside the four slots the data tables use and are ignored without a
    // re-mark.
    QTest::newRow("word mark slot 4 ignored")
        << none << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetWordMark(4, 4, false, false, true);
           })
        << false;
    QTest::newRow("word mark slot -1 ignored")
        << none << FixtureCall([](CHighlighterFixture &f) {
               f.Highlighter->SetWordMark(4, -1, false, false, true);
           })
        << false;
}

void TestMyHighlighter::remarking()
{
    QFETCH(FixtureCall, setup);
    QFETCH(FixtureCall, call);
    QFETCH(bool, remarks);

    // Without the reset, a word start left over from an earlier row or test could suppress the
    // re-mark that "word mark at new position" expects.
    ResetLastWordStart();
    CHighlighterFixture fixture(QStringLiteral("the cat\nsat on the mat"));
    setup(fixture);
    // Lets highlighting still pending from construction and setup run first, so that after the
    // take the count holds only what call causes.
    QCoreApplication::processEvents();
    fixture.TakeMarkedBlocks();
    call(fixture);
    QCoreApplication::processEvents();
    // A re-mark re-marks the blocks whose marks change, here at least one.
    QCOMPARE(fixture.TakeMarkedBlocks() > 0, remarks);
}

// Side true reads the first run list and marks with 'r', false the second with 't'. Positions
// count block separators: in "run across two blocks", Run(5,5) covers 5..9 of "the cat\nsat on",
// that is 5 and 6 in "cat", 7 the separator shown as '|', and 8 and 9 in "sat".
void TestMyHighlighter::diffRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("side");
    QTest::addColumn<bool>("limitExercise");
    QTest::addColumn<bool>("limitInput");
    QTest::addColumn<QList<CDiffRun>>("runs");
    QTest::addColumn<int>("posExercise");
    QTest::addColumn<int>("posInput");
    QTest::addColumn<QString>("marks");

    const QString cat = QStringLiteral("the cat sat on");
    const QList<CDiffRun> fourRuns = {Run(0, 2), Run(2, 3), Run(5, 1), Run(9, 2)};

    QTest::newRow("exercise side") << cat << true << false << false << QList<CDiffRun>{Run(4, 3)}
                                   << 0 << 0 << "....rrr.......";
    QTest::newRow("typed side") << cat << false << false << false << QList<CDiffRun>{Run(4, 3)}
                                << 0 << 0 << "....ttt.......";
    QTest::newRow("run across two blocks")
        << "the cat\nsat on" << true << false << false << QList<CDiffRun>{Run(5, 5)} << 0 << 0
        << ".....rr|rr....";
    QTest::newRow("run across three blocks")
        << "ab\ncd\nef" << false << false << false << QList<CDiffRun>{Run(1, 6)} << 0 << 0
        << ".t|tt|t.";
    // Run(1,2) over "ab\ncd" covers 'b' and the separator only, so the second block stays
    // unmarked.
    QTest::newRow("run ending on a separator")
        << "ab\ncd" << true << false << false << QList<CDiffRun>{Run(1, 2)} << 0 << 0 << ".r|..";
    // A run longer than the text is cut at its end: Run(1,9) over "ab" marks only 'b'.
    QTest::newRow("run past the text's end")
        << "ab" << true << false << false << QList<CDiffRun>{Run(1, 9)} << 0 << 0 << ".r";
    // With the exercise limit at 5, Run(0,2) and Run(2,3) end before 5 and are marked; Run(5,1)
    // starts at the confirmed position and Run(9,2) after it, so both stay unmarked.
    QTest::newRow("exercise limit: a run at the confirmed position and later unmarked")
        << cat << true << true << false << fourRuns << 5 << 0 << "rrrrr.........";
    QTest::newRow("typed limit") << cat << false << false << true << fourRuns << 0 << 5
                                 << "ttttt.........";
    // Only the typed limit is on, but this highlighter reads the exercise side, so all four runs
    // show: 0..5 and 9..10.
    QTest::newRow("limit of the other side does not apply")
        << cat << true << false << true << fourRuns << 5 << 5 << "rrrrrr...rr...";
    // The typed limit at 0 leaves no run before it; posExercise 14 has no effect because the
    // exercise limit is off.
    QTest::newRow("limit 0 marks nothing")
        << cat << false << false << true << fourRuns << 14 << 0 << "..............";
}

void TestMyHighlighter::diffRuns()
{
    QFETCH(QString, text);
    QFETCH(bool, side);
    QFETCH(bool, limitExercise);
    QFETCH(bool, limitInput);
    QFETCH(QList<CDiffRun>, runs);
    QFETCH(int, posExercise);
    QFETCH(int, posInput);
    QFETCH(QString, marks);

    CHighlighterFixture fixture(text);
    // The other side's list covers everything: marking it would show everywhere.
    const QList<CDiffRun> everything = {Run(0, text.length())};
    fixture.SetRuns(side ? runs : everything, side ? everything : runs);
    fixture.Diff.PosExercise = posExercise;
    fixture.Diff.PosInput = posInput;
    // Attach, then switch marking on, then signal: per the remarking rows only the final
    // slot_DiffChanged re-marks.
    fixture.Highlighter->SetExamineDiff(&fixture.Diff, side);
    fixture.Highlighter->SetDiffMarking(true, limitExercise, limitInput);
    fixture.Highlighter->slot_DiffChanged();
    QCOMPARE(Marks(fixture.Document), marks);
}

// slot_DiffChanged does not re-mark while marking is off, so the old marks stay until a full
// rehighlight clears them.
void TestMyHighlighter::diffMarkingOffKeepsMarksUntilRemark()
{
    CHighlighterFixture fixture(QStringLiteral("the cat sat"));
    fixture.SetRuns({Run(4, 3)}, {});
    fixture.Highlighter->SetExamineDiff(&fixture.Diff, true);
    fixture.Highlighter->SetDiffMarking(true, false, false);
    fixture.Highlighter->slot_DiffChanged();
    QCOMPARE(Marks(fixture.Document), QStringLiteral("....rrr...."));

    fixture.Highlighter->SetDiffMarking(false, false, false);
    fixture.Highlighter->slot_DiffChanged();
    QCOMPARE(Marks(fixture.Document), QStringLiteral("....rrr...."));

    fixture.Highlighter->rehighlight();
    QCOMPARE(Marks(fixture.Document), QStringLiteral("..........."));
}

// The main window's arrangement: one comparison, a limited highlighter on each side.
void TestMyHighlighter::marksFollowComparison()
{
    CExamineDiff diff;
    QPlainTextEdit exercise(QStringLiteral("the cat sat"));
    QPlainTextEdit input;
    // Each highlighter takes its document as its Qt parent, as newHighlighterMarksNothing checks,
    // so the widgets free it.
    auto *exerciseMarks = new CMyHighlighter(exercise.document());
    auto *inputMarks = new CMyHighlighter(input.document());
    exerciseMarks->SetExamineDiff(&diff, true);
    exerciseMarks->SetDiffMarking(true, true, false);
    inputMarks->SetExamineDiff(&diff, false);
    inputMarks->SetDiffMarking(true, false, true);

    // Each step types new text, re-runs the comparison and signals both highlighters, since a
    // comparison change alone does not re-mark.
    const auto typeAndCompare = [&](const QString &typed) {
        input.setPlainText(typed);
        diff.Compare(exercise.toPlainText(), input.toPlainText(), true);
        exerciseMarks->slot_DiffChanged();
        inputMarks->slot_DiffChanged();
    };

    // "cta" against "cat" differs at positions 4..6 on both sides.
    typeAndCompare(QStringLiteral("the cta sat"));
    QCOMPARE(Marks(*exercise.document()), QStringLiteral("....rrr...."));
    QCOMPARE(Marks(*input.document()), QStringLiteral("....ttt...."));

    // The word being typed starts at the confirmed positions: not an error yet.
    typeAndCompare(QStringLiteral("the cat sa"));
    QCOMPARE(Marks(*exercise.document()), QStringLiteral("..........."));
    QCOMPARE(Marks(*input.document()), QStringLiteral(".........."));

    // "the sat" lacks "cat ", so the exercise side marks 4..7 while the typed side has no
    // characters to mark.
    typeAndCompare(QStringLiteral("the sat"));
    QCOMPARE(Marks(*exercise.document()), QStringLiteral("....rrrr..."));
    QCOMPARE(Marks(*input.document()), QStringLiteral("......."));
}

// "the cat\nsat on" has 14 characters and a character count of 15; position 14, the final
// separator, still finds "on" at 12, while 15 is out of range.
void TestMyHighlighter::wordAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("startInBlock");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("trimmedLength");

    const QString text = QStringLiteral("the cat\nsat on");
    QTest::newRow("first word") << text << 0 << true << 0 << 0 << 3 << 3;
    QTest::newRow("inside a word") << text << 5 << true << 4 << 4 << 3 << 3;
    QTest::newRow("second block") << text << 9 << true << 8 << 0 << 3 << 3;
    QTest::newRow("last position") << text << 14 << true << 12 << 4 << 2 << 2;
    QTest::newRow("negative") << text << -1 << false << 0 << 0 << 0 << 0;
    QTest::newRow("at the character count") << text << 15 << false << 0 << 0 << 0 << 0;
    QTest::newRow("empty document") << QString() << 0 << false << 0 << 0 << 0 << 0;
    // A position in leading blanks is found with length 0; wordMarks shows such a span still marks
    // one character.
    QTest::newRow("white space only") << QStringLiteral("  lead") << 0 << true << 0 << 0 << 0 << 0;
}

void TestMyHighlighter::wordAt()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, found);

    QTextDocument document(text);
    CMyHighlighter::WordSpan word;
    // WordAt is static and works on a bare document, with no highlighter attached.
    QCOMPARE(CMyHighlighter::WordAt(&document, position, &word), found);
    if (!found)
        return;
    // The span fields are left to CompareWordSpan to check against the row's expected columns,
    // which this function does not fetch.
    CompareWordSpan(word);
}

// In the expected strings slot 0 marks with 'g', slot 1 with 'u', slot 2 with 'r' and slot 3 with
// 'b'; slots 0 and 1 on one word merge into 'm'. Length 0 or 1 marks the whole word, length 2
// marks nothing.
void TestMyHighlighter::wordMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("positions"); // per slot; -1: never set
    QTest::addColumn<QString>("enabled");        // per slot: '1' on
    QTest::addColumn<int>("length");             // of every slot set
    QTest::addColumn<QString>("marks");

    const QString cat = QStringLiteral("the cat sat");
    QTest::newRow("next word and target word apart")
        << cat << QVector<int>{4, 8, -1, -1} << "1100" << 1 << "....ggg.uuu";
    QTest::newRow("both on one position")
        << cat << QVector<int>{4, 4, -1, -1} << "1100" << 1 << "....mmm....";
    // Positions 4 and 6 both fall in "cat", so the two slots share one word and merge into 'm', in
    // either order.
    QTest::newRow("both in one word")
        << cat << QVector<int>{4, 6, -1, -1} << "1100" << 1 << "....mmm....";
    QTest::newRow("both in one word, target first")
        << cat << QVector<int>{6, 4, -1, -1} << "1100" << 1 << "....mmm....";
    QTest::newRow("next word only")
        << cat << QVector<int>{4, -1, -1, -1} << "1000" << 1 << "....ggg....";
    QTest::newRow("target word only")
        << cat << QVector<int>{-1, 8, -1, -1} << "0100" << 1 << "........uuu";
    // Slot 1 is disabled on the word slot 0 marks, so only slot 0's 'g' shows.
    QTest::newRow("target switched off on the next word")
        << cat << QVector<int>{4, 4, -1, -1} << "1000" << 1 << "....ggg....";
    // Slot 2 at 5 lands in "cat" like slot 0 at 4, and its 'r' replaces the 'g'.
    QTest::newRow("later slot replaces an earlier one")
        << cat << QVector<int>{4, -1, 5, -1} << "1010" << 1 << "....rrr....";
    QTest::newRow("slot 2 alone keeps its own format")
        << cat << QVector<int>{-1, -1, 4, -1} << "0010" << 1 << "....rrr....";
    // Slots 0 and 1 are stored but disabled; slot 3 at 4 marks "cat" with its own 'b'.
    QTest::newRow("slots 0 and 1 switched off on one word, slot 3 keeps its own format")
        << cat << QVector<int>{0, 0, -1, 4} << "0001" << 1 << "....bbb....";
    QTest::newRow("all four slots")
        << "aa bb cc dd" << QVector<int>{0, 3, 6, 9} << "1111" << 1 << "gg.uu.rr.bb";
    QTest::newRow("mark in another block")
        << "the cat\nsat" << QVector<int>{9, -1, -1, -1} << "1000" << 1 << ".......|ggg";
    QTest::newRow("white space only marks one character")
        << "  lead" << QVector<int>{0, -1, -1, -1} << "1000" << 1 << "g.....";
    QTest::newRow("length 0 marks the word")
        << cat << QVector<int>{4, -1, -1, -1} << "1000" << 0 << "....ggg....";
    QTest::newRow("length above 1 marks nothing")
        << cat << QVector<int>{4, 8, -1, -1} << "1100" << 2 << "...........";
    QTest::newRow("position beyond the text")
        << cat << QVector<int>{40, -1, -1, -1} << "1000" << 1 << "...........";
}

void TestMyHighlighter::wordMarks()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, positions);
    QFETCH(QString, enabled);
    QFETCH(int, length);
    QFETCH(QString, marks);

    CHighlighterFixture fixture(text);
    // Each slot is stored with the third argument true, so nothing re-marks until the single
    // rehighlight shows all slots together.
    for (int slot = 0; slot < CMyHighlighter::SlotCount; ++slot) {
        if (positions[slot] != -1) {
            fixture.Highlighter->SetWordMark(positions[slot], length, slot, true, false,
                                             enabled[slot] == QLatin1Char('1'));
        }
    }
    fixture.Highlighter->rehighlight();
    QCOMPARE(Marks(fixture.Document), marks);
}

// Run(2,7) covers 2..8; the slot 0 word mark at 5 recolours "cat" (4..6) and leaves 'r' at 2, 3, 7
// and 8. No rehighlight is called because a third argument of false re-marks at once.
void TestMyHighlighter::wordMarkReplacesDiffMark()
{
    CHighlighterFixture fixture(QStringLiteral("the cat sat"));
    fixture.SetRuns({Run(2, 7)}, {});
    fixture.Highlighter->SetExamineDiff(&fixture.Diff, true);
    fixture.Highlighter->SetDiffMarking(true, false, false);
    fixture.Highlighter->SetWordMark(5, 0, false, false, true);
    QCOMPARE(Marks(fixture.Document), QStringLiteral("..rrgggrr.."));
}

void TestMyHighlighter::wordMarkEnabledFlagTakesEffectAtNextRemark()
{
    CHighlighterFixture fixture(QStringLiteral("the cat sat"));
    // The five-argument form marks the whole word: position 4 gives "cat" at 4..6.
    fixture.Highlighter->SetWordMark(4, 0, false, false, true);
    QCOMPARE(Marks(fixture.Document), QStringLiteral("....ggg...."));

    fixture.Highlighter->SetWordMark(4, 0, false, false, false);
    QCOMPARE(Marks(fixture.Document), QStringLiteral("....ggg...."));
    fixture.Highlighter->rehighlight();
    QCOMPARE(Marks(fixture.Document), QStringLiteral("..........."));
}

void TestMyHighlighter::lastWordStartSharedByAllHighlighters()
{
    ResetLastWordStart();
    const QString text = QStringLiteral("the cat sat");
    CHighlighterFixture exercise(text);
    CHighlighterFixture other(text);
    CMyHighlighter *marks = exercise.Highlighter;

    // With the fourth argument true, the word start of "cat", 4, becomes the shared last word
    // start.
    marks->SetWordMark(4, 0, false, true, true);
    QCOMPARE(exercise.TakeMarkedBlocks(), 1);

    // Same word start from slot 1: stored, shown only at the next re-mark.
    marks->SetWordMark(6, 1, false, true, true);
    QCOMPARE(exercise.TakeMarkedBlocks(), 0);
    QCOMPARE(Marks(exercise.Document), QStringLiteral("....ggg...."));

    // Another highlighter reaching that word start does not re-mark either.
    other.Highlighter->SetWordMark(5, 0, false, true, true);
    QCOMPARE(other.TakeMarkedBlocks(), 0);

    marks->rehighlight();
    QCOMPARE(Marks(exercise.Document), QStringLiteral("....mmm...."));
    exercise.TakeMarkedBlocks();

    // Calls that alternate between words re-mark every time.
    marks->SetWordMark(8, 1, false, true, true);
    QCOMPARE(exercise.TakeMarkedBlocks(), 1);
    QCOMPARE(Marks(exercise.Document), QStringLiteral("....ggg.uuu"));
    marks->SetWordMark(0, 0, false, true, true);
    QCOMPARE(exercise.TakeMarkedBlocks(), 1);
    // Slot 1 stays on its word, yet re-marks: the re-mark shows a mark stored without one.
    marks->SetWordMark(4, 2, true, false, true);
    // Slot 1 at 9 has word start 8, while the shared start is now 0 from the previous call, so it
    // differs and re-marks.
    marks->SetWordMark(9, 1, false, true, true);
    QCOMPARE(exercise.TakeMarkedBlocks(), 1);
    QCOMPARE(Marks(exercise.Document), QStringLiteral("ggg.rrr.uuu"));
}

// "the cat sat" has 11 characters and a character count of 12, so all three rows lie outside the
// text.
void TestMyHighlighter::outsidePositionResetsLastWordStart_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("negative") << -2;
    QTest::newRow("at the character count") << 12;
    QTest::newRow("beyond the character count") << 20;
}

void TestMyHighlighter::outsidePositionResetsLastWordStart()
{
    QFETCH(int, position);

    ResetLastWordStart();
    CHighlighterFixture fixture(QStringLiteral("the cat sat"));
    fixture.Highlighter->SetWordMark(4, 0, false, true, true);
    QCOMPARE(fixture.TakeMarkedBlocks(), 1);

    // An outside position marks nothing, so no block is re-marked, but it clears the shared word
    // start.
    fixture.Highlighter->SetWordMark(position, 1, false, true, true);
    QCOMPARE(fixture.TakeMarkedBlocks(), 0);

    // The word start seen before was forgotten, so the same word re-marks again: the re-mark
    // shows a mark stored without one.
    fixture.Highlighter->SetWordMark(8, 2, true, false, true);
    fixture.Highlighter->SetWordMark(5, 0, false, true, true);
    QCOMPARE(fixture.TakeMarkedBlocks(), 1);
    // Slot 0 shows 'g' on "cat" and slot 2 shows 'r' on "sat"; slot 1, stored at an outside
    // position, shows nothing.
    QCOMPARE(Marks(fixture.Document), QStringLiteral("....ggg.rrr"));
}

QTEST_MAIN(TestMyHighlighter)
#include "tst_myhighlighter.moc"
