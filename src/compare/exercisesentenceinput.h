#ifndef EXERCISESENTENCEINPUT_H
#define EXERCISESENTENCEINPUT_H

#include <QPlainTextEdit>
#include <QString>

class CExamineDiff;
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
    int ProgressPercent() const;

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
    bool InBackspaceRun = false;

public:
    int CorrectionCount = 0;
};

#endif // EXERCISESENTENCEINPUT_H
