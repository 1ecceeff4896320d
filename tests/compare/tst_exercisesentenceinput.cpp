/*
 * Tests CExerciseSentenceInput, a QPlainTextEdit typing box that compares what is typed against
 * its exercise text through an attached CExamineDiff. init makes a fresh diff, box and Receiver
 * for each test and attaches them; the box then examines on its own one-second timer, when a space
 * is typed and when a run is set finished, updating the diff and signalling the receiver. The
 * receiver records each signal together with the box text and the diff's typed position at that
 * moment, so tests see what the box had done before it signalled. Tests drive the box with
 * simulated keys, timer events sent directly and slot_ExamineInput invoked by name, so none waits
 * for the real timer.
 */
#include "examinediff.h"
#include "exercisesentenceinput.h"

#include <QAbstractEventDispatcher>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

// Stands in for the main window: records what the box signals and what it had done by then.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // Reads the diff and box only through these pointers and owns neither.
    Receiver(const CExamineDiff *diff, const QPlainTextEdit *box) : Diff(diff), Box(box) {}

    // One sig_ExerciseResult as received: its argument, the box text and the diff's PosInput at
    // that moment.
    struct Result
    {
        int Argument;
        QString Text;
        int PosInput;
    };
    QList<Result> Results;
    // The two arguments of each correcting signal, in arrival order.
    QList<QPair<int, int>> Corrections;

public slots:
    // Snapshots state at signal time, so a test can check the box finished examining before it
    // emitted.
    void slot_ExerciseSentenceResult(int argument)
    {
        Results.append({argument, Box->toPlainText(), Diff->PosInput});
    }
    void slot_IsCorrecting(int count, int zero) { Corrections.append({count, zero}); }

private:
    const CExamineDiff *Diff;
    const QPlainTextEdit *Box;
};

class TestExerciseSentenceInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void swallowsKeysUntilItHasAnExercise();
    void countsOneCorrectionPerBackspaceRun();
    void neverPagesDown();
    void examinesAfterTheSpaceIsTyped();
    void examinesOnItsOwnTimerOnly();
    void cutsTheExerciseText_data();
    void cutsTheExerciseText();
    void longSeparatorsCanBeTypedToTheEnd_data();
    void longSeparatorsCanBeTypedToTheEnd();
    void progressPercent_data();
    void progressPercent();
    void newExerciseReplacesTimerCountAndText();
    void finishedRunJudgesTheWordBeingTyped();
    void attachReplacesEarlierConnections();
    void attachLeavesDestroyedConnected();

private:
    QList<QAbstractEventDispatcher::TimerInfo> Timers() const;
    void SendTimerEvent(int id);

    CExamineDiff *Diff = nullptr;
    CExerciseSentenceInput *Box = nullptr;
    Receiver *Main = nullptr;
};

// The correcting slot takes two ints; the connection is made by SLOT strings, so a wrong signature
// would fail only at run time.
void TestExerciseSentenceInput::init()
{
    Diff = new CExamineDiff;
    Box = new CExerciseSentenceInput;
    Main = new Receiver(Diff, Box);
    Box->Attach(Diff, Main, SLOT(slot_ExerciseSentenceResult(int)), SLOT(slot_IsCorrecting(int,int)));
}

// The box goes first, as it was attached to the receiver and the diff; deleting a null Box, as
// after attachLeavesDestroyedConnected, does nothing.
void TestExerciseSentenceInput::cleanup()
{
    delete Box;
    delete Main;
    delete Diff;
}

// The timers the event dispatcher holds for the box give the tests its examine timer's id and
// interval.
QList<QAbstractEventDispatcher::TimerInfo> TestExerciseSentenceInput::Timers() const
{
    return QAbstractEventDispatcher::instance()->registeredTimers(Box);
}

// Delivers the timer event at once with the given id, so a test picks which timer fires without
// waiting a second.
void TestExerciseSentenceInput::SendTimerEvent(int id)
{
    QTimerEvent event(id);
    QCoreApplication::sendEvent(Box, &event);
}

