/*
 * Hands a chord record to the shared record code, with the chord as text without a line break and
 * its two times as a list.
 */
#include "courselogchords.h"

CCourseLogChords::CCourseLogChords(QVariantMap *root)
    : CCourseLogRecords(root, QStringLiteral("chords"))
{
}

void CCourseLogChords::Add(QString name, QString group, bool known, QString text,
                           CChordKeys chord, int firstTime, int secondTime,
                           const QDateTime *when)
{
    AddRecord(name, group, known, text, chord.ToText(false), {firstTime, secondTime}, when);
}
