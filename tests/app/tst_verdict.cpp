// What the window tells the typist: the results page after Stop wherever the typist stops, the
// marks that go with it, and during the run what is and is not typed yet.

#include "builtinexercises.h"
#include "examineresult.h"
#include "exercisesentenceinput.h"
#include "mainwindow.h"
#include "timesource.h"
#include "typistruns.h"
#include "windowprobe.h"

#include <QApplication>
#include <QClipboard>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace WindowProbe;

// Each test gets its own MainWindow: init builds it with the clock fixed and clicks past the intro
// and user pages, and cleanup destroys it, so no typed text, results or page carries from one test
// to the next.
class TestVerdict : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resultsShowWhatWasTyped_data();
    void resultsShowWhatWasTyped();
    void typistRunsShownAsClassified();
    void marksAfterStopShowWhatIsCounted();
    void notTypedYetIsNoError_data();
    void notTypedYetIsNoError();
    void trailingWhiteSpaceNeedNotBeTyped_data();
    void trailingWhiteSpaceNeedNotBeTyped();

private:
    template <typename T = QWidget>
    T *W(const char *name) const { return Find<T>(*Window, name); }
    QProgressBar *Bar(const char *name) const { return W<QProgressBar>(name); }
    CExerciseSentenceInput *Input() const
    {
        return W<CExerciseSentenceInput>("plainTextEditSentenceInput");
    }
    QPlainTextEdit *ExerciseView() const
    {
        return W<QPlainTextEdit>("plainTextEditSentenceExercise");
    }
    void Click(const char *button) { W<QPushButton>(button)->click(); }
    // The text pasted as an exercise and the run started.
    void StartRunWith(const QString &exercise)
    {
        QApplication::clipboard()->setText(exercise);
        Click("pushButtonSelectExercisePasteClipboard");
        Click("pushButtonSelectExerciseContinue");
        Click("pushButtonStart");
    }
    // Keys into the typing box, a line feed as the Return key; each Space examines.
    void Type(const QString &typed)
    {
        // Each character is sent as its own key: a line feed as Return, anything above 0x7f as a
        // key event that carries only its text (the euro sign in the data goes this way), and the
        // rest through keyClicks.
        for (const QChar c : typed) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(Input(), Qt::Key_Return);
            else if (c.unicode() > 0x7f) // a key that keyClicks cannot name
                QTest::sendKeyEvent(QTest::Click, Input(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            else
                QTest::keyClicks(Input(), QString(c));
        }
        // The box must then hold exactly what was meant to be typed, so a key the input swallowed
        // or changed fails here rather than as a wrong count later.
        QCOMPARE(Input()->toPlainText(), typed);
    }
    // Runs the examining slot at once through the meta-object, private slots included;
    // invokeMethod returns false if no such slot exists, which is why callers wrap it in QVERIFY.
    bool Examine() { return Invoke(Input(), "slot_ExamineInput"); }
    TypistRuns::Counts ShownCounts() const
    {
        return {Bar("progressBarResultTypo")->value(), Bar("progressBarResultCase")->value(),
                Bar("progressBarResultMissing")->value(), Bar("progressBarResultExtra")->value(),
                Bar("progressBarResultNospace")->value()};
    }

    std::unique_ptr<MainWindow> Window;
};

namespace {

const QColor Red(Qt::red);

// Drops everything up to and including the first line feed, so "Title\nBody" gives "Body"; with no
// line feed, indexOf gives -1 and mid(0) keeps the whole text.
QString BuiltInBody(int index)
{
    const QString text = QString::fromLatin1(BuiltInExercises[index].Text);
    return text.mid(text.indexOf(QLatin1Char('\n')) + 1);
}

// The marked positions of a text view, as the ranges they cover.
QString RedRanges(const QPlainTextEdit *view)
{
    QStringList ranges;
    int from = -1;
    // characterCount includes the document's closing paragraph separator, hence the minus one; a
    // block separator counts as one position here and is one '\n' in toPlainText, so positions in
    // both line up.
    const int length = view->document()->characterCount() - 1;
    for (int i = 0; i <= length; ++i) {
        // Position length is never red, so a red run that reaches the end of the text is still
        // closed and added.
        const bool red = i < length && MarkAt(view, i).foreground().color() == Red;
        if (red && from < 0)
            from = i;
        if (!red && from >= 0) {
            ranges << view->toPlainText().mid(from, i - from);
            from = -1;
        }
    }
    // Adjacent red positions form one range and ranges are joined with '|'; a view with no red
    // gives an empty string, e.g. red on "ab" of "ab cd" gives "ab".
    return ranges.join(QLatin1Char('|'));
}

} // namespace

