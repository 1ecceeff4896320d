#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "eventrecorder.h"
#include "examinediff.h"
#include "typingspeed.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>

class CMyHighlighter;
class QKeyEvent;
class QTimerEvent;
class Ui_MainWindow;

// The program's one window: the five pages and everything one exercise run needs.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    // The tests and benchmarks drive the run's timers and read its state directly.
    friend class TestMainWindow;
    friend class TestExerciseFlow;
    friend class CExerciseWindow;

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

protected:
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void slot_ReadInterval();
    void slot_PaceInterval();
    void slot_PaceFlash();
    void slot_ToggleFullscreen();
    void slot_ExerciseSentenceResult(int);
    void slot_IsCorrecting(int Count, int PositionInText);
    void slot_SentenceInputTextChanged();
    void on_pushButtonStart_clicked();
    void on_pushButtonPause_clicked();
    void on_pushButtonStop_clicked();
    void on_pushButtonIntroContinue_clicked();
    void on_pushButtonUserContinue_clicked();
    void on_pushButtonSelectExerciseContinue_clicked();
    void on_pushButtonExamineSaveResults_clicked();
    void on_pushButtonExamineRepeatExercise_clicked();
    void on_pushButtonExamineSelectExercise_clicked();
    void on_pushButtonExamineQuit_clicked();
    void on_spinBoxReadSpeed_valueChanged(int arg1);
    void on_spinBoxPaceSpeed_valueChanged(int arg1);
    void on_checkBoxMarkShowErrors_clicked(bool checked);
    void on_pushButtonSelectExercisePasteClipboard_clicked();
    void on_listWidgetSelectExerciseFiles_currentRowChanged(int currentRow);
    void on_pushButtonSelectExerciseRemoveFile_clicked();
    void on_pushButtonSelectExerciseAddFile_clicked();
    void on_pushButtonRecallBait_clicked();
    void on_pushButtonViewExercise_clicked();

private:
    void TogglePause();
    bool IsRunning() const;
    void SetSpinBoxFocus(bool running);
    void ShowPreview(const QString &name, const QString &body, const QString &language);
    void ScrollExerciseTo(int position);
    void ApplyDiffMarking(CMyHighlighter *highlighter, bool exerciseSide);
    QString TypedText() const;

    // The live update after each examination, one part of the page each.
    void ShowEditScript(bool examined);
    void ShowAverageSpeed(int typedLength);
    void ShowSpeed(int typedLength);
    void ShowErrorCount(const QString &typed);
    void ShowMarks();
    void ShowProgress();

    Ui_MainWindow *ui;
    CMyHighlighter *HighlighterExercise = nullptr;
    CMyHighlighter *HighlighterInput = nullptr;
    CExamineDiff ExamineDiff;
    QString ExerciseText;
    Qt::FocusPolicy SpinBoxFocusPolicy = Qt::NoFocus; // the form's, for between runs
    QTimer ReadTimer;
    int ReadPosition = 0;
    QTimer PaceTimer;
    EventRecorder Recorder;
    int TypedAtRecordingStart = 0; // typed length when the recording began
    CTypingSpeed TypingSpeed;
    QStringList ExerciseTitles;
    QStringList ExerciseTexts;
    QString EditScript;          // for the script view, while it is not on screen
    bool EditScriptShown = true; // the script view shows it
};

#endif // MAINWINDOW_H
