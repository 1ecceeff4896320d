#ifndef TYPINGSPEED_H
#define TYPINGSPEED_H

#include "elapsedclock.h"

class CInputChange;

// Turns a growing character count into characters per minute. A new current speed is measured
// only once a sample of more than 1999 ms is complete, so the shown speed steps every two seconds.
class CTypingSpeed
{
public:
    CTypingSpeed();

    void Reset();
    int Update(int count);
    int AverageSpeed();
    int AddChange(const CInputChange &change);

private:
    CElapsedClock SampleClock; // start of the current sample
    CElapsedClock RunClock;    // start of the run
    CElapsedClock IdleClock;   // last growth of the count; null until the first one
    int LastCount = 0;         // count at the start of the current sample
    int Speed = 0;
    int Average = 0;
    int AddedCount = 0;        // characters appended through AddChange()
};

#endif // TYPINGSPEED_H
