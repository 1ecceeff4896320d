// The exercise flow of the main window: selection, the run, the live update and the results.
// Time comes from the frozen time source; the timers' slots are called through the meta object.
//
// With CHORDA_SCREENSHOT_DIR naming a folder, endToEnd also saves the exercise page during the
// run and the results page there (exercise.png, results.png).

#include "exercisesentenceinput.h"
#include "limiterplot.h"
#include "mainwindow.h"
#include "runevents.h"
#include "speedometer.h"
#include "timesource.h"
#include "windowprobe.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QtTest>
#include <qwt_plot_curve.h>

#include <memory>

using namespace WindowProbe;
using namespace RunEvents;

namespace {

// The fixed wall time at which every test begins. init() freezes both clocks on it before the
// window is built, so all timings in a test are measured from the same moment and move only when
// the test advances them.
const QDateTime StartOfTest(QDate(2024, 5, 6), QTime(9, 0));
// The style the typing box wears during a metronome flash. The flash test compares whole style
// sheets as strings, so this must match the window's style character for character, spaces
// included.
const char FlashStyle[] = "QPlainTextEdit{ border: 3px solid white;}";

// Where the style draws a spin box's up arrow.
QRect UpArrow(const QSpinBox *spinBox)
{
    // The option is filled the way a spin box fills it for painting, so the style answers with the
    // rectangle it really draws. Both step directions are marked enabled, so the arrow's rectangle
    // is that of a live button even when the value stands at a bound.
    QStyleOptionSpinBox option;
    option.initFrom(spinBox);
    option.buttonSymbols = spinBox->buttonSymbols();
    option.frame = spinBox->hasFrame();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField
                         | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    // The rectangle is in the spin box's own coordinates, which is what QTest::mouseClick expects
    // when the spin box itself is the target.
    return spinBox->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp,
                                            spinBox);
}

} // namespace

// Drives one MainWindow per test through its buttons and keys. Where a timer or a signal would
// call a slot, the test calls that slot by name instead. The window's exercise text, read
// position, comparison state, timers and recorder are read, and sometimes set, straight on the
// window.
class TestExerciseFlow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase once and then each slot below in declaration order. It calls init()
    // before and cleanup() after every test function and every data row. Each of them therefore
    // meets a new window and a clock frozen at StartOfTest.
    void initTestCase();
    void init();
    void cleanup();

    // Selection
    void wordCountAndDuration_data();
    void wordCountAndDuration();
    void languageLine_data();
    void languageLine();
    void pasteCleansClipboardText_data();
    void pasteCleansClipboardText();
    void rowChosenAgainAfterPaste();
    void emptyClipboard();
    void startExerciseMakesReady();
    void repeatStartsWhatPreviewHolds();
    void buttonsWithoutAction();

    // The run
    void readInterval_data();
    void readInterval();
    void speedBarTargetBand_data();
    void speedBarTargetBand();
    void noQtWarningAtAnyTargetSpeed();
    void barsLookAsWithEveryStop_data();
    void barsLookAsWithEveryStop();
    void readPositionStopsAfterTextEnd();
    void targetWordFollowsReadTick();
    void recallBait_data();
    void recallBait();
    void settingsDuringPauseRestartTimers();
    void startAfterPauseContinuesRecording();
    void startAfterStopBeginsFreshRecording();
    void stopLeavesButtonsAndTypingBox();
    void metronomeFlash();
    void exerciseViewFollowsTyping();
    void clicksLeaveTheKeysToTheTypingBox_data();
    void clicksLeaveTheKeysToTheTypingBox();
    void shortcutsStillWork();
    void keyboardReachesThePage();
    void errorMarksFollowSwitchAtNextExamination();

    // Live update and results
    void averageSpeed_data();
    void averageSpeed();
    void averageSpeedNeedsRecorderClock();
    void currentSpeedOnDial();
    void speedsTellWhatWasTyped_data();
    void speedsTellWhatWasTyped();
    void errorBarMaximum_data();
    void errorBarMaximum();
    void targetMarker_data();
    void targetMarker();
    void wordMarks_data();
    void wordMarks();
    void editScriptView();
    void eventsRecordedDuringPause();
    void correctionReports();
    void resultBarsShowCountsAbove100();
    void resultBarsShowEachKind();
    void resultsCountWhatWasTyped_data();
    void resultsCountWhatWasTyped();
    void stopComparesWhatWasTyped();

    void endToEnd();

private:
    // Widgets are looked up by object name through WindowProbe's Find, on the window built for the
    // current test. T picks the type of the pointer returned.
    template <typename T = QWidget>
    T *W(const char *name) const { return Find<T>(*Window, name); }
    QPushButton *Button(const char *name) const { return W<QPushButton>(name); }
    QProgressBar *Bar(const char *name) const { return W<QProgressBar>(name); }
    CExerciseSentenceInput *Input() const
    {
        return W<CExerciseSentenceInput>("plainTextEditSentenceInput");
    }
    QPlainTextEdit *ExerciseView() const
    {
        return W<QPlainTextEdit>("plainTextEditSentenceExercise");
    }
    QPlainTextEdit *Preview() const
    {
        return W<QPlainTextEdit>("plainTextEditSelectExerciseFilePreview");
    }
    QString Label(const char *name) const { return W<QLabel>(name)->text(); }
    QString Style(const char *bar) const { return Bar(bar)->styleSheet(); }
    // The tests read index 2 as the selection page, 3 as the exercise page and 4 as the results
    // page.
    int Page() const { return W<QStackedWidget>("stackedWidgetMain")->currentIndex(); }

    void Paste(const QString &text)
    {
        // This writes to the system clipboard of the machine running the tests, so the window
        // reads the text exactly as it would read a typist's paste.
        QApplication::clipboard()->setText(text);
        Button("pushButtonSelectExercisePasteClipboard")->click();
    }
    // The window active, as the typist has it, on the exercise page of the first exercise.
    void ShowExercisePageActive()
    {
        Window->show();
        Window->activateWindow();
        // The keyboard tests send keys to a null widget, which QtTest delivers to the
        // application's focus widget. An inactive window holds no focus, so activation must be
        // confirmed first.
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
        // click() fires a button even when its page is not on screen. The two continues therefore
        // end on the exercise page of the selected first entry, without passing through the intro
        // page.
        Button("pushButtonUserContinue")->click();
        Button("pushButtonSelectExerciseContinue")->click();
    }
    void StartExerciseWith(const QString &text)
    {
        Paste(text);
        // A paste selects no list row, so Continue readies the pasted text as the exercise. The
        // run itself is not started; tests press pushButtonStart when they need it.
        Button("pushButtonSelectExerciseContinue")->click();
    }
    // Slots reached through the meta object, as their timers and signals reach them.
    bool Call(const char *slot) { return Invoke(Window.get(), slot); }
    bool CallWith(const char *slot, int value)
    {
        // invokeMethod returns false when the window has no slot of that name taking an int. A
        // renamed slot then fails the test instead of being skipped in silence.
        return QMetaObject::invokeMethod(Window.get(), slot, Q_ARG(int, value));
    }
    bool ReportCorrecting(int count)
    {
        // slot_IsCorrecting takes two ints. The count goes first; the second argument is always 0
        // here.
        return QMetaObject::invokeMethod(Window.get(), "slot_IsCorrecting", Q_ARG(int, count),
                                         Q_ARG(int, 0));
    }
    // Calls the typing box's own examination slot, the one its timer calls, so the test decides
    // exactly when the typed text is compared.
    bool Examine() { return Invoke(Input(), "slot_ExamineInput"); }
    // The typed text replaced, then one examination as the typing box's timer makes it.
    void TypeAndExamine(const QString &typed)
    {
        // setPlainText replaces the whole text in one change, so the box sees a single edit rather
        // than a series of key presses.
        Input()->setPlainText(typed);
        QVERIFY(Examine());
    }
    // The live update, run after a test has set the comparison state by hand, as errorBarMaximum
    // does.
    void Update() { QVERIFY(CallWith("slot_ExerciseSentenceResult", 1)); }
    // The values of one event type from the window's recorder, in the order they were recorded;
    // last() is the newest.
    QStringList Values(QLatin1String type) const { return EventValues(Window->Recorder, type); }
    static void SaveScreenshot(QWidget *window, const char *file);

    // Rebuilt by init() and destroyed by cleanup() for each test and data row, so no window state
    // carries from one to the next. The clipboard is outside the window and is not reset.
    std::unique_ptr<MainWindow> Window;
};

void TestExerciseFlow::initTestCase()
{
    // Registers the res resource collection so that the window can load its resources inside this
    // test binary.
    Q_INIT_RESOURCE(res);
}

void TestExerciseFlow::init()
{
    // Freezing before construction means the window's first clock readings already come from the
    // frozen source. Every test restarts the wall clock at the same moment. As CTimeSource states,
    // each freeze after the first also moves the monotonic clock by as much as the wall clock
    // moves.
    CTimeSource::SetCurrentDateTime(StartOfTest);
    Window = std::make_unique<MainWindow>();
}

void TestExerciseFlow::cleanup()
{
    // Destroying the window here, while further rows or tests may follow, guarantees that the next
    // one builds its own.
    Window.reset();
}

// --- Selection ---

void TestExerciseFlow::wordCountAndDuration_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("duration");
    // The expected minutes fit the body's length divided by 800 for the expert figure and by 200
    // for the novice figure, rounded down. 799 characters give 0 and 3; 1,600 give 2 and 8; the
    // short bodies give 0 and 0.
    QTest::newRow("799 characters") << QString(799, QLatin1Char('x')) << "1 words"
                                    << "0 (expert) - 3 (novice) minutes";
    QTest::newRow("1,600 characters") << QStringLiteral("abcd ").repeated(320) << "320 words"
                                      << "2 (expert) - 8 (novice) minutes";
    QTest::newRow("runs of white space") << QStringLiteral("een  twee\ndrie ") << "3 words"
                                         << "0 (expert) - 0 (novice) minutes";
    QTest::newRow("tabs, leading white space") << QStringLiteral("\teen\ttwee \t drie") << "3 words"
                                            << "0 (expert) - 0 (novice) minutes";
    QTest::newRow("empty") << QString() << "0 words" << "0 (expert) - 0 (novice) minutes";
}

