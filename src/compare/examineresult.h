#ifndef EXAMINERESULT_H
#define EXAMINERESULT_H

#include "examineerror.h"

#include <QList>
#include <QString>

class CExamineDiff;

// The differences of one comparison as findings a typist understands, counted by kind.
class CExamineResult
{
public:
    // Replaces Errors with the findings of the runs that lie before the confirmed positions, and
    // of what lies before them. The texts must be the compared ones, or begin with them.
    void Examine(const CExamineDiff &diff, const QString &exercise, const QString &typed);
    // Replaces Errors with the findings of a finished run: all that was typed, placed in the
    // whole exercise text, the word still being typed judged once it differs.
    void ExamineFinished(const QString &exercise, const QString &typed);
    // Sets the counters from Errors: missing and extra text count their words (at least one), a
    // no-space typo counts as a typo and as a missing space.
    int Count();

    QList<CExamineError> Errors;
    int CountMissing = 0;
    int CountMissingSeparator = 0;
    int CountExtra = 0;
    int CountTypo = 0;
    int CountCase = 0;
    int CountSeparatorOnly = 0;
    int CountAccent = 0;
    int CountNospace = 0;

};

#endif // EXAMINERESULT_H