void TestVerdict::init()
{
    // A fixed current date and time keeps anything the window derives from the clock the same on
    // every run.
    CTimeSource::SetCurrentDateTime(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    Window = std::make_unique<MainWindow>();
    Click("pushButtonIntroContinue");
    Click("pushButtonUserContinue");
}

void TestVerdict::cleanup()
{
    Window.reset();
}

// Keys, then Stop at once: one row for each way in which the page once told the typist
// something else than what was typed, and rows that keep their counts.
void TestVerdict::resultsShowWhatWasTyped_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("counts"); // typos, case faults, missing, extra, no space

    const QString bakery = BuiltInBody(0);
    // The rows below all type this stretch of the first built-in text and differ only in the few
    // words after it; each stops mid-text and expects exactly one kind of fault counted.
    const QString upToVisser = QStringLiteral(
        "Komt een vrouw bij de bakker. Het is zaterdagochtend en de bakkerswinkel ruikt naar warm "
        "brood en kaneel. Achter de toonbank staat ");
    QTest::newRow("a case fault two words before a halfway stop")
        << bakery << upToVisser + "Meneer Visser, met " << QList<int>{0, 1, 0, 0, 0};
    QTest::newRow("an extra word one word before a halfway stop")
        << bakery << upToVisser + "meneer Visser, met koffie meel " << QList<int>{0, 0, 0, 1, 0};
    QTest::newRow("two extra words one word before a halfway stop")
        << bakery << upToVisser + "meneer Visser, met tafel koffie meel "
        << QList<int>{0, 0, 0, 2, 0};
    QTest::newRow("a split word one word before a halfway stop")
        << bakery << upToVisser + "meneer Vis ser, met " << QList<int>{0, 0, 0, 0, 1};

    const QString market = QStringLiteral("Morgen gaan wij vroeg naar de markt.");
    QTest::newRow("a word left out right before the last word")
        << market << "Morgen gaan wij vroeg naar markt." << QList<int>{0, 0, 1, 0, 0};
    // Running "naar" into "de" counts as one typo for "naarde" plus one missing word.
    QTest::newRow("that word run into the one before it")
        << market << "Morgen gaan wij vroeg naarde markt." << QList<int>{1, 0, 1, 0, 0};
    QTest::newRow("two words run together before a comma")
        << "De kat zat op de mat, en sliep de hele dag."
        << "De kat zat op demat, en sliep de hele dag." << QList<int>{1, 0, 1, 0, 0};
    QTest::newRow("the last two words run together")
        << market << "Morgen gaan wij vroeg naar demarkt." << QList<int>{1, 0, 1, 0, 0};

    // The three words of the quoted sentence, "Kom", "nu" and "binnen.", count as missing.
    QTest::newRow("a quoted sentence left out")
        << "Hij wachtte. \"Kom nu binnen.\" Toen ging hij naar huis."
        << "Hij wachtte. Toen ging hij naar huis." << QList<int>{0, 0, 3, 0, 0};
    QTest::newRow("an extra word before an opening quote")
        << "Hij wachtte even. \"Kom binnen,\" zei hij."
        << "Hij wachtte even. toen \"Kom binnen,\" zei hij." << QList<int>{0, 0, 0, 1, 0};
    // The euro sign is above 0x7f, so Type sends it as a text-only key event; the doubled space
    // must count as nothing.
    QTest::newRow("a space typed twice next to a euro sign")
        << "Het kost € 5 per kilo." << "Het kost €  5 per kilo." << QList<int>{0, 0, 0, 0, 0};
    // Stopping right after a sentence leaves the whole rest untyped, and none of it counts as
    // missing.
    QTest::newRow("stopped after a sentence, before a quote")
        << "Het regende. \"Kom binnen,\" zei hij. Ze ging naar binnen." << "Het regende. "
        << QList<int>{0, 0, 0, 0, 0};

    QStringList passage;
    for (int i = 1; i <= 300; ++i)
        passage << QStringLiteral("woord%1").arg(i);
    // Three hundred words, woord1 to woord300, are typed over in one jump, so missing must be
    // exactly 300; the second row also ends in "zahct" for "zacht", still being typed, which
    // counts as one typo.
    const QString skip =
        "begin een twee drie " + passage.join(' ') + " regen valt zacht op het dak.";
    QTest::newRow("a long skip and two words after it")
        << skip << "begin een twee drie regen valt " << QList<int>{0, 0, 300, 0, 0};
    QTest::newRow("a long skip and a changed word being typed")
        << skip << "begin een twee drie regen valt zahct" << QList<int>{1, 0, 300, 0, 0};
    QStringList rounds;
    // Each round is 18 words ("Ronde", "1.", ..., "dag."); rounds 1 and 2 and then 150 and 151 are
    // typed, skipping rounds 3 to 149, which is 147 rounds of 18 words, though every round but its
    // number repeats the others.
    for (int i = 1; i <= 200; ++i)
        rounds << QStringLiteral("Ronde %1. De kat zat op de mat en keek naar buiten, want het "
                                 "regende de hele dag.").arg(i);
    QTest::newRow("a skip in prose whose passages repeat")
        << rounds.join(' ')
        << rounds.mid(0, 2).join(' ') + ' ' + rounds.mid(149, 2).join(' ') + ' '
        << QList<int>{0, 0, 147 * 18, 0, 0};

    QTest::newRow("a changed word being typed")
        << "Het regent vandaag." << "Het rgeent" << QList<int>{1, 0, 0, 0, 0};
    // "markt" typed for "markt." counts as nothing here, while the three words after it, "en kopen
    // brood", count as extra.
    QTest::newRow("typed past the end without the final mark")
        << market << "Morgen gaan wij vroeg naar de markt en kopen brood"
        << QList<int>{0, 0, 0, 3, 0};
    QTest::newRow("typed past the end after the final mark")
        << "Het regent vandaag." << "Het regent vandaag. Ja" << QList<int>{0, 0, 0, 1, 0};

    const QString mat = QStringLiteral("the cat sat on the mat");
    QTest::newRow("a typo, then Stop two words on")
        << mat << "the cta sat on " << QList<int>{1, 0, 0, 0, 0};
    // A word broken off at Stop after letters that match its start, "ma" of "mat" or "mar" of
    // "markt.", counts as no fault.
    QTest::newRow("stopped inside a word typed right so far")
        << mat << "the cat sat on the ma" << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("a word begun with its first letters, the full stop still to come")
        << market << "Morgen gaan wij vroeg naar de mar" << QList<int>{0, 0, 0, 0, 0};
}

