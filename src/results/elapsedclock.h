#ifndef ELAPSEDCLOCK_H
#define ELAPSEDCLOCK_H

#include <QtGlobal>

#include <limits>

// A stopwatch that reads like QTime::start()/elapsed(), milliseconds since start() modulo one
// day, but on the monotonic clock of CTimeSource: a change of the wall clock does not move it,
// and tests can drive it.
class CElapsedClock
{
public:
    void start();
    int elapsed() const;  // ms since start(), modulo one day
    bool isNull() const;  // true until start() is called

private:
    static constexpr qint64 NotStarted = std::numeric_limits<qint64>::min();
    qint64 StartMsecs = NotStarted; // monotonic reading at start()
};

#endif // ELAPSEDCLOCK_H