void TestExerciseFlow::wordCountAndDuration()
{
    QFETCH(QString, body);
    QFETCH(QString, words);
    QFETCH(QString, duration);
    // The first line of an ExerciseTexts entry is its language line, and the body follows the
    // first line feed. Row 1 is overwritten and then selected, so the labels and the preview are
    // filled from the new text.
    Window->ExerciseTexts[1] = QStringLiteral("Taal\n") + body;
    W<QListWidget>("listWidgetSelectExerciseFiles")->setCurrentRow(1);

    QCOMPARE(Preview()->toPlainText(), body);
    QCOMPARE(Label("labelSelectExerciseFilePropWordcount"), words);
    QCOMPARE(Label("labelSelectExerciseFilePropDuration"), duration);
}

void TestExerciseFlow::languageLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("body");
    // Only the first line feed splits the text. A text that begins with one has an empty language.
    // A text with none shows "<unknown>" and keeps all its characters as the body. A two-line body
    // keeps its own line feed.
    QTest::newRow("built-in form") << "Nederlands / Dutch Maxel\nDe tekst."
                                   << "Nederlands / Dutch Maxel" << "De tekst.";
    QTest::newRow("first character a line feed") << "\nDe tekst." << "" << "De tekst.";
    QTest::newRow("no line feed") << "De tekst." << "<unknown>" << "De tekst.";
    QTest::newRow("body of two lines") << "Taal\nEen\nTwee" << "Taal" << "Een\nTwee";
}

void TestExerciseFlow::languageLine()
{
    QFETCH(QString, text);
    QFETCH(QString, language);
    QFETCH(QString, body);
    Window->ExerciseTexts[2] = text;
    W<QListWidget>("listWidgetSelectExerciseFiles")->setCurrentRow(2);

    // The title label comes from ExerciseTitles, not from the text, so replacing the text leaves
    // row 2's title in place.
    QCOMPARE(Label("labelSelectExerciseSelFile"), Window->ExerciseTitles.at(2));
    QCOMPARE(Label("labelSelectExerciseFilePropLanguage"), language);
    QCOMPARE(Preview()->toPlainText(), body);
}

void TestExerciseFlow::pasteCleansClipboardText_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("preview");
    // The rows fit this order: the separators are removed first, then each non-overlapping pair of
    // spaces becomes one. Three spaces hold one pair plus one space, giving two. Five hold two
    // pairs plus one, giving three. "a \x1e b" first becomes "a  b", then "a b".
    QTest::newRow("three spaces") << "a   b" << "a  b";
    QTest::newRow("four spaces") << "a    b" << "a  b";
    QTest::newRow("five spaces") << "a     b" << "a   b";
    // The literal is split after each \x1e so that the following b is not read as part of a longer
    // hex escape.
    QTest::newRow("record separator") << "a\x1e" "b\x1e" << "ab";
    QTest::newRow("separator removed first") << "a \x1e b" << "a b";
    // Unlike a listed exercise, a pasted text keeps its first line in the body; the language label
    // shows a fixed phrase instead.
    QTest::newRow("first line kept") << "Taal\nTekst" << "Taal\nTekst";
}

void TestExerciseFlow::pasteCleansClipboardText()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, preview);
    auto *list = W<QListWidget>("listWidgetSelectExerciseFiles");
    // From the intro page, the two continues reach the selection page, where the first row is
    // current.
    Button("pushButtonIntroContinue")->click();
    Button("pushButtonUserContinue")->click();
    QCOMPARE(list->currentRow(), 0);

    Paste(clipboard);
    // A paste deselects the list, so no row stands for the shown text.
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(Preview()->toPlainText(), preview);
    QCOMPARE(Label("labelSelectExerciseSelFile"), QStringLiteral("<Text pasted from clipboard>"));
    QCOMPARE(Label("labelSelectExerciseFilePropLanguage"), QStringLiteral("I have no clue"));
    // The expected word count is worked out from the cleaned preview: runs of white space split
    // the words, and empty parts are dropped.
    const int words =
        preview.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
    QCOMPARE(Label("labelSelectExerciseFilePropWordcount"), QStringLiteral("%1 words").arg(words));
}

void TestExerciseFlow::rowChosenAgainAfterPaste()
{
    auto *list = W<QListWidget>("listWidgetSelectExerciseFiles");
    Button("pushButtonUserContinue")->click();
    Paste(QStringLiteral("Iets anders"));

    // Choosing a row after a paste must bring back that row's title, body and language in place of
    // the pasted ones. section('\n', 1) takes everything after the first line feed.
    list->setCurrentRow(0);
    QCOMPARE(Label("labelSelectExerciseSelFile"), Window->ExerciseTitles.at(0));
    QCOMPARE(Preview()->toPlainText(), Window->ExerciseTexts.at(0).section(QLatin1Char('\n'), 1));
    QCOMPARE(Label("labelSelectExerciseFilePropLanguage"),
             QStringLiteral("Nederlands / Dutch Maxel"));
}

void TestExerciseFlow::emptyClipboard()
{
    // A cleared clipboard yields an empty text with zero counts, yet the run must still start. The
    // stops 0.995 blue and 1 white are the marker held at the end, as in targetMarker's "empty
    // text" row.
    QApplication::clipboard()->clear();
    Button("pushButtonSelectExercisePasteClipboard")->click();
    QCOMPARE(Preview()->toPlainText(), QString());
    QCOMPARE(Label("labelSelectExerciseFilePropWordcount"), QStringLiteral("0 words"));
    QCOMPARE(Label("labelSelectExerciseFilePropDuration"),
             QStringLiteral("0 (expert) - 0 (novice) minutes"));

    // An empty exercise runs: its target marker stands at the end.
    Button("pushButtonSelectExerciseContinue")->click();
    Button("pushButtonStart")->click();
    QVERIFY(Window->ExerciseText.isEmpty());
    TypeAndExamine(QStringLiteral("extra"));
    QVERIFY(Style("progressBarExerciseProgress")
                .contains(QLatin1String("stop:0.995 blue, stop:1 white")));
}

void TestExerciseFlow::startExerciseMakesReady()
{
    // A correction count reported before any exercise is chosen; readying the exercise must set
    // the bar back to 0.
    QVERIFY(ReportCorrecting(5));
    QCOMPARE(Bar("progressBarExerciseCorrection")->value(), 5);
    Button("pushButtonUserContinue")->click();
    const QString body = Window->ExerciseTexts.at(0).section(QLatin1Char('\n'), 1);
    Button("pushButtonSelectExerciseContinue")->click();

    QCOMPARE(Window->ExerciseText, body);
    QCOMPARE(ExerciseView()->toPlainText(), body);
    QCOMPARE(Input()->toPlainText(), QString());
    // The exercise page comes up ready but not running: the typing box is disabled, Start is
    // enabled and Pause is disabled.
    QVERIFY(!Input()->isEnabled());
    QVERIFY(Button("pushButtonStart")->isEnabled());
    QVERIFY(!Button("pushButtonPause")->isEnabled());
    QCOMPARE(Window->ReadPosition, 0);
    QCOMPARE(Bar("progressBarExerciseCorrection")->value(), 0);
    QCOMPARE(Page(), 3);
    QVERIFY(!W("frameExerciseControls1")->isHidden());
    QVERIFY(!W("frameExerciseControls2")->isHidden());

    QVERIFY(Window->ReadTimer.isActive());
    // The 100 ms interval is 60000 / 600 for the starting read speed of 600, the same rule the
    // readInterval rows check. The speed bar's green band then begins at 0.6.
    QCOMPARE(Window->ReadTimer.interval(), 100);
    QVERIFY(Window->PaceTimer.isActive());
    QCOMPARE(Window->PaceTimer.interval(), 1000);
    QVERIFY(Style("progressBarExerciseSpeed").contains(QLatin1String("stop:0.6 green")));
    QVERIFY(Window->Recorder.Events().isEmpty()); // not started: the settings leave no trace

    // Ready: the target does not advance yet.
    QVERIFY(Call("slot_ReadInterval"));
    // While the page is only ready, a read tick leaves the position at 0.
    QCOMPARE(Window->ReadPosition, 0);
}

void TestExerciseFlow::repeatStartsWhatPreviewHolds()
{
    Button("pushButtonUserContinue")->click();
    Button("pushButtonSelectExerciseContinue")->click();
    const QString first = Window->ExerciseText;
    Button("pushButtonStart")->click();
    QTest::keyClicks(Input(), "Kom");
    QTest::keyClick(Input(), Qt::Key_Backspace);
    // Typing "Kom" and then one Backspace counts as one correction. Repeat must clear this count
    // together with the typed text and return to the ready state.
    QCOMPARE(Input()->CorrectionCount, 1);
    Button("pushButtonStop")->click();

    Button("pushButtonExamineRepeatExercise")->click();
    QCOMPARE(Page(), 3);
    QCOMPARE(Window->ExerciseText, first);
    QCOMPARE(Input()->toPlainText(), QString());
    QCOMPARE(Input()->CorrectionCount, 0);
    QVERIFY(Button("pushButtonStart")->isEnabled());
    QVERIFY(!Input()->isEnabled());

    // A selection page changed in between: the preview's text is started.
    Paste(QStringLiteral("Een andere tekst"));
    Button("pushButtonExamineRepeatExercise")->click();
    QCOMPARE(Window->ExerciseText, QStringLiteral("Een andere tekst"));
    QCOMPARE(ExerciseView()->toPlainText(), QStringLiteral("Een andere tekst"));
}