void TestVerdict::resultsShowWhatWasTyped()
{
    QFETCH(QString, exercise);
    QFETCH(QString, typed);
    QFETCH(QList<int>, counts);
    StartRunWith(exercise);
    Type(typed);
    Click("pushButtonStop");

    const TypistRuns::Counts shown = ShownCounts();
    // The braced list sits in parentheses so that its commas are not taken as QCOMPARE's argument
    // separators.
    QCOMPARE((QList<int>{shown.Typos, shown.CaseFaults, shown.Missing, shown.Extra,
                         shown.Nospace}),
             counts);
}

// Runs of the model of typists through the window: Stop shows what the classification counts
// and what the typist did. Every tenth is typed key by key.
void TestVerdict::typistRunsShownAsClassified()
{
    for (int i = 0; i < 300; ++i) {
        // Seeds 777 to 1076 give 300 distinct runs; the two Make arguments repeat with period 12,
        // so each of their twelve pairings is made 25 times.
        const TypistRuns::Run run =
            TypistRuns::CGenerator(quint32(777 + i)).Make(1 + i % 4, (i / 4) % 3);
        // Clicked before every run, the first included, so each run starts from the same click
        // sequence.
        Click("pushButtonExamineSelectExercise");
        StartRunWith(run.Exercise);
        // Runs 0, 10, 20 and so on go key by key through the input; the others set the text
        // directly, which is quicker but skips the key handling.
        if (i % 10 == 0)
            Type(run.Typed);
        else
            Input()->setPlainText(run.Typed);
        Click("pushButtonStop");

        // The same exercise and typed text go through CExamineResult outside the window; the bars
        // must agree with that classification and with the generator's expected counts, and on
        // failure the run's story and the shown counts are printed.
        CExamineResult result;
        result.ExamineFinished(run.Exercise, run.Typed);
        result.Count();
        const TypistRuns::Counts classified{result.CountTypo, result.CountCase,
                                            result.CountMissing, result.CountExtra,
                                            result.CountNospace};
        const TypistRuns::Counts shown = ShownCounts();
        QVERIFY2(shown == classified, qPrintable(run.Story + ": " + shown.ToString()));
        QVERIFY2(shown == run.Expected, qPrintable(run.Story + ": " + shown.ToString()));
    }
}

