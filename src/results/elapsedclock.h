#ifndef ELAPSEDCLOCK_H
#define ELAPSEDCLOCK_H

// A stopwatch that reads like QTime::start()/elapsed(): milliseconds since start() modulo one day.
// It reads CTimeSource, so tests can drive it.
class CElapsedClock
{
public:
    void start();
    int elapsed() const;  // ms since start(), modulo one day
    bool isNull() const;  // true until start() is called

private:
    int StartMsecs = -1; // time of day of start(), -1 while never started
};

#endif // ELAPSEDCLOCK_H
