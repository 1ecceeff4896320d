#ifndef COURSELOGCHORDS_H
#define COURSELOGCHORDS_H

#include "chordkeys.h"
#include "courselogrecords.h"

// The "chords" section: single chords typed during a course, each record with the chord's text
// form under "pressed" and two times under "ms".
class CCourseLogChords : public CCourseLogRecords
{
public:
    explicit CCourseLogChords(QVariantMap *root);

    void Add(QString name, QString group, bool known, QString text, CChordKeys chord,
             int firstTime, int secondTime, const QDateTime *when);
};

#endif // COURSELOGCHORDS_H