// Before an exercise is set, the box shows an arrow cursor, drops every key, counts no correction,
// signals nothing and runs no timer.
void TestExerciseSentenceInput::swallowsKeysUntilItHasAnExercise()
{
    QCOMPARE(Box->viewport()->cursor().shape(), Qt::ArrowCursor);
    QTest::keyClicks(Box, "ab c");
    QTest::keyClick(Box, Qt::Key_Backspace);
    QVERIFY(Box->toPlainText().isEmpty());
    QCOMPARE(Box->CorrectionCount, 0);
    QVERIFY(Main->Corrections.isEmpty());
    QVERIFY(Main->Results.isEmpty());
    QVERIFY(Timers().isEmpty());

    Box->SetExerciseText(QStringLiteral("ab c"));
    QTest::keyClicks(Box, "ab c");
    QCOMPARE(Box->toPlainText(), QStringLiteral("ab c"));
}

// Three Backspaces in a row are one correction, signalled as (1, 0); typing in between ends the
// run, so the next Backspace makes it 2.
void TestExerciseSentenceInput::countsOneCorrectionPerBackspaceRun()
{
    Box->SetExerciseText(QStringLiteral("the cat"));
    QTest::keyClicks(Box, "thx");
    QTest::keyClick(Box, Qt::Key_Backspace);
    QTest::keyClick(Box, Qt::Key_Backspace);
    QTest::keyClick(Box, Qt::Key_Backspace);
    QCOMPARE(Box->toPlainText(), QString());
    QCOMPARE(Box->CorrectionCount, 1);
    QCOMPARE(Main->Corrections, (QList<QPair<int, int>>{{1, 0}}));

    QTest::keyClicks(Box, "tq");
    QTest::keyClick(Box, Qt::Key_Backspace);
    QCOMPARE(Box->toPlainText(), QStringLiteral("t"));
    QCOMPARE(Box->CorrectionCount, 2);
    QCOMPARE(Main->Corrections, (QList<QPair<int, int>>{{1, 0}, {2, 0}}));
}

// The plain box shows PageDown scrolls such a text, so the unchanged scroll bar and cursor of the
// box prove it ignores the key.
void TestExerciseSentenceInput::neverPagesDown()
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QString::number(i);
    const QString text = lines.join(QLatin1Char('\n'));

    // A plain box scrolls on PageDown, so the key would have an effect.
    QPlainTextEdit plain;
    plain.resize(200, 100);
    plain.setPlainText(text);
    plain.show();
    QTest::keyClick(&plain, Qt::Key_PageDown);
    QVERIFY(plain.verticalScrollBar()->value() > 0);

    Box->resize(200, 100);
    // The text is set after SetExerciseText, since setting an exercise empties the box.
    Box->SetExerciseText(text);
    Box->setPlainText(text);
    Box->show();
    QCOMPARE(Box->verticalScrollBar()->value(), 0);
    QTest::keyClick(Box, Qt::Key_PageDown);
    QCOMPARE(Box->verticalScrollBar()->value(), 0);
    QCOMPARE(Box->textCursor().position(), 0);
}

// Typing "the" alone signals nothing; the space examines at once, with the text and PosInput 4
// already in place when the signal arrives.
void TestExerciseSentenceInput::examinesAfterTheSpaceIsTyped()
{
    Box->SetExerciseText(QStringLiteral("the cat sat"));
    QTest::keyClicks(Box, "the");
    QVERIFY(Main->Results.isEmpty());

    QTest::keyClick(Box, Qt::Key_Space);
    QCOMPARE(Main->Results.size(), 1);
    const Receiver::Result result = Main->Results.first();
    QCOMPARE(result.Argument, 1);
    QCOMPARE(result.Text, QStringLiteral("the "));
    QCOMPARE(result.PosInput, 4);
    QCOMPARE(Diff->PosExercise, 4);
}

// Only one timer exists, at 1000 ms; an event with any other id is ignored, and the right one
// examines and confirms the three typed letters.
void TestExerciseSentenceInput::examinesOnItsOwnTimerOnly()
{
    Box->SetExerciseText(QStringLiteral("the cat sat"));
    const QList<QAbstractEventDispatcher::TimerInfo> timers = Timers();
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 1000);
    QTest::keyClicks(Box, "the");

    SendTimerEvent(timers.first().timerId + 1);
    QVERIFY(Main->Results.isEmpty());

    SendTimerEvent(timers.first().timerId);
    QCOMPARE(Main->Results.size(), 1);
    QCOMPARE(Diff->PosInput, 3);
}

