#include "elapsedclock.h"

#include "timesource.h"

namespace {
constexpr int MsecsPerDay = 24 * 60 * 60 * 1000;
}

void CElapsedClock::start()
{
    StartMsecs = CTimeSource::MsecsSinceStartOfDay();
}

// Like QTime::elapsed(): a clock started yesterday reads the time since that time of day.
int CElapsedClock::elapsed() const
{
    if (isNull())
        return 0;
    const int ms = CTimeSource::MsecsSinceStartOfDay() - StartMsecs;
    return ms < 0 ? ms + MsecsPerDay : ms;
}

bool CElapsedClock::isNull() const
{
    return StartMsecs < 0;
}
