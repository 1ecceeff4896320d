#include "typingspeed.h"

#include "inputchange.h"

namespace {

// In 64 bits: characters * 60000 leaves 32 bits from 35,792 characters on.
int perMinute(int characters, int ms)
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
    m_LastCount = 0;
    m_Speed = 0;
    m_Average = 0;
    m_AddedCount = 0;
    m_SampleClock.start();
    m_RunClock.start();
}

// A deletion only moves the baseline, so it never lowers the shown speed by itself.
int CTypingSpeed::Update(int count)
{
    const int growth = count - m_LastCount;
    if (growth < 0) {
        m_LastCount = count;
        m_SampleClock.start();
        return m_Speed;
    }
    if (growth > 0)
        m_IdleClock.start();
    const int elapsed = m_SampleClock.elapsed();
    if (elapsed <= 1999)
        return m_Speed;
    m_LastCount = count;
    m_SampleClock.start();
    m_Speed = perMinute(growth, elapsed);
    return m_Speed;
}

// Frozen while the typist has been idle for more than ten seconds.
int CTypingSpeed::AverageSpeed()
{
    if (m_IdleClock.isNull() || m_IdleClock.elapsed() > 9999)
        return m_Average;
    const int elapsed = m_RunClock.elapsed();
    if (elapsed <= 1999)
        return m_Average;
    m_Average = perMinute(m_LastCount, elapsed);
    return m_Average;
}

int CTypingSpeed::AddChange(const CInputChange &change)
{
    if (change.IsAtEnd())
        m_AddedCount += change.InsertedText.length();
    return Update(m_AddedCount);
}