// After Stop, "View exercise" marks what the page counts, and the marks stay so.
void TestVerdict::marksAfterStopShowWhatIsCounted()
{
    StartRunWith(QStringLiteral(
        "the cat sat on the mat and then it looked out at the rain for a while"));
    // Typed text skips the eight words "mat and then it looked out at the" and goes on with
    // "rain", so eight missing and no typo.
    Type(QStringLiteral("the cat sat on the rain for a while"));
    QVERIFY(Examine());
    Click("pushButtonStop");
    QCOMPARE(Bar("progressBarResultMissing")->value(), 8);
    QCOMPARE(Bar("progressBarResultTypo")->value(), 0);

    Click("pushButtonViewExercise");
    // The skipped words and the space after the last one form a single red range in the exercise
    // view, and nothing is red in the typing box.
    QCOMPARE(RedRanges(ExerciseView()), QStringLiteral("mat and then it looked out at the "));
    QCOMPARE(RedRanges(Input()), QString());
    QVERIFY(Examine()); // the typing box's timer goes on after Stop
    QCOMPARE(RedRanges(ExerciseView()), QStringLiteral("mat and then it looked out at the "));
    QCOMPARE(RedRanges(Input()), QString());
}

// During the run, the text after the typist's place is neither an error nor progress.
void TestVerdict::notTypedYetIsNoError_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<QString>("typed");

    const QString lines =
        QStringLiteral("De kat zit op de mat.\nHet regent vandaag.\nDe hond blaft.");
    QTest::newRow("up to the end of the second line")
        << lines << "De kat zit op de mat.\nHet regent vandaag.";
    QTest::newRow("up to the second line's end, Return typed")
        << lines << "De kat zit op de mat.\nHet regent vandaag.\n";
    const QString short_ = QStringLiteral("Het regent.\nDe hond blaft.\nWij gaan.");
    QTest::newRow("up to the end of the first sentence") << short_ << "Het regent.";
    QTest::newRow("up to the first sentence's end, Return typed") << short_ << "Het regent.\n";
}

void TestVerdict::notTypedYetIsNoError()
{
    QFETCH(QString, exercise);
    QFETCH(QString, typed);
    StartRunWith(exercise);
    Type(typed);
    QVERIFY(Examine());

    QCOMPARE(Bar("progressBarExerciseDiff")->value(), 0);
    // Typed up to a line end, with or without Return, the run must still read as unfinished in
    // both the input's percentage and the progress bar.
    QVERIFY(Input()->ProgressPercent() < 100);
    QProgressBar *progress = Bar("progressBarExerciseProgress");
    QVERIFY(progress->value() < progress->maximum());
    QCOMPARE(RedRanges(ExerciseView()), QString());
}

// A pasted exercise that ends in white space is done once its last word and mark are typed.
void TestVerdict::trailingWhiteSpaceNeedNotBeTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("up to the full stop") << "Het regent vandaag.";
    QTest::newRow("the white space typed too") << "Het regent vandaag. \n";
}

void TestVerdict::trailingWhiteSpaceNeedNotBeTyped()
{
    QFETCH(QString, typed);
    // The exercise ends in a space and a line feed; both rows must reach 100 per cent, one without
    // typing those two characters.
    StartRunWith(QStringLiteral("Het regent vandaag. \n"));
    Type(typed);
    QVERIFY(Examine());

    QCOMPARE(Input()->ProgressPercent(), 100);
    QProgressBar *progress = Bar("progressBarExerciseProgress");
    QCOMPARE(progress->value(), progress->maximum());
    QCOMPARE(Bar("progressBarExerciseDiff")->value(), 0);
    // No next word is marked: nothing in the exercise view has the next word's colour.
    for (int i = 0; i < ExerciseView()->document()->characterCount() - 1; ++i)
        QVERIFY2(MarkAt(ExerciseView(), i).foreground().color() != QColor(Qt::darkGreen),
                 qPrintable(QString::number(i)));
}

QTEST_MAIN(TestVerdict)
#include "tst_verdict.moc"
