#include "exercisesentenceinput.h"

#include "examinediff.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QRegExp>
#include <QTimerEvent>

namespace {

const int ExamineIntervalMs = 1000;
// How far beyond the confirmed position the exercise text takes part in a comparison.
const int LookAhead = 20;

} // namespace

CExerciseSentenceInput::CExerciseSentenceInput(QWidget *parent)
    : QPlainTextEdit(parent)
{
    viewport()->setCursor(Qt::ArrowCursor);
}

void CExerciseSentenceInput::Attach(CExamineDiff *examineDiff, QObject *receiver,
                                    const char *resultSlot, const char *correctingSlot)
{
    ExamineDiff = examineDiff;
    DisconnectOwnSignals();
    if (receiver && resultSlot)
        connect(this, SIGNAL(sig_ExerciseResult(int)), receiver, resultSlot);
    if (receiver && correctingSlot)
        connect(this, SIGNAL(sig_IsCorrecting(int,int)), receiver, correctingSlot);
}

void CExerciseSentenceInput::DisconnectOwnSignals()
{
    // QObject::destroyed() stays connected: Qt's own objects hear through it that the widget is
    // gone, and cutting it would leave them with a dangling pointer.
    const QMetaObject *meta = metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        if (method.enclosingMetaObject() == &QObject::staticMetaObject && method.name() == "destroyed")
            continue;
        QObject::disconnect(this, method, nullptr, QMetaMethod());
    }
}

void CExerciseSentenceInput::SetExerciseText(const QString &text)
{
    ExerciseText = text;
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    Compared = text.left(end);
    // Read once, when the exercise starts: Stop then judges at once.
    WholePlace.SetExercise(Compared, true);
    WholePlace.IndexWords();
    Restart();
}

void CExerciseSentenceInput::Restart()
{
    setPlainText(QString());
    InBackspaceRun = false;
    CorrectionCount = 0;
    Active = true;
    Finished = false;
    if (TimerId != 0)
        killTimer(TimerId);
    TimerId = startTimer(ExamineIntervalMs);
}

void CExerciseSentenceInput::SetFinished(bool finished)
{
    Finished = finished;
    FinishedExamined = false;
    if (finished)
        slot_ExamineInput();
}

int CExerciseSentenceInput::ProgressPercent() const
{
    if (Compared.isEmpty())
        return 100;
    if (!ExamineDiff)
        return 0;
    return ExamineDiff->PosExercise * 100 / Compared.size();
}

void CExerciseSentenceInput::slot_ExamineInput()
{
    if (!Active || !ExamineDiff)
        return;
    const QString typed = document()->toPlainText();
    if (Finished) {
        // The judgement of a finished run changes only with what was typed.
        if (!FinishedExamined || typed != FinishedTyped) {
            WholePlace.Explain(typed, true, &FinishedDiff);
            FinishedTyped = typed;
            FinishedExamined = true;
        }
        ExamineDiff->SesText = FinishedDiff.SesText;
        ExamineDiff->MissingRuns = FinishedDiff.MissingRuns;
        ExamineDiff->ExtraRuns = FinishedDiff.ExtraRuns;
        ExamineDiff->PosExercise = FinishedDiff.PosExercise;
        ExamineDiff->PosInput = FinishedDiff.PosInput;
    } else {
        // Only the exercise text up to the end of the word about LookAhead characters past the
        // confirmed position is compared, which keeps each comparison small.
        QString cut = Compared;
        const int space = CutBeyond(cut, ExamineDiff->PosExercise);
        if (space >= 0)
            cut.truncate(space);
        LivePlace.SetExercise(cut, cut.size() == Compared.size());
        LivePlace.Explain(typed, false, ExamineDiff);
    }
    emit sig_ExerciseResult(1);
}

// The first white space at or after LookAhead characters past the confirmed position, or -1 for
// none. A cut inside a separator would never equal the typed separator, and the confirmed
// position would never pass it: from white space that follows white space, and as long as the
// text from the confirmed position on holds no word, the cut goes on to the next white space
// that follows other characters (or the end).
int CExerciseSentenceInput::CutBeyond(const QString &text, int confirmed)
{
    int cut = text.indexOf(QRegExp(QStringLiteral("\\s")), confirmed + LookAhead);
    if (cut <= 0)
        return cut;
    const int size = text.size();
    const auto holdsWord = [&text](int from, int to) {
        for (int i = from; i < to; ++i) {
            if (CTokenList::IsWordCharacter(text.at(i)))
                return true;
        }
        return false;
    };
    bool word = holdsWord(qMax(0, confirmed), cut);
    while (cut < size && (text.at(cut - 1).isSpace() || !word)) {
        const int from = cut;
        while (cut < size && text.at(cut).isSpace())
            ++cut;
        while (cut < size && !text.at(cut).isSpace())
            ++cut;
        word = word || holdsWord(from, cut);
    }
    return cut;
}

void CExerciseSentenceInput::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == TimerId)
        slot_ExamineInput();
}

void CExerciseSentenceInput::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_PageDown || !Active) {
        event->accept(); // swallowed
        return;
    }

    if (key == Qt::Key_Backspace) {
        if (!InBackspaceRun) {
            ++CorrectionCount;
            emit sig_IsCorrecting(CorrectionCount, 0);
            InBackspaceRun = true;
        }
    } else {
        InBackspaceRun = false;
    }

    QPlainTextEdit::keyPressEvent(event);

    if (key == Qt::Key_Space)
        slot_ExamineInput();
}