// The compared part of the exercise ends at the first white space at or after PosExercise + 20, or
// at the text's end: from 0 the search starts at 20 and finds the space at 22, from 3 it starts at
// 23, finds none and takes all 28 characters.
void TestExerciseSentenceInput::cutsTheExerciseText_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<int>("posExercise");
    QTest::addColumn<int>("comparedLength");

    //                         0         1         2
    //                         0123456789012345678901234567
    const QString exercise = QStringLiteral("abcdefghij klmnopqrstu vwxyz");
    QTest::newRow("first white space after 20 at 22") << exercise << 0 << 22;
    QTest::newRow("search starts past the confirmed position") << exercise << 2 << 22;
    QTest::newRow("no white space after the start") << exercise << 3 << 28;
    QTest::newRow("start beyond the end") << exercise << 100 << 28;
    QTest::newRow("white space at the start index")
        << QStringLiteral("abcdefghij klmnopqrs tuvwxyz") << 0 << 20;
    QTest::newRow("line break") << QStringLiteral("abcdefghij klmnopqrstuv\nwxyz") << 0 << 23;

    // A cut never falls inside a separator that follows the confirmed position.
    const QString spaces = QString(21, QLatin1Char(' '));
    // From 0 the search starts inside the 21 spaces at 3 to 23, so the cut moves past the word
    // "def" at 24 to 26 and falls at 27.
    QTest::newRow("inside white space: after the next word")
        << QStringLiteral("abc") + spaces + QStringLiteral("def ghi") << 0 << 27;
    QTest::newRow("inside white space: after the next word and its comma")
        << QStringLiteral("abc") + spaces + QStringLiteral("def, ghi") << 0 << 28;
    QTest::newRow("inside white space, a word ends after it")
        << QStringLiteral("abc def") + spaces + QStringLiteral("- ghi jkl") << 0 << 29;
    QTest::newRow("inside white space, only a dash after it")
        << QStringLiteral("abc") + spaces + QStringLiteral("- ghi jkl") << 0 << 25;
    QTest::newRow("inside white space, only a dash after it, after the word before")
        << QStringLiteral("abc") + spaces + QStringLiteral("- ghi jkl") << 3 << 29;
    // The dashes fill 3 to 27, so from 0 the cut falls at the space at 28; from 3 the search
    // starts at 23, and the cut falls after "def", at 32.
    QTest::newRow("after a row of dashes")
        << QStringLiteral("abc") + QString(25, QLatin1Char('-')) + QStringLiteral(" def ghi") << 0
        << 28;
    QTest::newRow("after a row of dashes, after the word before")
        << QStringLiteral("abc") + QString(25, QLatin1Char('-')) + QStringLiteral(" def ghi") << 3
        << 32;
    QTest::newRow("inside white space up to the end")
        << QStringLiteral("abc") + spaces + QStringLiteral("def") << 0 << 27;
    QTest::newRow("after a comma, with a word before it")
        << QStringLiteral("abcdefghij klmnopqrst, uvwxyz") << 0 << 22;
}

// PosExercise is set directly, and the slot is invoked by name, so the cut is tested without any
// typing.
void TestExerciseSentenceInput::cutsTheExerciseText()
{
    QFETCH(QString, exercise);
    QFETCH(int, posExercise);
    QFETCH(int, comparedLength);

    Box->SetExerciseText(exercise);
    Diff->PosExercise = posExercise;
    QVERIFY(QMetaObject::invokeMethod(Box, "slot_ExamineInput"));

    // With nothing typed, one missing run covers the whole compared text.
    QCOMPARE(Diff->MissingRuns.size(), 1);
    QCOMPARE(Diff->MissingRuns.first().Start, 0);
    QCOMPARE(Diff->MissingRuns.first().Length, comparedLength);
    QCOMPARE(Main->Results.size(), 1);
}

// Each row holds a separator longer than the 20-character reach of a cut, which tests that the box
// can still be typed through to its end.
void TestExerciseSentenceInput::longSeparatorsCanBeTypedToTheEnd_data()
{
    QTest::addColumn<QString>("exercise");

    const auto repeated = [](int count, char c) { return QString(count, QLatin1Char(c)); };
    QTest::newRow("19 spaces") << "abc" + repeated(19, ' ') + "def ghi jkl";
    QTest::newRow("21 spaces") << "abc" + repeated(21, ' ') + "def ghi jkl";
    QTest::newRow("a line break and 24 spaces")
        << "Title\n" + repeated(24, ' ') + "Version 2, June 1991";
    QTest::newRow("23 line feeds") << "one two" + repeated(23, '\n') + "three four five";
    QTest::newRow("in the middle of a sentence")
        << "The quick brown fox" + repeated(30, ' ') + "jumps over the lazy dog.";
    QTest::newRow("21 blank lines before a list")
        << "Items:" + repeated(22, '\n') + "- first\n- second";
    QTest::newRow("a row of dashes") << "Heading\n" + repeated(30, '-') + "\nText follows here.";
}

