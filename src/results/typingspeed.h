#ifndef TYPINGSPEED_H
#define TYPINGSPEED_H

#include "elapsedclock.h"

#include <QtGlobal>

class CInputChange;

// Turns a growing character count into characters per minute. A new current speed is measured
// only once a sample of more than 1999 ms is complete, so the shown speed steps every two seconds.
class CTypingSpeed
{
public:
    CTypingSpeed();

    void Reset(int count = 0);
    int Update(int count);
    int AverageSpeed();
    int AddChange(const CInputChange &change);

    // Characters per minute, for ms > 0; in 64 bits, where characters * 60000 needs them.
    static qint64 PerMinute(qint64 characters, qint64 ms);

private:
    CElapsedClock SampleClock; // start of the current sample
    CElapsedClock RunClock;    // start of the run
    CElapsedClock IdleClock;   // last growth of the count; null until the first one
    int LastCount = 0;         // count at the start of the current sample
    int Speed = 0;
    int Average = 0;
    int AddedCount = 0;        // the count fed through AddChange()
    int StartCount = 0;        // the count at Reset(): the characters already there
};

#endif // TYPINGSPEED_H
