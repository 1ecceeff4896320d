/*
 * Lets tests compare lists of diff runs as single strings, so expected runs are written as text in
 * test tables; an empty list gives an empty string.
 */
#ifndef RUNSTEXT_H
#define RUNSTEXT_H

#include "diffrun.h"

#include <QList>
#include <QString>
#include <QStringList>

// Runs written as {Start,Length,OtherStart,PairIndex}, space separated.
inline QString Runs(const QList<CDiffRun> &runs)
{
    QStringList parts;
    for (const CDiffRun &run : runs)
        parts << QStringLiteral("{%1,%2,%3,%4}")
                     .arg(run.Start)
                     .arg(run.Length)
                     .arg(run.OtherStart)
                     .arg(run.PairIndex);
    return parts.join(QLatin1Char(' '));
}

#endif // RUNSTEXT_H
