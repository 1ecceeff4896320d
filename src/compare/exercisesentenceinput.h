#ifndef EXERCISESENTENCEINPUT_H
#define EXERCISESENTENCEINPUT_H

#include "examinediff.h"
#include "typistplace.h"

#include <QPlainTextEdit>
#include <QString>

class QKeyEvent;
class QTimerEvent;

// The box the exercise is typed in. While active it compares its text with the start of the
// exercise text every second and after each Space, and it counts runs of Backspace as corrections.
class CExerciseSentenceInput : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CExerciseSentenceInput(QWidget *parent = nullptr);

    // Replaces every earlier connection from this box; a null slot leaves its signal unconnected.
    void Attach(CExamineDiff *examineDiff, QObject *receiver, const char *resultSlot,
                const char *correctingSlot);
    void SetExerciseText(const QString &text);
    void Restart();
    // A finished run is judged whole: what was typed is placed in the whole exercise text, and
    // the word still being typed counts once it differs. Every examination after it judges so
    // until the run goes on.
    void SetFinished(bool finished);
    int ProgressPercent() const;
    // The exercise text's length without its trailing white space, which need not be typed.
    int ComparedLength() const { return Compared.size(); }

signals:
    void sig_ExerciseResult(int);
    void sig_IsCorrecting(int, int);

protected:
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void slot_ExamineInput();

private:
    void DisconnectOwnSignals();
    static int CutBeyond(const QString &text, int confirmed);

    CExamineDiff *ExamineDiff = nullptr; // shared with the main window, not owned
    int TimerId = 0;
    bool Active = false;
    QString ExerciseText;
    QString Compared; // without trailing white space
    bool InBackspaceRun = false;
    CTypistPlace LivePlace;  // the part of the exercise text of the last examination
    CTypistPlace WholePlace; // the whole exercise text, for a finished run
    bool Finished = false;
    bool FinishedExamined = false;
    QString FinishedTyped;     // what the last finished examination judged
    CExamineDiff FinishedDiff; // and how

public:
    int CorrectionCount = 0;
};

#endif // EXERCISESENTENCEINPUT_H
