/*
 * Turns a typed word's chords and times into variant lists and files them through AddRecord under
 * "words". AddJoined is the same call with fixed counts.
 */
#include "courselogwords.h"

CCourseLogWords::CCourseLogWords(QVariantMap *root)
    : CCourseLogRecords(root, QStringLiteral("words"))
{
}

void CCourseLogWords::Add(QString name, QString group, bool known, QString text,
                          QList<CChordKeys> chords, QList<int> times, const QDateTime *when)
{
    QVariantList pressed;
    for (const CChordKeys &chord : chords)
        pressed.append(chord.ToText(false));
    QVariantList ms;
    for (int time : times)
        ms.append(time);
    AddRecord(name, group, known, text, pressed, ms, when);
}

void CCourseLogWords::AddJoined(QString name, QString group, bool known, QString text,
                                CChordKeys firstChord, CChordKeys secondChord, int firstTime,
                                int secondTime, int thirdTime, const QDateTime *when)
{
    // The record's "ms" list holds one entry more than its "pressed" list.
    Add(name, group, known, text, {firstChord, secondChord}, {firstTime, secondTime, thirdTime},
        when);
}