// Typed exactly, every exercise ends at 100 % with no difference left.
void TestExerciseSentenceInput::longSeparatorsCanBeTypedToTheEnd()
{
    QFETCH(QString, exercise);

    Box->SetExerciseText(exercise);
    // A line end is sent as Return, which the box stores as '\n', so the typed text equals the
    // exercise.
    for (const QChar c : exercise) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(Box, Qt::Key_Return);
        else
            QTest::keyClicks(Box, QString(c));
    }
    QCOMPARE(Box->toPlainText(), exercise);
    // One examination after exact typing confirms the whole text and leaves no run.
    SendTimerEvent(Timers().first().timerId);
    QCOMPARE(Box->ProgressPercent(), 100);
    QCOMPARE(Diff->RunCount(), 0);

    // Typed faster than the examinations: each one that follows confirms more.
    *Diff = CExamineDiff();
    Box->SetExerciseText(exercise);
    Box->setPlainText(exercise);
    // Each examination confirms at most up to its cut, so more than one may be needed; ten are
    // enough for every row.
    for (int examinations = 0; examinations < 10 && Box->ProgressPercent() < 100; ++examinations)
        SendTimerEvent(Timers().first().timerId);
    QCOMPARE(Box->ProgressPercent(), 100);
    QCOMPARE(Diff->RunCount(), 0);
}

// The percent is PosExercise * 100 / length, truncated, e.g. 33 * 100 / 200 = 16; white space at
// the end is left out of the length, and an empty or all-white text counts as 100, attached or
// not.
void TestExerciseSentenceInput::progressPercent_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<bool>("attached");
    QTest::addColumn<int>("posExercise");
    QTest::addColumn<int>("percent");

    const QString text200 = QString(200, QLatin1Char('a'));
    QTest::newRow("empty text") << QString() << true << 0 << 100;
    QTest::newRow("empty text, nothing attached") << QString() << false << 0 << 100;
    QTest::newRow("nothing attached") << text200 << false << 33 << 0;
    QTest::newRow("nothing confirmed") << text200 << true << 0 << 0;
    QTest::newRow("33 of 200 truncates") << text200 << true << 33 << 16;
    QTest::newRow("all") << text200 << true << 200 << 100;
    QTest::newRow("all but the white space at the end")
        << text200 + QStringLiteral("  \n ") << true << 200 << 100;
    QTest::newRow("white space only") << QStringLiteral(" \n") << true << 0 << 100;
}

void TestExerciseSentenceInput::progressPercent()
{
    QFETCH(QString, exercise);
    QFETCH(bool, attached);
    QFETCH(int, posExercise);
    QFETCH(int, percent);

    // A box of its own, attached to a diff with no receiver and no slots, or to nothing at all.
    CExerciseSentenceInput box;
    CExamineDiff diff;
    if (attached)
        box.Attach(&diff, nullptr, nullptr, nullptr);
    box.SetExerciseText(exercise);
    diff.PosExercise = posExercise;
    QCOMPARE(box.ProgressPercent(), percent);
}

// A new exercise empties the box, resets the correction count and keeps one 1000 ms timer, with no
// earlier one left over.
void TestExerciseSentenceInput::newExerciseReplacesTimerCountAndText()
{
    Box->SetExerciseText(QStringLiteral("one"));
    QTest::keyClicks(Box, "ox");
    QTest::keyClick(Box, Qt::Key_Backspace);
    QCOMPARE(Box->CorrectionCount, 1);

    Box->SetExerciseText(QStringLiteral("two words"));
    QVERIFY(Box->toPlainText().isEmpty());
    QCOMPARE(Box->CorrectionCount, 0);
    const QList<QAbstractEventDispatcher::TimerInfo> timers = Timers();
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 1000);

    // The Backspace run ended with the restart: the next Backspace is a new correction.
    QTest::keyClicks(Box, "tx");
    QTest::keyClick(Box, Qt::Key_Backspace);
    QCOMPARE(Box->CorrectionCount, 1);

    // The new timer examines against the new text.
    SendTimerEvent(timers.first().timerId);
    QCOMPARE(Main->Results.size(), 1);
    QCOMPARE(Diff->MissingRuns.size(), 1);
    // The missing run covers all 9 characters of "two words", not the earlier "one".
    QCOMPARE(Diff->MissingRuns.first().Length, 9);
}