void TestExerciseFlow::buttonsWithoutAction()
{
    Button("pushButtonUserContinue")->click();
    const QString preview = Preview()->toPlainText();
    Button("pushButtonSelectExerciseAddFile")->click();
    Button("pushButtonSelectExerciseRemoveFile")->click();
    // Add and Remove leave the list at its three entries and the preview unchanged.
    QCOMPARE(Page(), 2);
    QCOMPARE(W<QListWidget>("listWidgetSelectExerciseFiles")->count(), 3);
    QCOMPARE(Preview()->toPlainText(), preview);

    Button("pushButtonSelectExerciseContinue")->click();
    Button("pushButtonStart")->click();
    Button("pushButtonStop")->click();
    const int events = Window->Recorder.Events().size();
    // After Stop, Save results neither leaves the results page nor adds an event to the recording.
    Button("pushButtonExamineSaveResults")->click();
    QCOMPARE(Page(), 4);
    QCOMPARE(Window->Recorder.Events().size(), events);
}

// --- The run ---

void TestExerciseFlow::readInterval_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("interval");
    // The interval is 60000 / speed in whole milliseconds: 600 gives 100, 1200 gives 50 and 50
    // gives 1200. For 610 the quotient is 98.36, which is cut down to 98.
    QTest::newRow("600") << 600 << 100;
    QTest::newRow("1200") << 1200 << 50;
    QTest::newRow("50") << 50 << 1200;
    QTest::newRow("610, integer division") << 610 << 98;
}

void TestExerciseFlow::readInterval()
{
    QFETCH(int, speed);
    QFETCH(int, interval);
    StartExerciseWith(QStringLiteral("een twee drie"));
    Button("pushButtonStart")->click();
    // The timer is stopped first, so isActive() afterwards shows that the handler restarted it.
    Window->ReadTimer.stop();

    // The handler reads the spin box, whatever its argument.
    W<QSpinBox>("spinBoxReadSpeed")->setValue(speed);
    QVERIFY(CallWith("on_spinBoxReadSpeed_valueChanged", 0));
    QVERIFY(Window->ReadTimer.isActive());
    QCOMPARE(Window->ReadTimer.interval(), interval);
    // While running, the new speed is recorded as a ReadSpeed event.
    QCOMPARE(Values(ReadSpeed).last(), QString::number(speed));
}

void TestExerciseFlow::speedBarTargetBand_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("stops");
    // The green band begins at speed / 1000 of the bar's width and is 0.025 wide, with white stops
    // 0.005 before and after it. 600 gives 0.595, 0.6, 0.625 and 0.63. At 1100 the band's start is
    // held at 1, and every stop past 1 is left out.
    QTest::newRow("600") << 600
                         << "stop:0 white, stop:0.595 white, stop:0.6 green, stop:0.625 green, "
                            "stop:0.63 white, stop:1 white";
    QTest::newRow("1100, cut at the end") << 1100
                                          << "stop:0 white, stop:0.995 white, stop:1 green, "
                                             "stop:1 white";
    QTest::newRow("50") << 50
                        << "stop:0 white, stop:0.045 white, stop:0.05 green, stop:0.075 green, "
                           "stop:0.08 white, stop:1 white";
}

void TestExerciseFlow::speedBarTargetBand()
{
    QFETCH(int, speed);
    QFETCH(QString, stops);
    // No exercise is started here; the speed bar's style still follows the handler.
    W<QSpinBox>("spinBoxReadSpeed")->setValue(speed);
    QVERIFY(CallWith("on_spinBoxReadSpeed_valueChanged", 0));
    QCOMPARE(Style("progressBarExerciseSpeed"),
             QStringLiteral("QProgressBar{background-color: qlineargradient(x1:0, y1:0, x2:1, "
                            "y2:0, %1);}")
                 .arg(stops));
}

// Qt warns of every gradient stop outside 0 to 1 that a style sheet gives it.
void TestExerciseFlow::noQtWarningAtAnyTargetSpeed()
{
    // Qt parses the gradient, and would warn, only when the bar is painted. The window is
    // therefore shown, and each bar is grabbed below.
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    // The handler is a lambda that must convert to a plain function pointer, so it can capture
    // nothing. The list is static for that reason and is cleared here because it outlives a single
    // run.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &message) {
            // Debug and info output passes; any warning or worse is collected.
            if (type != QtDebugMsg && type != QtInfoMsg)
                messages << message;
        });
    StartExerciseWith(QStringLiteral("alpha beta gamma delta epsilon"));
    Button("pushButtonStart")->click();
    auto *speed = W<QSpinBox>("spinBoxReadSpeed");
    // Covers 121 target speeds, from 0 to 1200 in steps of 10. The read position moves in
    // proportion across the 30-character text, and the typed prefix grows by one character per 40
    // cpm. At 1200 both reach all 30 characters, so both bars' markers sweep their whole range,
    // ends included.
    for (int target = 0; target <= 1200; target += 10) {
        speed->setValue(target);
        Window->ReadPosition = target * Window->ExerciseText.length() / 1200;
        TypeAndExamine(Window->ExerciseText.left(target / 40));
        Bar("progressBarExerciseSpeed")->grab();
        Bar("progressBarExerciseProgress")->grab();
    }
    // The previous handler is restored before the check, so a failure message goes out through it.
    qInstallMessageHandler(previous);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
}

// The stops left out are those Qt drops: each bar is drawn as from the whole template.
void TestExerciseFlow::barsLookAsWithEveryStop_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("everyStop");
    const QString band = QStringLiteral(
        "QProgressBar{background-color: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 white, "
        "stop:%1 white, stop:%2 green, stop:%3 green, stop:%4 white, stop:1 white);}");
    // At 980 the band would end at 1.005, with its white stop at 1.01, both past 1. At 1100 its
    // start is held at 1. At position 0 the blue stop would fall at -0.005. In each case the
    // window writes a style without the out-of-range stops, and the drawing must not change
    // because of that.
    QTest::newRow("target speed 980") << 980 << "progressBarExerciseSpeed"
                                      << band.arg(0.975).arg(0.98).arg(1.005).arg(1.01);
    QTest::newRow("target speed 1100") << 1100 << "progressBarExerciseSpeed"
                                       << band.arg(0.995).arg(1.0).arg(1.025).arg(1.03);
    QTest::newRow("target position 0")
        << 600 << "progressBarExerciseProgress"
        << "QProgressBar{background-color: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 blue, "
           "stop:-0.005 blue, stop:0 white, stop:1 white);}";
}

void TestExerciseFlow::barsLookAsWithEveryStop()
{
    QFETCH(int, speed);
    QFETCH(QString, bar);
    QFETCH(QString, everyStop);
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    StartExerciseWith(QStringLiteral("alpha beta"));
    W<QSpinBox>("spinBoxReadSpeed")->setValue(speed);
    TypeAndExamine(QStringLiteral("alpha"));
    QProgressBar *shown = Bar(qPrintable(bar));
    const QString style = shown->styleSheet();
    // The shown style must differ from the full template; otherwise the comparison below would
    // prove nothing.
    QVERIFY(style != everyStop);
    const QImage drawn = shown->grab().toImage();

    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) {}); // Qt's warnings
    // The full template is set only for this one grab, under a handler that drops every message.
    shown->setStyleSheet(everyStop);
    const QImage fromEveryStop = shown->grab().toImage();
    qInstallMessageHandler(previous);
    // The two grabs must be equal pixel for pixel.
    QCOMPARE(drawn, fromEveryStop);
}

void TestExerciseFlow::readPositionStopsAfterTextEnd()
{
    StartExerciseWith(QStringLiteral("ab cd"));
    Button("pushButtonStart")->click();
    Window->ReadTimer.stop();
    for (int tick = 0; tick < 10; ++tick)
        QVERIFY(Call("slot_ReadInterval"));
    // "ab cd" has five characters. Ten ticks leave the read position at 6, one past the end, so it
    // stops there however many ticks come.
    QCOMPARE(Window->ReadPosition, 6);
}

void TestExerciseFlow::targetWordFollowsReadTick()
{
    StartExerciseWith(QStringLiteral("alpha beta gamma"));
    Button("pushButtonStart")->click();
    Window->ReadTimer.stop();

    Window->ReadPosition = 7;
    // Position 7 lies inside "beta", which starts at 6. The tick underlines that word in green
    // from its start, leaves "alpha" unmarked and moves the position on by one, to 8.
    QVERIFY(Call("slot_ReadInterval"));
    const QTextCharFormat target = MarkAt(ExerciseView(), 6);
    QCOMPARE(target.underlineStyle(), QTextCharFormat::SingleUnderline);
    QCOMPARE(target.underlineColor(), QColor(Qt::green));
    QCOMPARE(MarkAt(ExerciseView(), 0).underlineStyle(), QTextCharFormat::NoUnderline);
    QCOMPARE(Window->ReadPosition, 8);

    // Without the underline the tick moves no mark.
    W<QCheckBox>("checkBoxReadShowWord")->setChecked(false);
    // 12 lies inside "gamma", which runs from 11 to 15.
    Window->ReadPosition = 12;
    QVERIFY(Call("slot_ReadInterval"));
    QCOMPARE(MarkAt(ExerciseView(), 12).underlineStyle(), QTextCharFormat::NoUnderline);
}

void TestExerciseFlow::recallBait_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("readPosition");
    // Both rows expect Recall Bait to underline "gamma", the word after the confirmed "alpha
    // beta", which starts at 11. The running row expects the read position at 12, the ready row at
    // 11.
    QTest::newRow("running") << true << 12;
    QTest::newRow("ready") << false << 11;
}

