#ifndef COURSELOGWORDS_H
#define COURSELOGWORDS_H

#include "chordkeys.h"
#include "courselogrecords.h"

#include <QList>

// The "words" section: words typed during a course, each record with the text forms of the
// word's chords under "pressed" and its times under "ms".
class CCourseLogWords : public CCourseLogRecords
{
public:
    explicit CCourseLogWords(QVariantMap *root);

    void Add(QString name, QString group, bool known, QString text, QList<CChordKeys> chords,
             QList<int> times, const QDateTime *when);
    // A word of two chords and three times.
    void AddJoined(QString name, QString group, bool known, QString text, CChordKeys firstChord,
                   CChordKeys secondChord, int firstTime, int secondTime, int thirdTime,
                   const QDateTime *when);
};

#endif // COURSELOGWORDS_H
