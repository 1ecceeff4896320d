#ifndef TIMESOURCE_H
#define TIMESOURCE_H

#include <QDateTime>

// The one clock every timing of the program reads. It follows the system clock; tests freeze it
// and move it on so that timings can be checked without waiting.
class CTimeSource
{
public:
    static QDateTime CurrentDateTime();                   // local time
    static int MsecsSinceStartOfDay();                    // of CurrentDateTime()
    static void SetCurrentDateTime(const QDateTime &when); // freeze time here
    static void Advance(qint64 ms);                       // move the frozen time on
    static void UseSystemClock();                         // follow the system clock again
};

#endif // TIMESOURCE_H