void TestExerciseFlow::recallBait()
{
    QFETCH(bool, running);
    QFETCH(int, readPosition);
    StartExerciseWith(QStringLiteral("alpha beta gamma delta"));
    if (running)
        Button("pushButtonStart")->click();
    // The read timer is stopped in both rows, so no tick moves the position while the button is
    // being checked.
    Window->ReadTimer.stop();
    TypeAndExamine(QStringLiteral("alpha beta"));
    QCOMPARE(Window->ExamineDiff.PosExercise, 10);
    // The position is set to 0 so that any change seen afterwards comes from the button.
    Window->ReadPosition = 0;

    Button("pushButtonRecallBait")->click();
    QCOMPARE(Window->ReadPosition, readPosition);
    QCOMPARE(MarkAt(ExerciseView(), 11).underlineStyle(), QTextCharFormat::SingleUnderline);
    // While running, the button must hand the keyboard back to the typing box.
    if (running)
        QCOMPARE(Window->focusWidget(), Input());
}

void TestExerciseFlow::settingsDuringPauseRestartTimers()
{
    StartExerciseWith(QStringLiteral("alpha beta gamma"));
    Button("pushButtonStart")->click();
    Button("pushButtonPause")->click();
    // Pause stops both timers.
    QVERIFY(!Window->ReadTimer.isActive());
    QVERIFY(!Window->PaceTimer.isActive());

    W<QSpinBox>("spinBoxPaceSpeed")->setValue(500);
    // Changing the pace while paused restarts the pace timer at the new interval and records the
    // value.
    QVERIFY(Window->PaceTimer.isActive());
    QCOMPARE(Window->PaceTimer.interval(), 500);
    QCOMPARE(Values(Pace).last(), QStringLiteral("500"));

    W<QSpinBox>("spinBoxReadSpeed")->setValue(1200);
    QVERIFY(Window->ReadTimer.isActive());
    QCOMPARE(Window->ReadTimer.interval(), 50);
    QVERIFY(Style("progressBarExerciseSpeed").contains(QLatin1String("stop:1 green")));
    // The read timer runs again after the speed change, but a tick while paused must not move the
    // position.
    Window->ReadTimer.stop();
    const int position = Window->ReadPosition;
    QVERIFY(Call("slot_ReadInterval"));
    QCOMPARE(Window->ReadPosition, position);
}

void TestExerciseFlow::startAfterPauseContinuesRecording()
{
    StartExerciseWith(QStringLiteral("alpha beta"));
    Button("pushButtonStart")->click();
    Button("pushButtonPause")->click();
    Button("pushButtonStart")->click();

    // One recording spans the pause. It holds the start event, the settings, the pause and the
    // second start, then the settings again, with no second RecorderStart.
    QCOMPARE(EventTypes(Window->Recorder),
             QStringList({RecorderStart, Exercise, Pace, ReadSpeed, Exercise, Exercise, Pace,
                          ReadSpeed}));
    QCOMPARE(Values(Exercise), QStringList({ExerciseStart, ExercisePause, ExerciseStart}));
    QCOMPARE(Values(Pace), QStringList({"1000", "1000"}));
    QCOMPARE(Values(ReadSpeed), QStringList({"600", "600"}));
    QVERIFY(!Input()->isHidden() && Input()->isEnabled());
}

void TestExerciseFlow::startAfterStopBeginsFreshRecording()
{
    StartExerciseWith(QStringLiteral("alpha beta"));
    Button("pushButtonStart")->click();
    Button("pushButtonPause")->click();
    Button("pushButtonStop")->click();
    // Stop after a pause ends the recording. The next Start opens a new one that holds only its
    // own four events.
    QVERIFY(!Window->Recorder.IsStarted());

    Button("pushButtonStart")->click();
    QCOMPARE(EventTypes(Window->Recorder),
             QStringList({RecorderStart, Exercise, Pace, ReadSpeed}));
    QCOMPARE(Values(Exercise), QStringList({ExerciseStart}));
}

void TestExerciseFlow::stopLeavesButtonsAndTypingBox()
{
    StartExerciseWith(QStringLiteral("alpha beta"));
    Button("pushButtonStart")->click();
    Button("pushButtonStop")->click();

    QCOMPARE(Page(), 4);
    QVERIFY(!Window->ReadTimer.isActive());
    QVERIFY(!Window->PaceTimer.isActive());
    // Stop shows the results page and stops both timers, but leaves the controls as they were
    // during the run: Start disabled, Pause and the typing box enabled.
    QVERIFY(!Button("pushButtonStart")->isEnabled());
    QVERIFY(Button("pushButtonPause")->isEnabled());
    QVERIFY(Input()->isEnabled());
    const QStringList types = EventTypes(Window->Recorder);
    QCOMPARE(types.mid(types.size() - 2), QStringList({Exercise, RecorderEnd}));
    QCOMPARE(Values(Exercise).last(), ExerciseStop);

    // Stopped while running, F2 from "View exercise" pauses; nothing is recorded any more.
    Button("pushButtonViewExercise")->click();
    QTest::keyClick(W("pageExercise"), Qt::Key_F2);
    QVERIFY(Button("pushButtonStart")->isEnabled());
    QVERIFY(!Input()->isEnabled());
    // The pause through F2 changes the controls but adds nothing to the ended recording.
    QCOMPARE(EventTypes(Window->Recorder), types);
}

void TestExerciseFlow::metronomeFlash()
{
    StartExerciseWith(QStringLiteral("alpha beta"));
    // Each pace tick with the visual flash on sets the flash style. A single shot on the real
    // event loop, not the frozen clock, removes it again, which is why the check below retries
    // until a timeout.
    QVERIFY(Call("slot_PaceInterval"));
    QCOMPARE(Input()->styleSheet(), QString::fromLatin1(FlashStyle));
    QTRY_COMPARE_WITH_TIMEOUT(Input()->styleSheet(), QString(), 5000); // the 100 ms single shot

    QVERIFY(Call("slot_PaceInterval"));
    // slot_PaceFlash is the step that removes the flash, so calling it clears the style at once.
    QVERIFY(Call("slot_PaceFlash"));
    QCOMPARE(Input()->styleSheet(), QString());

    // Visual off: a tick only clears a flash left on the box.
    W<QCheckBox>("checkBoxPaceVisual")->setChecked(false);
    W<QCheckBox>("checkBoxPaceTone")->setChecked(true);
    Input()->setStyleSheet(QString::fromLatin1(FlashStyle));
    // The first tick clears the flash set by hand. The second finds none and sets none.
    QVERIFY(Call("slot_PaceInterval"));
    QCOMPARE(Input()->styleSheet(), QString());
    QVERIFY(Call("slot_PaceInterval"));
    QCOMPARE(Input()->styleSheet(), QString());
}

void TestExerciseFlow::exerciseViewFollowsTyping()
{
    Button("pushButtonUserContinue")->click();
    // This uses the first listed exercise, so the cursor positions checked below are positions in
    // its text.
    Button("pushButtonSelectExerciseContinue")->click();
    Button("pushButtonStart")->click();
    Window->ReadTimer.stop();
    auto cursorPosition = [this] { return ExerciseView()->textCursor().position(); };

    // The read timer is stopped: a text change leaves the view.
    TypeAndExamine(QStringLiteral("Komt een "));
    QCOMPARE(Window->ExamineDiff.PosExercise, 9);
    QCOMPARE(cursorPosition(), 0);

    Window->ReadTimer.start();
    // With the read timer active, a key press moves the view's cursor forward into the text.
    QTest::keyClicks(Input(), "v");
    QCOMPARE(cursorPosition(), 29);

    // Keeping the target visible, a lagging typist's text change leaves the view to the tick.
    W<QCheckBox>("checkBoxReadScrollWord")->setChecked(true);
    Window->ReadPosition = 100;
    QTest::keyClicks(Input(), "r");
    QCOMPARE(cursorPosition(), 29);
    // The tick itself then moves the cursor, past the read position.
    QVERIFY(Call("slot_ReadInterval"));
    QCOMPARE(cursorPosition(), 120);

    // A position beyond the end of the text leaves the cursor where it is.
    Window->ReadPosition = ExerciseView()->document()->characterCount();
    QVERIFY(Call("slot_ReadInterval"));
    QCOMPARE(cursorPosition(), 120);
}

// A click on the page during a run does what it does and leaves the keyboard with the typing box:
// no key is lost, a Space toggles no check box and scrolls no view, a digit changes no spin box.
void TestExerciseFlow::clicksLeaveTheKeysToTheTypingBox_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("steps"); // of a spin box: 1 for a click on its up arrow, 0 on its field
    // Each row clicks a different kind of widget. Check boxes must still toggle and spin boxes
    // change only through an arrow click, but focus must always stay in the typing box.
    QTest::newRow("exercise text") << "plainTextEditSentenceExercise" << 0;
    QTest::newRow("check box") << "checkBoxMarkShowWord" << 0;
    QTest::newRow("check box in another group") << "checkBoxPaceTone" << 0;
    QTest::newRow("button without an action") << "pushButtonExerciseSelectVoice" << 0;
    QTest::newRow("dial") << "widgetSpeedoMeter" << 0;
    QTest::newRow("up arrow of the speed") << "spinBoxReadSpeed" << 1;
    QTest::newRow("up arrow of the pace") << "spinBoxPaceSpeed" << 1;
    QTest::newRow("field of the speed") << "spinBoxReadSpeed" << 0;
}

