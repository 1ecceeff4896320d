/*
 * A process-wide time source that passes the system clocks through until a setter freezes it.
 * After that it returns a stored wall time and monotonic reading, and only SetCurrentDateTime,
 * Advance and ShiftWallClock move them. UseSystemClock ends the freeze.
 */
#include "timesource.h"

#include <QElapsedTimer>

namespace {

struct CFrozenTime
{
    bool On = false;
    QDateTime Wall;
    qint64 Monotonic = 0;
};

CFrozenTime &Frozen()
{
    static CFrozenTime frozen;
    return frozen;
}

qint64 SystemMonotonicMsecs()
{
    // The timer starts on the first call, so monotonic readings count milliseconds from first use.
    static const QElapsedTimer origin = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return origin.elapsed();
}

// Time not frozen yet is frozen at the present moment first.
CFrozenTime &Freeze()
{
    CFrozenTime &frozen = Frozen();
    if (!frozen.On) {
        frozen.Wall = QDateTime::currentDateTime();
        frozen.Monotonic = SystemMonotonicMsecs();
        frozen.On = true;
    }
    return frozen;
}

} // namespace

QDateTime CTimeSource::CurrentDateTime()
{
    const CFrozenTime &frozen = Frozen();
    return frozen.On ? frozen.Wall : QDateTime::currentDateTime();
}

qint64 CTimeSource::MonotonicMsecs()
{
    const CFrozenTime &frozen = Frozen();
    return frozen.On ? frozen.Monotonic : SystemMonotonicMsecs();
}

void CTimeSource::SetCurrentDateTime(const QDateTime &when)
{
    if (!when.isValid()) {
        UseSystemClock();
        return;
    }
    const QDateTime local = when.toLocalTime();
    CFrozenTime &frozen = Frozen();
    // The monotonic clock follows the wall jump. For example, moving the wall from 10:00:00 to
    // 10:00:05 adds 5000 ms, and moving it back subtracts.
    if (frozen.On)
        frozen.Monotonic += frozen.Wall.msecsTo(local);
    else
        Freeze();
    frozen.Wall = local;
}

void CTimeSource::Advance(qint64 ms)
{
    CFrozenTime &frozen = Freeze();
    frozen.Wall = frozen.Wall.addMSecs(ms);
    frozen.Monotonic += ms;
}

void CTimeSource::ShiftWallClock(qint64 ms)
{
    CFrozenTime &frozen = Freeze();
    // Only the wall time moves, so clocks read through MonotonicMsecs do not see the shift.
    frozen.Wall = frozen.Wall.addMSecs(ms);
}

void CTimeSource::UseSystemClock()
{
    Frozen() = CFrozenTime();
}
