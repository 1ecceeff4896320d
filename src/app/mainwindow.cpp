#include "mainwindow.h"

#include "builtinexercises.h"
#include "examineresult.h"
#include "exercisesentenceinput.h"
#include "myhighlighter.h"
#include "runevents.h"
#include "textbreaks.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QRegExp>
#include <QSpinBox>
#include <QTextCursor>

#include <initializer_list>

namespace {

enum Page { PageIntro, PageUser, PageSelectExercise, PageExercise, PageExamine };

enum WordMarkSlot { NextWordSlot = 0, TargetWordSlot = 1 };

// Speeds are shown and recorded up to this many characters per minute.
constexpr int MaxSpeed = 1200;

// The exercise view is kept scrolled this far beyond the target or the confirmed position, so
// that the typist sees a little of what comes next.
constexpr int ScrollAhead = 20;

// A progress bar ignores a value outside its range, so its maximum is raised to the next
// multiple of 100 above the count first.
void ShowCount(QProgressBar *bar, int count)
{
    bar->setMaximum(count / 100 * 100 + 100);
    bar->setValue(count);
}

// The length of an edit's plain text, without copying it out of the document: every character
// but the last block's separator.
int PlainTextLength(const QPlainTextEdit *edit)
{
    return edit->document()->characterCount() - 1;
}

struct CGradientStop
{
    double Position;
    const char *Colour;
};

// A horizontal gradient behind a progress bar's chunk. Qt drops a stop outside 0 to 1 with a
// warning, so such a stop is left out of the text, judged by the number as written: the bar looks
// the same.
QString BarBackgroundStyle(std::initializer_list<CGradientStop> stops)
{
    QString gradient;
    for (const CGradientStop &stop : stops) {
        const QString position = QStringLiteral("%1").arg(stop.Position);
        const double written = position.toDouble();
        if (written < 0.0 || written > 1.0)
            continue;
        gradient += QStringLiteral(", stop:%1 %2").arg(position, QLatin1String(stop.Colour));
    }
    return QStringLiteral("QProgressBar{background-color: qlineargradient(x1:0, y1:0, x2:1, "
                          "y2:0%1);}")
        .arg(gradient);
}

// White with a green band from x to x + 0.025: the target speed.
QString SpeedBandStyle(double x)
{
    return BarBackgroundStyle({{0, "white"},
                               {x - 0.005, "white"},
                               {x, "green"},
                               {x + 0.025, "green"},
                               {x + 0.03, "white"},
                               {1, "white"}});
}

// Blue up to f and white after it: the target position.
QString TargetMarkerStyle(double f)
{
    return BarBackgroundStyle({{0, "blue"}, {f - 0.005, "blue"}, {f, "white"}, {1, "white"}});
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
{
    ui->setupUi(this);
    ui->labelChordaneTutorix->setPixmap(QPixmap(QStringLiteral(":/images/res/Tutorix C.png")));
    ui->stackedWidgetMain->setCurrentIndex(PageIntro);
    ui->frameDEBUG->hide();
    ui->plainTextEditSesOutput->installEventFilter(this);
    ui->plainTextEditSentenceExercise->viewport()->setCursor(Qt::ArrowCursor);
    SpinBoxFocusPolicy = ui->spinBoxReadSpeed->focusPolicy();

    ui->plainTextEditSentenceInput->Attach(&ExamineDiff, this,
                                           SLOT(slot_ExerciseSentenceResult(int)),
                                           SLOT(slot_IsCorrecting(int,int)));

    HighlighterExercise = new CMyHighlighter(ui->plainTextEditSentenceExercise->document());
    HighlighterExercise->SetExamineDiff(&ExamineDiff, true);
    ApplyDiffMarking(HighlighterExercise, true);
    HighlighterInput = new CMyHighlighter(ui->plainTextEditSentenceInput->document());
    HighlighterInput->SetExamineDiff(&ExamineDiff, false);
    ApplyDiffMarking(HighlighterInput, false);

    // Attach() drops the typing box's connections, so ours come after it.
    connect(ui->plainTextEditSentenceInput, &QPlainTextEdit::textChanged, this,
            &MainWindow::slot_SentenceInputTextChanged);
    connect(&ReadTimer, &QTimer::timeout, this, &MainWindow::slot_ReadInterval);
    connect(&PaceTimer, &QTimer::timeout, this, &MainWindow::slot_PaceInterval);

    for (const CBuiltInExercise &exercise : BuiltInExercises) {
        ExerciseTitles << QString::fromLatin1(exercise.Title);
        ExerciseTexts << QString::fromLatin1(exercise.Text);
    }
}

MainWindow::~MainWindow()
{
    delete ui;
}

// The window's timers report through their timeout() signals.
void MainWindow::timerEvent(QTimerEvent *)
{
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_F11)
            slot_ToggleFullscreen();
        else if (event->key() == Qt::Key_F2)
            TogglePause();
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::TogglePause()
{
    if (ui->stackedWidgetMain->currentIndex() != PageExercise)
        return;
    if (IsRunning())
        on_pushButtonPause_clicked();
    else
        on_pushButtonStart_clicked();
}

bool MainWindow::IsRunning() const
{
    return !ui->pushButtonStart->isEnabled();
}

// During a run a click leaves the keys with the typing box: the spin boxes then take the focus
// from Tab and their labels' shortcuts alone, as the page's buttons, check boxes and dial always
// do. A click still steps them.
void MainWindow::SetSpinBoxFocus(bool running)
{
    for (QSpinBox *spinBox : {ui->spinBoxReadSpeed, ui->spinBoxPaceSpeed})
        spinBox->setFocusPolicy(running ? Qt::TabFocus : SpinBoxFocusPolicy);
}

QString MainWindow::TypedText() const
{
    return ui->plainTextEditSentenceInput->toPlainText();
}

void MainWindow::slot_ToggleFullscreen()
{
    if (isFullScreen())
        showMaximized();
    else
        showFullScreen();
}

// --- Page navigation ---

void MainWindow::on_pushButtonIntroContinue_clicked()
{
    ui->stackedWidgetMain->setCurrentIndex(PageUser);
}

void MainWindow::on_pushButtonUserContinue_clicked()
{
    ui->listWidgetSelectExerciseFiles->setCurrentRow(0);
    ui->stackedWidgetMain->setCurrentIndex(PageSelectExercise);
}

void MainWindow::on_pushButtonExamineSelectExercise_clicked()
{
    ui->stackedWidgetMain->setCurrentIndex(PageSelectExercise);
}

void MainWindow::on_pushButtonViewExercise_clicked()
{
    ui->stackedWidgetMain->setCurrentIndex(PageExercise);
    ui->frameExerciseControls1->hide();
    ui->frameExerciseControls2->hide();
}

void MainWindow::on_pushButtonExamineQuit_clicked()
{
    close();
}

// --- Exercise selection ---

void MainWindow::on_listWidgetSelectExerciseFiles_currentRowChanged(int currentRow)
{
    if (currentRow < 0 || currentRow >= ExerciseTexts.size())
        return;
    const QString text = ExerciseTexts.at(currentRow);
    const int lineFeed = text.indexOf(TextBreaks::LineFeed);
    if (lineFeed >= 0)
        ShowPreview(ExerciseTitles.at(currentRow), text.mid(lineFeed + 1), text.left(lineFeed));
    else
        ShowPreview(ExerciseTitles.at(currentRow), text, tr("<unknown>"));
}

void MainWindow::on_pushButtonSelectExercisePasteClipboard_clicked()
{
    ui->listWidgetSelectExerciseFiles->setCurrentRow(-1);
    QString text = QApplication::clipboard()->text();
    text.remove(QChar(0x1E));
    text.replace(QLatin1String("  "), QLatin1String(" ")); // one pass: five spaces become three
    ShowPreview(tr("<Text pasted from clipboard>"), text, tr("I have no clue"));
}

void MainWindow::ShowPreview(const QString &name, const QString &body, const QString &language)
{
    ui->labelSelectExerciseSelFile->setText(name);
    ui->plainTextEditSelectExerciseFilePreview->setPlainText(body);
    ui->labelSelectExerciseFilePropLanguage->setText(language);

    const int words = body.split(QRegExp(QStringLiteral("\\s")), Qt::SkipEmptyParts).size();
    ui->labelSelectExerciseFilePropWordcount->setText(tr("%1 words").arg(words));
    // An expert types 800 characters per minute, a novice 200.
    ui->labelSelectExerciseFilePropDuration->setText(
        tr("%1 (expert) - %2 (novice) minutes").arg(body.length() / 800).arg(body.length() / 200));
}

void MainWindow::on_pushButtonSelectExerciseContinue_clicked()
{
    ExerciseText = ui->plainTextEditSelectExerciseFilePreview->document()->toPlainText();
    ui->plainTextEditSentenceExercise->setPlainText(ExerciseText);
    ui->plainTextEditSentenceInput->SetExerciseText(ExerciseText);

    ui->plainTextEditSentenceInput->setEnabled(false);
    ui->pushButtonStart->setEnabled(true);
    ui->pushButtonPause->setEnabled(false);
    SetSpinBoxFocus(false);

    ReadPosition = 0;
    ShowCount(ui->progressBarExerciseCorrection, 0);
    on_spinBoxPaceSpeed_valueChanged(0);
    on_spinBoxReadSpeed_valueChanged(0);

    ui->stackedWidgetMain->setCurrentIndex(PageExercise);
    ui->frameExerciseControls1->show();
    ui->frameExerciseControls2->show();
}

void MainWindow::on_pushButtonExamineRepeatExercise_clicked()
{
    on_pushButtonSelectExerciseContinue_clicked();
}

// The program reads no text files: these two stand on the page and do nothing.
void MainWindow::on_pushButtonSelectExerciseAddFile_clicked()
{
}

void MainWindow::on_pushButtonSelectExerciseRemoveFile_clicked()
{
}

// --- Exercise run ---

void MainWindow::on_pushButtonStart_clicked()
{
    ui->pushButtonStart->setEnabled(false);
    ui->pushButtonPause->setEnabled(true);
    ui->plainTextEditSentenceInput->setEnabled(true);
    ui->plainTextEditSentenceInput->setFocus(Qt::OtherFocusReason);
    SetSpinBoxFocus(true);
    ui->plainTextEditSentenceInput->SetFinished(false);

    // After a Pause the same recording goes on; after a Stop a fresh one begins. Text already in
    // the box (a resumed run, or "View exercise" after Stop) counts as typed before.
    const int typed = PlainTextLength(ui->plainTextEditSentenceInput);
    if (!Recorder.IsStarted())
        TypedAtRecordingStart = typed;
    Recorder.StartOrContinue();
    Recorder.Add(RunEvents::Exercise, RunEvents::ExerciseStart);
    TypingSpeed.Reset(typed);
    on_spinBoxPaceSpeed_valueChanged(0);
    on_spinBoxReadSpeed_valueChanged(0);
}

// The recorder and the typing box's own examination go on: the live update is recorded during
// a pause.
void MainWindow::on_pushButtonPause_clicked()
{
    ui->pushButtonStart->setEnabled(true);
    ui->pushButtonPause->setEnabled(false);
    ui->plainTextEditSentenceInput->setEnabled(false);
    SetSpinBoxFocus(false);
    ReadTimer.stop();
    PaceTimer.stop();
    Recorder.Add(RunEvents::Exercise, RunEvents::ExercisePause);
}

// All that was typed is judged once more, as a finished run: the results count what was typed
// after the last examination too, and the marks show what the results count.
void MainWindow::on_pushButtonStop_clicked()
{
    ReadTimer.stop();
    PaceTimer.stop();
    Recorder.Add(RunEvents::Exercise, RunEvents::ExerciseStop);
    Recorder.End();

    ui->plainTextEditSentenceInput->SetFinished(true);
    CExamineResult result;
    result.Examine(ExamineDiff, ExerciseText, TypedText());
    result.Count();
    ShowCount(ui->progressBarResultTypo, result.CountTypo);
    ShowCount(ui->progressBarResultCase, result.CountCase);
    ShowCount(ui->progressBarResultMissing, result.CountMissing);
    ShowCount(ui->progressBarResultExtra, result.CountExtra);
    ShowCount(ui->progressBarResultNospace, result.CountNospace);
    ShowCount(ui->progressBarResultCorrection, ui->plainTextEditSentenceInput->CorrectionCount);

    ui->widgetPlot->SetEvents(Recorder);
    ui->stackedWidgetMain->setCurrentIndex(PageExamine);
}

void MainWindow::slot_ReadInterval()
{
    if (ui->checkBoxReadShowWord->isChecked())
        HighlighterExercise->SetWordMark(ReadPosition, TargetWordSlot, false, true, true);
    if (ui->checkBoxReadScrollWord->isChecked() && ExamineDiff.PosExercise < ReadPosition)
        ScrollExerciseTo(ReadPosition + ScrollAhead);
    // The last advance is made from the length itself, so the target ends at length + 1.
    if (IsRunning() && ReadPosition <= ExerciseText.length())
        ++ReadPosition;
}

void MainWindow::slot_SentenceInputTextChanged()
{
    if (!ReadTimer.isActive())
        return;
    // While the typist lags behind the target, the read tick keeps the target in view.
    if (ui->checkBoxReadScrollWord->isChecked() && ExamineDiff.PosExercise < ReadPosition)
        return;
    ScrollExerciseTo(ExamineDiff.PosExercise + ScrollAhead);
}

// A position beyond the end of the text leaves the cursor and the scroll position as they are.
void MainWindow::ScrollExerciseTo(int position)
{
    QPlainTextEdit *view = ui->plainTextEditSentenceExercise;
    if (position < 0 || position >= view->document()->characterCount())
        return;
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(position);
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
}

void MainWindow::on_pushButtonRecallBait_clicked()
{
    ReadPosition = ExamineDiff.PosExercise + 1;
    slot_ReadInterval();
    HighlighterExercise->rehighlight();
    ui->plainTextEditSentenceInput->setFocus(Qt::OtherFocusReason);
}

void MainWindow::slot_PaceInterval()
{
    QPlainTextEdit *input = ui->plainTextEditSentenceInput;
    if (ui->checkBoxPaceVisual->isChecked()) {
        input->setStyleSheet(QStringLiteral("QPlainTextEdit{ border: 3px solid white;}"));
        QTimer::singleShot(100, this, &MainWindow::slot_PaceFlash);
    } else if (!input->styleSheet().isEmpty()) {
        input->setStyleSheet(QString());
    }
    if (ui->checkBoxPaceTone->isChecked())
        QApplication::beep();
}

// Back to the window's style sheet.
void MainWindow::slot_PaceFlash()
{
    ui->plainTextEditSentenceInput->setStyleSheet(QString());
}

void MainWindow::on_spinBoxPaceSpeed_valueChanged(int)
{
    const int pace = ui->spinBoxPaceSpeed->value();
    Recorder.Add(RunEvents::Pace, QString::number(pace));
    PaceTimer.start(pace);
}

void MainWindow::on_spinBoxReadSpeed_valueChanged(int)
{
    const int speed = ui->spinBoxReadSpeed->value();
    Recorder.Add(RunEvents::ReadSpeed, QString::number(speed));
    ReadTimer.start(60000 / speed);

    QProgressBar *bar = ui->progressBarExerciseSpeed;
    bar->setStyleSheet(SpeedBandStyle(qMin(double(speed) / bar->maximum(), 1.0)));
}

void MainWindow::on_checkBoxMarkShowErrors_clicked(bool)
{
    ApplyDiffMarking(HighlighterExercise, true);
    ApplyDiffMarking(HighlighterInput, false);
}

// Each side marks only the runs before its confirmed position, so the word being typed is not
// marked yet.
void MainWindow::ApplyDiffMarking(CMyHighlighter *highlighter, bool exerciseSide)
{
    highlighter->SetDiffMarking(ui->checkBoxMarkShowErrors->isChecked(), exerciseSide,
                                !exerciseSide);
}

// --- Live result update and results page ---

void MainWindow::slot_ExerciseSentenceResult(int)
{
    const QString typed = TypedText();
    ShowEditScript(true);
    ShowAverageSpeed(typed.length());
    ShowSpeed(typed.length());
    ShowErrorCount(typed);
    ShowMarks();
    ShowProgress();
}

// The script view of the debug panel takes the script of each examination unless it is frozen.
// Filling it costs as much as the whole examination and more: while it is not on screen it
// keeps the script it is to show and takes it when it comes on screen.
void MainWindow::ShowEditScript(bool examined)
{
    if (examined && !ui->checkBoxFreezeSesUpdate->isChecked()) {
        EditScript = ExamineDiff.SesText;
        EditScriptShown = false;
    }
    if (!EditScriptShown && ui->plainTextEditSesOutput->isVisible()) {
        ui->plainTextEditSesOutput->setPlainText(EditScript);
        EditScript.clear();
        EditScriptShown = true;
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->plainTextEditSesOutput && event->type() == QEvent::Show)
        ShowEditScript(false);
    return QMainWindow::eventFilter(watched, event);
}

// Over the characters typed since the recording began, on the recorder's clock. The bar keeps
// its maximum, which also places the target band; beyond it the bar shows full and its text
// names the true speed.
void MainWindow::ShowAverageSpeed(int typedLength)
{
    const CElapsedClock *clock = Recorder.Clock();
    if (!clock)
        return;
    const int ms = clock->elapsed();
    const int typed = qMax(0, typedLength - TypedAtRecordingStart);
    const int speed =
        ms > 999 ? int(qMin<qint64>(CTypingSpeed::PerMinute(typed, ms), MaxSpeed)) : 0;
    Recorder.Add(RunEvents::AverageSpeed, QString::number(speed));

    QProgressBar *bar = ui->progressBarExerciseSpeed;
    QString format = tr("%v cpm");
    if (speed > bar->maximum())
        format.replace(QLatin1String("%v"), QString::number(speed));
    bar->setFormat(format);
    bar->setValue(qMin(speed, bar->maximum()));
}

void MainWindow::ShowSpeed(int typedLength)
{
    const int speed = qMin(TypingSpeed.Update(typedLength), MaxSpeed);
    Recorder.Add(RunEvents::Speed, QString::number(speed));
    ui->widgetSpeedoMeter->setValue(double(speed));
}

void MainWindow::ShowErrorCount(const QString &typed)
{
    CExamineResult result;
    result.Examine(ExamineDiff, ExerciseText, typed);
    const int total = result.Count();
    ShowCount(ui->progressBarExerciseDiff, total);
    Recorder.Add(RunEvents::Diff, QString::number(total));
}

// The next word, the target word and the errors in both texts. Without its own underline the
// target mark rides on the next word; while the underline is on, the read tick moves it. At the
// end of the exercise there is no next word.
void MainWindow::ShowMarks()
{
    const bool atEnd =
        ExamineDiff.PosExercise >= ui->plainTextEditSentenceInput->ComparedLength();
    const bool markNext = ui->checkBoxMarkShowWord->isChecked() && !atEnd;
    const int nextPosition = markNext ? ExamineDiff.PosExercise : 0;
    HighlighterExercise->SetWordMark(nextPosition, NextWordSlot, !markNext, true, markNext);
    if (!ui->checkBoxReadShowWord->isChecked())
        HighlighterExercise->SetWordMark(nextPosition, TargetWordSlot, !markNext, true, markNext);

    HighlighterExercise->slot_DiffChanged();
    HighlighterInput->slot_DiffChanged();
}

// The confirmed position on the progress bar, the target position behind it.
void MainWindow::ShowProgress()
{
    Recorder.Add(RunEvents::Progress,
                 QString::number(ui->plainTextEditSentenceInput->ProgressPercent()));

    QProgressBar *bar = ui->progressBarExerciseProgress;
    bar->setMaximum(ui->plainTextEditSentenceInput->ComparedLength());
    bar->setValue(ExamineDiff.PosExercise);
    const int length = ExerciseText.length();
    const double target = length > 0 ? qMin(ReadPosition * 100 / length, 100) / 100.0 : 1.0;
    bar->setStyleSheet(TargetMarkerStyle(target));
}

void MainWindow::slot_IsCorrecting(int Count, int)
{
    ShowCount(ui->progressBarExerciseCorrection, Count);
    Recorder.Add(RunEvents::Corrections, QString::number(Count));
}

// No result is saved anywhere.
void MainWindow::on_pushButtonExamineSaveResults_clicked()
{
}