void TestExerciseFlow::clicksLeaveTheKeysToTheTypingBox()
{
    QFETCH(QString, clicked);
    QFETCH(int, steps);
    ShowExercisePageActive();
    // F2 from the ready page starts the run and puts the keyboard in the typing box.
    QTest::keyClick(Window.get(), Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), Input());

    QWidget *target = W(qPrintable(clicked));
    // qobject_cast picks out only the widget kinds the checks below need. For any other widget,
    // box and spinBox are null and their checks are skipped.
    auto *box = qobject_cast<QCheckBox *>(target);
    const bool checkedBefore = box && box->isChecked();
    auto *spinBox = qobject_cast<QSpinBox *>(target);
    const int valueBefore = spinBox ? spinBox->value() : 0;
    // A plain text edit receives mouse events on its viewport, and a spin box's field is its inner
    // QLineEdit, so those widgets get the click.
    if (auto *view = qobject_cast<QPlainTextEdit *>(target))
        target = view->viewport();
    else if (spinBox && steps == 0)
        target = spinBox->findChild<QLineEdit *>();
    // An arrow click aims at the centre of the style's up arrow; every other click aims at the
    // centre of its target.
    const QPoint at = spinBox && steps > 0 ? UpArrow(spinBox).center() : target->rect().center();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);

    const QString typed = QStringLiteral("Komt een vrouw bij 1 ");
    QTest::keyClicks(static_cast<QWidget *>(nullptr), typed); // to the widget with the keyboard
    QCOMPARE(QApplication::focusWidget(), Input());
    // Every character reaches the box, the spaces and the digit included, so the clicked widget
    // took none of them.
    QCOMPARE(Input()->toPlainText(), typed);
    if (box)
        QCOMPARE(box->isChecked(), !checkedBefore);
    if (spinBox)
        QCOMPARE(spinBox->value(), valueBefore + steps * spinBox->singleStep());
    // The exercise view did not scroll.
    QCOMPARE(ExerciseView()->verticalScrollBar()->value(), 0);

    // F2 still pauses from the keyboard.
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_F2);
    QVERIFY(Button("pushButtonStart")->isEnabled());
}

// The buttons and check boxes still answer their Alt shortcuts, and F2 reaches the window.
void TestExerciseFlow::shortcutsStillWork()
{
    ShowExercisePageActive();

    // A shortcut clicks its button the way a click that can be seen does, 100 ms later.
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::AltModifier); // "&Start [F2]"
    // The button's click arrives after a delay on the real event loop, so the state is polled
    // until it changes.
    QTRY_VERIFY(!Button("pushButtonStart")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), Input());

    auto *markNext = W<QCheckBox>("checkBoxMarkShowWord");
    QTest::keyClick(Window.get(), Qt::Key_N, Qt::AltModifier); // "Mark &next word"
    // The check box is expected to go from checked to unchecked, so it starts a run checked.
    QTRY_VERIFY(!markNext->isChecked());
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_F2);
    QVERIFY(Button("pushButtonStart")->isEnabled());
    // The first F2 pauses and the second starts again; focus returns to the typing box each time.
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_F2);
    QVERIFY(!Button("pushButtonStart")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), Input());
}

// During a run the keyboard reaches the page as the form says: Tab walks it in the form's order,
// the labels' shortcuts reach their spin boxes and F2 pauses from there. Between runs a click
// gives a spin box the keys, so that the typist can type a value.
void TestExerciseFlow::keyboardReachesThePage()
{
    ShowExercisePageActive();
    QTest::keyClick(Window.get(), Qt::Key_F2);
    // The object name of the focus widget, or an empty string when nothing has focus, so the
    // comparisons still work.
    auto focused = [] {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    };

    // From the first check box round the page and back to the typing box, where Tab is a key.
    W("checkBoxMarkShowErrors")->setFocus(Qt::TabFocusReason);
    QStringList walked;
    // The loop is capped at 20 presses. A focus chain that never returns to the typing box then
    // ends the loop and fails the comparison instead of hanging the test.
    while (walked.size() < 20 && focused() != QLatin1String("plainTextEditSentenceInput")) {
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Tab);
        walked << focused();
    }
    // The walk ends on the typing box, which from then on takes Tab as a key; that is why the loop
    // stops there.
    QCOMPARE(walked, QStringList({"checkBoxMarkShowWord", "checkBoxReadShowWord",
                                  "checkBoxReadSpeakWord", "pushButtonExerciseSelectVoice",
                                  "spinBoxReadSpeed", "checkBoxReadScrollWord",
                                  "checkBoxPaceVisual", "checkBoxPaceTone", "spinBoxPaceSpeed",
                                  "widgetSpeedoMeter", "pushButtonPause", "pushButtonRecallBait",
                                  "pushButtonStop", "plainTextEditSentenceInput"}));

    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_D, Qt::AltModifier); // "Spee&d:"
    QCOMPARE(focused(), QStringLiteral("spinBoxReadSpeed"));
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_C, Qt::AltModifier); // "Pa&ce:"
    QCOMPARE(focused(), QStringLiteral("spinBoxPaceSpeed"));
    // Moving focus through a label's shortcut does not pause the run. F2 from a spin box still
    // does.
    QVERIFY(!Button("pushButtonStart")->isEnabled());
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_F2);
    QVERIFY(Button("pushButtonStart")->isEnabled());

    // Paused: a click in the field of the speed takes the keys.
    auto *speed = W<QSpinBox>("spinBoxReadSpeed");
    QWidget *field = speed->findChild<QLineEdit *>();
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    QCOMPARE(focused(), QStringLiteral("spinBoxReadSpeed"));
    // Ctrl+A selects the present value, so the typed digits replace it.
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("450"));
    QCOMPARE(speed->value(), 450);
}

void TestExerciseFlow::errorMarksFollowSwitchAtNextExamination()
{
    StartExerciseWith(QStringLiteral("alpha beta gamma delta"));
    Button("pushButtonStart")->click();
    const QColor red(Qt::red);

    // The word being typed starts at the confirmed positions and is not marked yet.
    TypeAndExamine(QStringLiteral("alpha bet"));
    // "alpha bet" leaves the unfinished "bet" at 6. Neither view marks it red while it is still
    // being typed.
    QVERIFY(MarkAt(ExerciseView(), 6).foreground().color() != red);
    QVERIFY(MarkAt(Input(), 6).foreground().color() != red);

    // The trailing space ends the word, so the comparison now reports "beta" as missing and
    // "bteta" as extra.
    TypeAndExamine(QStringLiteral("alpha bteta "));
    QCOMPARE(MarkAt(ExerciseView(), 6).foreground().color(), red); // missing "beta"
    QVERIFY(MarkAt(ExerciseView(), 0).foreground().color() != red);
    const QTextCharFormat extra = MarkAt(Input(), 6);              // extra "bteta"
    QCOMPARE(extra.foreground().color(), red);
    QCOMPARE(extra.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
    QCOMPARE(extra.underlineColor(), QColor(Qt::magenta));

    // Switched off, the marks stay until the next re-marking after an examination.
    auto *showErrors = W<QCheckBox>("checkBoxMarkShowErrors");
    showErrors->click();
    QVERIFY(!showErrors->isChecked());
    QCOMPARE(MarkAt(ExerciseView(), 6).foreground().color(), red);
    QCOMPARE(MarkAt(Input(), 6).foreground().color(), red);
    // The next examination clears the marks. IsMarked then finds no mark of any kind on the typing
    // box.
    TypeAndExamine(QStringLiteral("alpha bteta gamma "));
    QVERIFY(MarkAt(ExerciseView(), 6).foreground().color() != red);
    QVERIFY(!IsMarked(Input()));

    // Switched back on, the marks return only at the next examination, not at the click.
    showErrors->click();
    QVERIFY(!IsMarked(Input()));
    TypeAndExamine(QStringLiteral("alpha bteta gamma d"));
    QCOMPARE(MarkAt(ExerciseView(), 6).foreground().color(), red);
    QCOMPARE(MarkAt(Input(), 6).foreground().color(), red);
}

// --- Live update and results ---

void TestExerciseFlow::averageSpeed_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("average");
    // Average = characters * 60000 / ms, in whole cpm. 500 in 60000 ms gives 500, and 10 in 1000
    // ms gives 600. Below 1000 ms the average stays 0. 1000 in 30000 ms would give 2000 but is
    // shown as 1200. 40000 * 60000 is 2.4 billion, past a 32-bit int; divided by 3,000,000 it
    // gives 800.
    QTest::newRow("500 characters in a minute") << 500 << 60000 << 500;
    QTest::newRow("first 999 ms") << 500 << 999 << 0;
    QTest::newRow("from 1000 ms on") << 10 << 1000 << 600;
    QTest::newRow("capped") << 1000 << 30000 << 1200;
    QTest::newRow("beyond 32 bits") << 40000 << 3000000 << 800;
}

void TestExerciseFlow::averageSpeed()
{
    QFETCH(int, typed);
    QFETCH(int, ms);
    QFETCH(int, average);
    StartExerciseWith(QStringLiteral("alpha beta"));
    Button("pushButtonStart")->click();
    // The clock moves before the typing, so the examination sees ms elapsed since Start.
    CTimeSource::Advance(ms);
    TypeAndExamine(QString(typed, QLatin1Char('a')));

    QCOMPARE(Values(AverageSpeed).last(), QString::number(average));
    QProgressBar *bar = Bar("progressBarExerciseSpeed");
    QCOMPARE(bar->maximum(), 1000);
    // The bar's value is capped at its maximum of 1000, while its text shows the true average,
    // e.g. 1200 cpm for the capped row.
    QCOMPARE(bar->value(), qMin(average, 1000));
    QCOMPARE(bar->text(), QStringLiteral("%1 cpm").arg(average));
}

void TestExerciseFlow::averageSpeedNeedsRecorderClock()
{
    StartExerciseWith(QStringLiteral("alpha beta"));
    CTimeSource::Advance(5000);
    TypeAndExamine(QStringLiteral("alpha beta"));
    // Before Start no recording runs, and the bar stays at 0 however long ago the text was typed.
    QCOMPARE(Bar("progressBarExerciseSpeed")->value(), 0);

    // Above the bar's range and back: the text follows the true speed. The ten characters typed
    // before Start do not count.
    Button("pushButtonStart")->click();
    CTimeSource::Advance(30000);
    // The ten characters already in the box are subtracted: 550 * 60000 / 30000 = 1100.
    TypeAndExamine(QString(560, QLatin1Char('a')));
    QCOMPARE(Bar("progressBarExerciseSpeed")->text(), QStringLiteral("1100 cpm"));
    CTimeSource::Advance(30000);
    // The same 560 characters again add nothing, and 60 s have now passed: 550 * 60000 / 60000 =
    // 550.
    TypeAndExamine(QString(560, QLatin1Char('a')));
    QCOMPARE(Bar("progressBarExerciseSpeed")->text(), QStringLiteral("550 cpm"));
    QCOMPARE(Values(AverageSpeed), QStringList({"1100", "550"}));
}

