#include "timesource.h"

namespace {

// Invalid while the system clock is followed.
QDateTime &FrozenTime()
{
    static QDateTime when;
    return when;
}

} // namespace

QDateTime CTimeSource::CurrentDateTime()
{
    const QDateTime &frozen = FrozenTime();
    return frozen.isValid() ? frozen : QDateTime::currentDateTime();
}

int CTimeSource::MsecsSinceStartOfDay()
{
    return CurrentDateTime().time().msecsSinceStartOfDay();
}

// An invalid date and time means the system clock again.
void CTimeSource::SetCurrentDateTime(const QDateTime &when)
{
    FrozenTime() = when.toLocalTime();
}

// Time not frozen yet is frozen at the present moment first.
void CTimeSource::Advance(qint64 ms)
{
    FrozenTime() = CurrentDateTime().addMSecs(ms);
}

void CTimeSource::UseSystemClock()
{
    FrozenTime() = QDateTime();
}
