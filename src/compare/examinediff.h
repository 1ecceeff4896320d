#ifndef EXAMINEDIFF_H
#define EXAMINEDIFF_H

#include "diffrun.h"

#include <QList>
#include <QString>

// The result of comparing a typed text with an exercise text token by token.
class CExamineDiff
{
public:
    CExamineDiff();

    bool Compare(QString exerciseText, QString typedText, bool wordMode);
    static void ParseSes(const QString &ses, QString *exerciseText, QList<CDiffRun> *missingRuns,
                         int *posExercise, QString *typedText, QList<CDiffRun> *extraRuns,
                         int *posInput);
    int RunCount() const;

    QString SesText;
    QList<CDiffRun> MissingRuns;
    QList<CDiffRun> ExtraRuns;
    int PosExercise = 0;
    int PosInput = 0;
};

#endif // EXAMINEDIFF_H