void TestExerciseFlow::currentSpeedOnDial()
{
    StartExerciseWith(QStringLiteral("alpha beta"));
    Button("pushButtonStart")->click();
    auto *dial = W<CSpeedoMeter>("widgetSpeedoMeter");

    CTimeSource::Advance(2500);
    // The dial and the recorded Speed show 1200 instead, the cap.
    TypeAndExamine(QString(100, QLatin1Char('a'))); // 2400 characters per minute
    QCOMPARE(dial->value(), 1200.0);
    CTimeSource::Advance(3000);
    // 50 more characters in 3000 ms: 50 * 60000 / 3000 = 1000.
    TypeAndExamine(QString(150, QLatin1Char('a')));
    QCOMPARE(dial->value(), 1000.0);
    QCOMPARE(Values(Speed), QStringList({"1200", "1000"}));
}

// The typist types five characters a second (300 characters per minute) while typing, nothing
// while paused, and the typing box examines once a second. Text may stand in the box already when
// the recording begins: "View exercise" after a Stop, then F2. The wall clock may be set back an
// hour during the pause, as when summer time ends.
void TestExerciseFlow::speedsTellWhatWasTyped_data()
{
    QTest::addColumn<int>("inBox");         // characters in the box when the recording begins
    QTest::addColumn<int>("secondsBefore"); // of typing before the pause
    QTest::addColumn<int>("pauseSeconds");
    QTest::addColumn<int>("secondsAfter");  // of typing after the resume
    QTest::addColumn<int>("wallShift");     // ms, at the start of the pause

    QTest::newRow("no pause") << 0 << 10 << 0 << 0 << 0;
    QTest::newRow("310 characters, pause, resume") << 0 << 62 << 5 << 10 << 0;
    QTest::newRow("pause inside a sample") << 0 << 3 << 1 << 6 << 0;
    // Worked example: 100 characters are typed over 80 seconds of recording, the pause included,
    // so the average is 100 * 60000 / 80000 = 75. In "310 characters, pause, resume", the 62
    // seconds at five a second give the 310.
    QTest::newRow("long pause") << 0 << 10 << 60 << 10 << 0;
    QTest::newRow("two seconds after the resume") << 0 << 10 << 3 << 2 << 0;
    QTest::newRow("View exercise, then F2 over 310 characters") << 310 << 10 << 0 << 0 << 0;
    QTest::newRow("View exercise, pause, resume") << 310 << 5 << 5 << 5 << 0;
    // These two rows move only the wall clock, by an hour in either direction; timecodes and
    // speeds must not change because of it.
    QTest::newRow("summer time ends during the pause") << 0 << 10 << 5 << 10 << -3600000;
    QTest::newRow("clock set forward during the pause") << 0 << 10 << 5 << 10 << 3600000;
}

void TestExerciseFlow::speedsTellWhatWasTyped()
{
    QFETCH(int, inBox);
    QFETCH(int, secondsBefore);
    QFETCH(int, pauseSeconds);
    QFETCH(int, secondsAfter);
    QFETCH(int, wallShift);
    constexpr int PerSecond = 5;
    // 300 cpm, the ceiling that no measured speed may pass.
    constexpr int TypedSpeed = PerSecond * 60;

    Button("pushButtonUserContinue")->click();
    Button("pushButtonSelectExerciseContinue")->click();
    const QString exercise = Window->ExerciseText;
    auto *dial = W<CSpeedoMeter>("widgetSpeedoMeter");
    // A first run types inBox characters after 30 s and is paused and stopped. F2 from "View
    // exercise" then starts a new recording over that text.
    if (inBox > 0) {
        Button("pushButtonStart")->click();
        CTimeSource::Advance(30000);
        TypeAndExamine(exercise.left(inBox));
        Button("pushButtonPause")->click();
        Button("pushButtonStop")->click();
        Button("pushButtonViewExercise")->click();
        QTest::keyClick(W("pageExercise"), Qt::Key_F2);
    } else {
        Button("pushButtonStart")->click();
    }
    QVERIFY(!Button("pushButtonStart")->isEnabled());
    const QDateTime wallAtStart = CTimeSource::CurrentDateTime();

    int typed = inBox;
    int second = 0;
    // One second of the typist: the clock moves 1000 ms, five characters are added while typing,
    // and the box examines. Speed and average must lie within 0 to 300. The dial must show the
    // last recorded speed, and that event's timecode must equal the seconds since the recording
    // began, pauses included.
    auto oneSecond = [&](bool typing) {
        CTimeSource::Advance(1000);
        ++second;
        if (typing)
            typed += PerSecond;
        TypeAndExamine(exercise.left(typed));
        const QString where = QStringLiteral("second %1").arg(second);
        const int speed = Values(Speed).last().toInt();
        const int average = Values(AverageSpeed).last().toInt();
        QVERIFY2(speed >= 0 && speed <= TypedSpeed, qPrintable(where));
        QVERIFY2(average >= 0 && average <= TypedSpeed, qPrintable(where));
        QCOMPARE(dial->value(), double(speed));
        QCOMPARE(Window->Recorder.EventsOfType(Speed).last().value(TimecodeKey).toInt(),
                 second * 1000);
    };

    for (int i = 0; i < secondsBefore; ++i)
        oneSecond(true);
    if (pauseSeconds > 0) {
        Button("pushButtonPause")->click();
        // Only the wall clock jumps; the monotonic clock is untouched.
        CTimeSource::ShiftWallClock(wallShift);
        for (int i = 0; i < pauseSeconds; ++i)
            oneSecond(false);
        // After three idle seconds the current speed must have dropped to 0.
        if (pauseSeconds >= 3)
            QCOMPARE(Values(Speed).last(), QStringLiteral("0"));
        Button("pushButtonStart")->click();
    }
    for (int i = 0; i < secondsAfter; ++i)
        oneSecond(true);

    // After two seconds of typing the dial shows the speed typed; the average counts what was
    // typed since the recording began, over the whole recording.
    if (secondsAfter >= 2 || (pauseSeconds == 0 && secondsBefore >= 2))
        QCOMPARE(Values(Speed).last().toInt(), TypedSpeed);
    // Only characters typed in this recording count; text already in the box is excluded.
    const int since = PerSecond * (secondsBefore + secondsAfter);
    // The denominator is the whole recording, pause included. For the first row that is 50 * 60000
    // / 10000 = 300.
    QCOMPARE(Values(AverageSpeed).last().toInt(), since * 60000 / (second * 1000));
    // The time stamp follows the wall clock, including the shift, while the timecodes checked in
    // oneSecond ignore it.
    QCOMPARE(Window->Recorder.Events().last().value(TimestampKey).toString(),
             wallAtStart.addMSecs(second * 1000 + wallShift).toString(TimestampFormat));
}

void TestExerciseFlow::errorBarMaximum_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("maximum");
    // The maximum is the next hundred above the total, (total / 100 + 1) * 100: 99 gives 100, 100
    // gives 200 and 250 gives 300.
    QTest::newRow("0") << 0 << 100;
    QTest::newRow("99") << 99 << 100;
    QTest::newRow("100") << 100 << 200;
    QTest::newRow("250") << 250 << 300;
}

void TestExerciseFlow::errorBarMaximum()
{
    QFETCH(int, total);
    QFETCH(int, maximum);
    StartExerciseWith(QStringLiteral("alpha"));
    Button("pushButtonStart")->click();

    // A comparison state with as many missing words, all confirmed.
    Window->ExerciseText = QStringLiteral("x ").repeated(total + 1);
    Window->ExamineDiff.MissingRuns.clear();
    for (int i = 0; i < total; ++i) {
        CDiffRun run;
        run.Start = 2 * i;
        run.Length = 1;
        run.OtherStart = 0;
        Window->ExamineDiff.MissingRuns << run;
    }
    Window->ExamineDiff.PosExercise = 2 * total + 1;
    Update();

    QProgressBar *bar = Bar("progressBarExerciseDiff");
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->value(), total);
    QCOMPARE(bar->text(), QStringLiteral("%1 errors").arg(total));
    QCOMPARE(Values(Diff).last(), QString::number(total));
}

void TestExerciseFlow::targetMarker_data()
{
    QTest::addColumn<int>("readPosition");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("stops");
    // Blue runs up to readPosition / length less 0.005, and white begins at readPosition / length:
    // 250 of 1000 gives 0.245 and 0.25. At or past the length, and for an empty text, the marker
    // is held at 0.995 and 1. At 0 the blue stop would be negative and is dropped.
    QTest::newRow("start") << 0 << 1000 << "stop:0 white";
    QTest::newRow("250 of 1000") << 250 << 1000 << "stop:0.245 blue, stop:0.25 white";
    QTest::newRow("at the length") << 1000 << 1000 << "stop:0.995 blue, stop:1 white";
    QTest::newRow("length + 1") << 1001 << 1000 << "stop:0.995 blue, stop:1 white";
    QTest::newRow("empty text") << 0 << 0 << "stop:0.995 blue, stop:1 white";
}

void TestExerciseFlow::targetMarker()
{
    QFETCH(int, readPosition);
    QFETCH(int, length);
    QFETCH(QString, stops);
    StartExerciseWith(QStringLiteral("alpha beta gamma"));
    // ExerciseText is replaced after the view got its text. The marker is computed from this
    // length, while the view keeps "alpha beta gamma".
    Window->ExerciseText = QString(length, QLatin1Char('x'));
    Window->ReadPosition = readPosition;
    TypeAndExamine(QStringLiteral("alpha beta"));

    QProgressBar *bar = Bar("progressBarExerciseProgress");
    QCOMPARE(bar->styleSheet(),
             QStringLiteral("QProgressBar{background-color: qlineargradient(x1:0, y1:0, x2:1, "
                            "y2:0, stop:0 blue, %1, stop:1 white);}")
                 .arg(stops));
    // The bar itself shows the confirmed position in the exercise view's text.
    QCOMPARE(bar->maximum(), ExerciseView()->toPlainText().length());
    // 10 is the confirmed position after "alpha beta".
    QCOMPARE(bar->value(), 10);
}

