#ifndef TIMESOURCE_H
#define TIMESOURCE_H

#include <QDateTime>
#include <QtGlobal>

// The two clocks every timing of the program reads: the local wall clock, for date and time
// stamps, and a monotonic clock, for elapsed times, which a change of the wall clock (summer time
// ending, the clock set by hand) does not move. Both follow the system; tests freeze them and
// move them on so that timings can be checked without waiting.
class CTimeSource
{
public:
    static QDateTime CurrentDateTime(); // local wall time
    static qint64 MonotonicMsecs();     // ms on the monotonic clock, from an arbitrary origin

    // Freezes both clocks. The first freeze leaves the monotonic clock where it stands; later
    // ones move it by as much as the wall clock moves. An invalid date and time means the
    // system clocks again.
    static void SetCurrentDateTime(const QDateTime &when);
    static void Advance(qint64 ms);        // moves both frozen clocks on
    static void ShiftWallClock(qint64 ms); // moves only the frozen wall clock
    static void UseSystemClock();          // follow the system clocks again
};

#endif // TIMESOURCE_H
