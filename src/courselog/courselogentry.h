#ifndef COURSELOGENTRY_H
#define COURSELOGENTRY_H

#include "chordkeys.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One typed chord or word, handed to CCourseLog::LogEntry.
class CCourseLogEntry
{
public:
    bool Known = false;     // false: new to the typist, the record carries "new"
    QString Group;          // empty: "details"
    QString Kind;           // "chords" or "words"
    QString Name;
    QDateTime When;         // the record's "timestamp"
    QList<CChordKeys> Chords;
    QList<int> Times;       // milliseconds
    QString Text;
    bool Logged = false;    // set by the first LogEntry that sees the entry
};

#endif // COURSELOGENTRY_H