void TestExerciseFlow::wordMarks_data()
{
    QTest::addColumn<bool>("markNext");
    QTest::addColumn<bool>("showTarget");
    QTest::addColumn<bool>("nextColoured");
    QTest::addColumn<bool>("nextUnderlined");
    QTest::addColumn<bool>("targetUnderlined");
    // After "alpha " the next word is "beta", at 6. Marking the next word colours it dark green.
    // When the target is hidden but the next word is marked, the next word also takes the
    // underline. With neither option, the view carries no marks at all.
    QTest::newRow("both") << true << true << true << false << true;
    QTest::newRow("target rides on the next word") << true << false << true << true << false;
    QTest::newRow("target only") << false << true << false << false << true;
    QTest::newRow("neither") << false << false << false << false << false;
}

void TestExerciseFlow::wordMarks()
{
    QFETCH(bool, markNext);
    QFETCH(bool, showTarget);
    QFETCH(bool, nextColoured);
    QFETCH(bool, nextUnderlined);
    QFETCH(bool, targetUnderlined);
    // The check boxes are set before the exercise starts, so the run begins with them.
    W<QCheckBox>("checkBoxMarkShowWord")->setChecked(markNext);
    W<QCheckBox>("checkBoxReadShowWord")->setChecked(showTarget);
    StartExerciseWith(QStringLiteral("alpha beta gamma delta"));
    Button("pushButtonStart")->click();
    Window->ReadTimer.stop();
    Window->ReadPosition = 12; // gamma
    QVERIFY(Call("slot_ReadInterval"));
    TypeAndExamine(QStringLiteral("alpha "));
    QCOMPARE(Window->ExamineDiff.PosExercise, 6);

    const QTextCharFormat next = MarkAt(ExerciseView(), 6);
    QCOMPARE(next.foreground().color() == QColor(Qt::darkGreen), nextColoured);
    QCOMPARE(next.underlineStyle() == QTextCharFormat::SingleUnderline, nextUnderlined);
    QCOMPARE(MarkAt(ExerciseView(), 12).underlineStyle() == QTextCharFormat::SingleUnderline,
             targetUnderlined);
    if (!markNext && !showTarget)
        QVERIFY(!IsMarked(ExerciseView()));
}

// The script view takes the script of each examination unless frozen; off screen it is filled
// only when it comes on screen, with the script it would hold by then.
void TestExerciseFlow::editScriptView()
{
    StartExerciseWith(QStringLiteral("the cat sat"));
    Window->show();
    auto *output = W<QPlainTextEdit>("plainTextEditSesOutput");
    QWidget *panel = W("frameDEBUG");
    auto *freeze = W<QCheckBox>("checkBoxFreezeSesUpdate");

    TypeAndExamine(QStringLiteral("the cta"));
    // The debug panel starts hidden, and the script view stays empty while hidden, even after an
    // examination.
    QCOMPARE(output->toPlainText(), QString());
    panel->show();
    // Shown, the view fills at once with the script of the last examination.
    QCOMPARE(output->toPlainText(), Window->ExamineDiff.SesText);
    QVERIFY(output->toPlainText().contains(QLatin1String("+cta\n")));
    TypeAndExamine(QStringLiteral("the cat"));
    QCOMPARE(output->toPlainText(), Window->ExamineDiff.SesText);

    freeze->setChecked(true);
    const QString frozen = output->toPlainText();
    TypeAndExamine(QStringLiteral("the cat s"));
    // Frozen, the view keeps its text through new examinations.
    QCOMPARE(output->toPlainText(), frozen);

    // Off screen, the last script before it was frozen again is the one it comes back with.
    panel->hide();
    freeze->setChecked(false);
    TypeAndExamine(QStringLiteral("the cat sa"));
    const QString due = Window->ExamineDiff.SesText;
    freeze->setChecked(true);
    TypeAndExamine(QStringLiteral("the cat sat"));
    QCOMPARE(output->toPlainText(), frozen);
    panel->show();
    QCOMPARE(output->toPlainText(), due);
    // The view does not hold the script of the latest examination, which ran after the view was
    // frozen again.
    QVERIFY(due != Window->ExamineDiff.SesText);
}

void TestExerciseFlow::eventsRecordedDuringPause()
{
    StartExerciseWith(QStringLiteral("alpha beta"));
    Button("pushButtonStart")->click();
    Button("pushButtonPause")->click();
    CTimeSource::Advance(1000);
    TypeAndExamine(QStringLiteral("alpha"));

    const QStringList types = EventTypes(Window->Recorder);
    // An examination while paused still records the four live values after the pause event.
    QCOMPARE(types.mid(types.lastIndexOf(Exercise)),
             QStringList({Exercise, AverageSpeed, Speed, Diff, Progress}));
    QCOMPARE(Values(Exercise).last(), ExercisePause);
    // 50 is "alpha", 5 of the 10 characters of "alpha beta", in percent.
    QCOMPARE(Values(Progress).last(), QStringLiteral("50"));
}

void TestExerciseFlow::correctionReports()
{
    StartExerciseWith(QStringLiteral("alpha beta"));
    Button("pushButtonStart")->click();
    QTest::keyClicks(Input(), "alpg");
    QTest::keyClick(Input(), Qt::Key_Backspace);
    QTest::keyClick(Input(), Qt::Key_Backspace);
    // Two Backspaces in a row count as one correction.
    QCOMPARE(Bar("progressBarExerciseCorrection")->value(), 1);
    QTest::keyClicks(Input(), "pg");
    QTest::keyClick(Input(), Qt::Key_Backspace);
    // A Backspace after new typing counts as a second correction, and each new count is recorded
    // once.
    QCOMPARE(Bar("progressBarExerciseCorrection")->value(), 2);
    QCOMPARE(Bar("progressBarExerciseCorrection")->text(), QStringLiteral("2 corrections"));
    QCOMPARE(Values(Corrections), QStringList({"1", "2"}));
}

void TestExerciseFlow::resultBarsShowCountsAbove100()
{
    // 150 words left out.
    StartExerciseWith(QStringLiteral("begin ") + QStringLiteral("woord ").repeated(150)
                      + QStringLiteral("einde"));
    Button("pushButtonStart")->click();
    QVERIFY(ReportCorrecting(130));
    // A reported 130 puts the bar's maximum at 200, the next hundred above, as with the error bar.
    QCOMPARE(Bar("progressBarExerciseCorrection")->maximum(), 200);
    QCOMPARE(Bar("progressBarExerciseCorrection")->text(), QStringLiteral("130 corrections"));

    Input()->setPlainText(QStringLiteral("begin einde "));
    // The typed text leaves out all 150 copies of "woord", and the count is set to the 130 already
    // reported.
    Input()->CorrectionCount = 130;
    Button("pushButtonStop")->click();

    QCOMPARE(Bar("progressBarResultMissing")->maximum(), 200);
    QCOMPARE(Bar("progressBarResultMissing")->text(), QStringLiteral("150 missing words"));
    QCOMPARE(Bar("progressBarResultCorrection")->text(), QStringLiteral("130 correction"));
    // A results bar with a count of zero keeps its maximum at 100.
    QCOMPARE(Bar("progressBarResultTypo")->maximum(), 100);
    QCOMPARE(Bar("progressBarResultTypo")->value(), 0);
}

// "the ca t sat on the big mat" for "the cat sat on the mat now": one word typed with a space
// inside it, one extra word.
void TestExerciseFlow::resultBarsShowEachKind()
{
    StartExerciseWith(QStringLiteral("the cat sat on the mat now"));
    Button("pushButtonStart")->click();
    TypeAndExamine(QStringLiteral("the ca t sat on the big mat"));
    // The same text is examined twice before Stop.
    TypeAndExamine(QStringLiteral("the ca t sat on the big mat"));
    Button("pushButtonStop")->click();

    QCOMPARE(Bar("progressBarResultTypo")->value(), 0);
    QCOMPARE(Bar("progressBarResultCase")->value(), 0);
    QCOMPARE(Bar("progressBarResultMissing")->value(), 0);
    // "big" counts as the extra word and "ca t" as the word with a space inside; no other kind of
    // fault is counted.
    QCOMPARE(Bar("progressBarResultExtra")->value(), 1);
    QCOMPARE(Bar("progressBarResultNospace")->value(), 1);
    QCOMPARE(Bar("progressBarResultCorrection")->value(), 0);
    // The speed bars are never set.
    QCOMPARE(Bar("progressBarResultAvSpeed")->value(), 24);
}

