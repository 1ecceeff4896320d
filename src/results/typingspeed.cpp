#include "typingspeed.h"

#include "inputchange.h"

namespace {

// In 64 bits: characters * 60000 leaves 32 bits from 35,792 characters on.
int PerMinute(int characters, int ms)
{
    return int(qint64(characters) * 60000 / ms);
}

} // namespace

CTypingSpeed::CTypingSpeed()
{
    Reset();
}

// The idle clock is left alone: only growth of the count restarts it.
void CTypingSpeed::Reset()
{
    LastCount = 0;
    Speed = 0;
    Average = 0;
    AddedCount = 0;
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
    Speed = PerMinute(growth, elapsed);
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
    Average = PerMinute(LastCount, elapsed);
    return Average;
}

int CTypingSpeed::AddChange(const CInputChange &change)
{
    if (change.IsAtEnd())
        AddedCount += change.InsertedText.length();
    return Update(AddedCount);
}
