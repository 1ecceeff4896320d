#include "elapsedclock.h"

#include "timesource.h"

namespace {
constexpr qint64 MsecsPerDay = 24 * 60 * 60 * 1000;
}

void CElapsedClock::start()
{
    StartMsecs = CTimeSource::MonotonicMsecs();
}

// A test may set the clocks back: that reads as the time since that moment a day earlier.
int CElapsedClock::elapsed() const
{
    if (isNull())
        return 0;
    const qint64 ms = (CTimeSource::MonotonicMsecs() - StartMsecs) % MsecsPerDay;
    return int(ms < 0 ? ms + MsecsPerDay : ms);
}

bool CElapsedClock::isNull() const
{
    return StartMsecs == NotStarted;
}