// Keys typed into the typing box, every Space examining as it does, and Stop pressed at once.
void TestExerciseFlow::resultsCountWhatWasTyped_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("counts"); // typos, case faults, missing, extra, no space

    const QString mat = QStringLiteral("the cat sat on the mat");
    const QString kat = QStringLiteral("De kat zat op de mat en sliep heel lang door.");
    const QString rain = QStringLiteral(
        "the cat sat on the mat and then it looked out at the rain for a while");
    const QString market = QStringLiteral("Ze liepen naar de markt.");
    const QString lines = QStringLiteral("Het is een mooie dag.\nDe zon schijnt en de vogels "
                                         "zingen luid.\nWe gaan naar buiten.");

    // Worked rows: "a skipped line" leaves out "De zon schijnt en de vogels zingen luid.", eight
    // words. "a skipped passage" leaves out "mat and then it looked out at the", also eight. When
    // the typist stops early, the untyped rest is not counted as missing.
    QTest::newRow("a typo and a later extra word")
        << kat << "De kta zat op de grote mat en sliep heel lang door."
        << QList<int>{1, 0, 0, 1, 0};
    QTest::newRow("a typo and the extra word after it")
        << mat << "the cta big sat on the mat" << QList<int>{1, 0, 0, 1, 0};
    QTest::newRow("a word split before punctuation")
        << "the mat, then the cat sat" << "the m at, then the cat sat" << QList<int>{0, 0, 0, 0, 1};
    QTest::newRow("the last word split") << mat << "the cat sat on the m at"
                                         << QList<int>{0, 0, 0, 0, 1};
    QTest::newRow("two missing words") << mat << "the on the mat" << QList<int>{0, 0, 2, 0, 0};
    QTest::newRow("two extra words") << mat << "the cat sat on the big fat mat"
                                     << QList<int>{0, 0, 0, 2, 0};
    QTest::newRow("a skipped line of eight words")
        << lines << "Het is een mooie dag.\nWe gaan naar buiten." << QList<int>{0, 0, 8, 0, 0};
    QTest::newRow("a typo in the last word") << mat << "the cat sat on the amt"
                                             << QList<int>{1, 0, 0, 0, 0};
    QTest::newRow("a case fault in the last word before the full stop")
        << market << "Ze liepen naar de Markt." << QList<int>{0, 1, 0, 0, 0};
    QTest::newRow("a skipped passage") << rain << "the cat sat on the rain for a while"
                                       << QList<int>{0, 0, 8, 0, 0};

    QTest::newRow("a single typo") << mat << "the cta sat on the mat" << QList<int>{1, 0, 0, 0, 0};
    QTest::newRow("a word split before a space") << mat << "the ca t sat on the mat"
                                                 << QList<int>{0, 0, 0, 0, 1};
    QTest::newRow("a split word with a typo") << mat << "the cq t sat on the mat"
                                              << QList<int>{1, 0, 0, 0, 1};
    QTest::newRow("stopped halfway after a space") << mat << "the cat sat "
                                                   << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("stopped inside a word that comes again later")
        << rain << "the cat sat on the mat and the" << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("the last word left out") << mat << "the cat sat on the "
                                            << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("all correct") << kat << kat << QList<int>{0, 0, 0, 0, 0};
}

void TestExerciseFlow::resultsCountWhatWasTyped()
{
    QFETCH(QString, exercise);
    QFETCH(QString, typed);
    QFETCH(QList<int>, counts);
    StartExerciseWith(exercise);
    Button("pushButtonStart")->click();
    // Each character is sent as a key press of its own.
    for (const QChar c : typed) { // a line feed as the Return key
        if (c == QLatin1Char('\n'))
            QTest::keyClick(Input(), Qt::Key_Return);
        else
            QTest::keyClicks(Input(), QString(c));
    }
    // The box must hold exactly the typed text; otherwise the counts would be measured against
    // something else.
    QCOMPARE(Input()->toPlainText(), typed);
    Button("pushButtonStop")->click();

    // The bars are read in the same order as the counts column.
    const QList<int> shown{Bar("progressBarResultTypo")->value(),
                           Bar("progressBarResultCase")->value(),
                           Bar("progressBarResultMissing")->value(),
                           Bar("progressBarResultExtra")->value(),
                           Bar("progressBarResultNospace")->value()};
    QCOMPARE(shown, counts);
}

// Stop compares once more: what was typed after the last examination counts, a mended typo as
// mended and a new fault as one.
void TestExerciseFlow::stopComparesWhatWasTyped()
{
    StartExerciseWith(QStringLiteral("the cat sat on the mat"));
    Button("pushButtonStart")->click();
    TypeAndExamine(QStringLiteral("the cta sat"));
    // The last examination saw "cta". The text is then mended and a case fault added without any
    // examination; Stop compares again, so the typo disappears and the case fault counts.
    Input()->setPlainText(QStringLiteral("the cat sat on The mat"));
    Button("pushButtonStop")->click();

    QCOMPARE(Bar("progressBarResultTypo")->value(), 0);
    QCOMPARE(Bar("progressBarResultCase")->value(), 1);
}

// --- The whole window, as a typist uses it ---

void TestExerciseFlow::SaveScreenshot(QWidget *window, const char *file)
{
    const QString folder = qEnvironmentVariable("CHORDA_SCREENSHOT_DIR");
    // Without the variable nothing is written, and the test's outcome is the same.
    if (folder.isEmpty())
        return;
    const QString path = QDir(folder).filePath(QString::fromLatin1(file));
    // A failed save fails the test, naming the path.
    QVERIFY2(window->grab().save(path), qPrintable(path));
}

void TestExerciseFlow::endToEnd()
{
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));

    QTest::mouseClick(Button("pushButtonIntroContinue"), Qt::LeftButton);
    QTest::mouseClick(Button("pushButtonUserContinue"), Qt::LeftButton);
    auto *list = W<QListWidget>("listWidgetSelectExerciseFiles");
    // The first list item is clicked at the centre of its rectangle on screen, as a typist would
    // click it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    QCOMPARE(list->currentRow(), 0);
    QTest::mouseClick(Button("pushButtonSelectExerciseContinue"), Qt::LeftButton);
    QCOMPARE(Page(), 3);
    QVERIFY(Window->ExerciseText.startsWith(QLatin1String("Komt een vrouw bij de bakker. Het is")));

    // F2 on the ready exercise page starts the run.
    QTest::keyClick(ExerciseView(), Qt::Key_F2);
    QVERIFY(Input()->isEnabled());

    // 300 characters per minute, half the target speed: the typing box examines every second,
    // the read timer ticks every 100 ms. One typo, one missing word, one case fault and one
    // Backspace run.
    const QString typed = QStringLiteral("Komt een vruow bij de bakker. Het is zaterdagochtend en "
                                         "de Bakkerswinkel ruikt naar brooe\bd en kaneel. Achter "
                                         "de toonbank staat");
    int characters = 0;
    for (const QChar c : typed) {
        // Each character comes after two 100 ms steps, each with a read tick: 200 ms per
        // character, five characters a second. Every fifth character the box examines, once per
        // simulated second, and "\b" is sent as Backspace.
        CTimeSource::Advance(100);
        QVERIFY(Call("slot_ReadInterval"));
        CTimeSource::Advance(100);
        QVERIFY(Call("slot_ReadInterval"));
        if (c == QLatin1Char('\b'))
            QTest::keyClick(Input(), Qt::Key_Backspace);
        else
            QTest::keyClicks(Input(), QString(c));
        if (++characters % 5 == 0)
            QVERIFY(Examine());
    }
    // One last second and examination confirm the end of the typed text.
    CTimeSource::Advance(1000);
    QVERIFY(Examine());
    // The box holds the text without the "e" and the Backspace that removed it.
    QCOMPARE(Input()->toPlainText(), QString(typed).replace(QLatin1String("e\b"), QString()));
    QVERIFY(Window->ExamineDiff.PosExercise > 100);
    // The three errors: the typo, the missing word and the case fault.
    QCOMPARE(Values(Diff).last(), QStringLiteral("3"));
    QVERIFY(Bar("progressBarExerciseSpeed")->value() > 0);
    SaveScreenshot(Window.get(), "exercise.png");

    QTest::mouseClick(Button("pushButtonStop"), Qt::LeftButton);
    QCOMPARE(Page(), 4);
    QCOMPARE(Bar("progressBarResultTypo")->value(), 1);
    QCOMPARE(Bar("progressBarResultCase")->value(), 1);
    QCOMPARE(Bar("progressBarResultMissing")->value(), 1);
    QCOMPARE(Bar("progressBarResultExtra")->value(), 0);
    QCOMPARE(Bar("progressBarResultNospace")->value(), 0);
    // The Backspace run counts as one correction.
    QCOMPARE(Bar("progressBarResultCorrection")->value(), 1);
    QCOMPARE(Values(Corrections), QStringList({"1"}));

    // The recording: start, the settings, examinations and the correction, stop.
    const QString types = EventTypes(Window->Recorder).join(QLatin1Char(','));
    const QString examination =
        QStringList({AverageSpeed, Speed, Diff, Progress}).join(QLatin1Char(','));
    // After the start event and the settings come one or more examination groups or correction
    // events, then the Exercise stop and RecorderEnd.
    const QRegularExpression order(QStringLiteral("^%1,%2,%3,%4,((%5|%6),)+%2,%7$")
                                       .arg(RecorderStart, Exercise, Pace, ReadSpeed, examination,
                                            Corrections, RecorderEnd));
    QVERIFY2(order.match(types).hasMatch(), qPrintable(types));
    QCOMPARE(Values(Exercise), QStringList({ExerciseStart, ExerciseStop}));

    // Every curve with events runs from 0 to the end of the run.
    const QList<QVariantMap> &events = Window->Recorder.Events();
    // The run's length in seconds, from the first event's timecode to the last; at 200 ms per
    // character it passes 20.
    const double duration = (events.last().value(TimecodeKey).toInt() -
                             events.first().value(TimecodeKey).toInt()) / 1000.0;
    QVERIFY(duration > 20);
    const QwtPlotItemList curves =
        W<CLimiterPlot>("widgetPlot")->itemList(QwtPlotItem::Rtti_PlotCurve);
    // The plot holds eight curves, and each must run from 0 to the run's length.
    QCOMPARE(curves.size(), 8);
    for (QwtPlotItem *item : curves) {
        const auto *curve = static_cast<QwtPlotCurve *>(item);
        QVERIFY2(curve->dataSize() >= 2, qPrintable(curve->title().text()));
        QCOMPARE(curve->sample(0).x(), 0.0);
        QCOMPARE(curve->sample(int(curve->dataSize()) - 1).x(), duration);
    }
    SaveScreenshot(Window.get(), "results.png");
}

// QTEST_MAIN creates the QApplication the widgets need and runs the slots. The moc include
// compiles the meta object of the Q_OBJECT class declared in this file.
QTEST_MAIN(TestExerciseFlow)
#include "tst_exerciseflow.moc"
