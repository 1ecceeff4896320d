#include "typingspeed.h"

#include "inputchange.h"

#include <QtGlobal>

CTypingSpeed::CTypingSpeed()
{
    Reset();
}

// The count at this moment is the baseline: only what grows from it counts as typed, so a run
// resumed over a text typed before measures only what is typed now. The idle clock is left alone:
// only growth of the count restarts it.
void CTypingSpeed::Reset(int count)
{
    LastCount = count;
    Speed = 0;
    Average = 0;
    AddedCount = count;
    StartCount = count;
    SampleClock.start();
    RunClock.start();
}

// A deletion only moves the baseline, so it never lowers the shown speed by itself.
int CTypingSpeed::Update(int count)
{
    const int growth = count - LastCount;
    if (growth < 0) {
        LastCount = count;
        SampleClock.start();
        return Speed;
    }
    if (growth > 0)
        IdleClock.start();
    const int elapsed = SampleClock.elapsed();
    if (elapsed <= 1999)
        return Speed;
    LastCount = count;
    SampleClock.start();
    Speed = int(PerMinute(growth, elapsed));
    return Speed;
}

// Frozen while the typist has been idle for more than ten seconds.
int CTypingSpeed::AverageSpeed()
{
    if (IdleClock.isNull() || IdleClock.elapsed() > 9999)
        return Average;
    const int elapsed = RunClock.elapsed();
    if (elapsed <= 1999)
        return Average;
    Average = int(PerMinute(qMax(0, LastCount - StartCount), elapsed));
    return Average;
}

int CTypingSpeed::AddChange(const CInputChange &change)
{
    if (change.IsAtEnd())
        AddedCount += change.InsertedText.length();
    return Update(AddedCount);
}

// characters * 60000 leaves 32 bits from 35,792 characters on.
qint64 CTypingSpeed::PerMinute(qint64 characters, qint64 ms)
{
    return characters * 60000 / ms;
}