// A finished run is judged at once and stays judged so, the word still being typed included,
// until the run goes on.
void TestExerciseSentenceInput::finishedRunJudgesTheWordBeingTyped()
{
    Box->SetExerciseText(QStringLiteral("Het regent vandaag."));
    QTest::keyClicks(Box, "Het rgeent");
    // While "rgeent" is still being typed, the examination confirms only "Het ", position 4.
    QVERIFY(QMetaObject::invokeMethod(Box, "slot_ExamineInput"));
    QCOMPARE(Diff->PosInput, 4); // the changed word is not judged while it is being typed

    const int results = Main->Results.size();
    // Setting the run finished examines at once and judges the word being typed: both positions
    // reach 10 and the changed word becomes one extra run starting at 4.
    Box->SetFinished(true);
    QCOMPARE(Main->Results.size(), results + 1);
    QCOMPARE(Diff->PosInput, 10);
    QCOMPARE(Diff->PosExercise, 10);
    QCOMPARE(Diff->ExtraRuns.size(), 1);
    QCOMPARE(Diff->ExtraRuns.first().Start, 4);
    const QString script = Diff->SesText;
    const QList<QAbstractEventDispatcher::TimerInfo> timers = Timers();
    QCOMPARE(timers.size(), 1);
    // Puts the diff in another state, so the next timer examination must redo the finished
    // comparison to bring back the same script.
    Diff->Compare(QStringLiteral("x"), QStringLiteral("y"), true); // another state meanwhile
    SendTimerEvent(timers.first().timerId);
    QCOMPARE(Main->Results.size(), results + 2);
    QCOMPARE(Diff->SesText, script);
    QCOMPARE(Diff->PosInput, 10);

    // Once the run goes on, the timer examination again leaves the word being typed unjudged.
    Box->SetFinished(false);
    SendTimerEvent(timers.first().timerId);
    QCOMPARE(Diff->PosInput, 4);
}

// The connection to textChanged and the spy on sig_ExerciseResult are made before the second
// Attach and then see nothing, so Attach drops earlier connections from the box's signals,
// including ones it did not make.
void TestExerciseSentenceInput::attachReplacesEarlierConnections()
{
    int textChanges = 0;
    connect(Box, &QPlainTextEdit::textChanged, this, [&textChanges] { ++textChanges; });
    QSignalSpy earlierSpy(Box, &CExerciseSentenceInput::sig_ExerciseResult);

    Receiver second(Diff, Box);
    Box->Attach(Diff, &second, SLOT(slot_ExerciseSentenceResult(int)), nullptr);
    Box->SetExerciseText(QStringLiteral("the cat"));
    QTest::keyClicks(Box, "x");
    QTest::keyClick(Box, Qt::Key_Backspace);
    QTest::keyClick(Box, Qt::Key_Space);

    QCOMPARE(textChanges, 0);
    QCOMPARE(earlierSpy.count(), 0);
    QVERIFY(Main->Results.isEmpty());
    QVERIFY(Main->Corrections.isEmpty());
    QCOMPARE(second.Results.size(), 1);
    // Backspace still counts a correction with no correcting slot given; only the signal has no
    // receiver.
    QVERIFY(second.Corrections.isEmpty()); // no correcting slot given
    QCOMPARE(Box->CorrectionCount, 1);
}

// The destroyed signal is still delivered after Attach; Box is set to null so cleanup does not
// delete it twice.
void TestExerciseSentenceInput::attachLeavesDestroyedConnected()
{
    bool destroyed = false;
    connect(Box, &QObject::destroyed, this, [&destroyed] { destroyed = true; });
    Box->Attach(Diff, Main, SLOT(slot_ExerciseSentenceResult(int)), SLOT(slot_IsCorrecting(int,int)));
    delete Box;
    Box = nullptr;
    QVERIFY(destroyed);
}

// QTEST_MAIN creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestExerciseSentenceInput)

#include "tst_exercisesentenceinput.moc"
