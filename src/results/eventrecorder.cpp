#include "eventrecorder.h"

#include "timesource.h"

void EventRecorder::Start(CElapsedClock *clock)
{
    if (clock) {
        m_Clock = clock; // used as it runs
    } else {
        m_OwnClock.start();
        m_Clock = &m_OwnClock;
    }
    m_Events.clear();
    m_Started = true;
    m_Paused = false;
    Add(QStringLiteral("EventRecorder::Start"), QString());
}

void EventRecorder::Pause()
{
    Add(QStringLiteral("EventRecorder::Pause"), QString());
    m_Paused = true;
}

void EventRecorder::Continue()
{
    m_Paused = false;
    Add(QStringLiteral("EventRecorder::Continue"), QString());
}

// Ending while paused records no marker and leaves the paused flag set.
void EventRecorder::End()
{
    Add(QStringLiteral("EventRecorder::End"), QString());
    m_Started = false;
}

void EventRecorder::StartOrContinue(CElapsedClock *clock)
{
    if (!m_Started)
        Start(clock);
    else if (m_Paused)
        Continue();
}

void EventRecorder::Add(const QString &type, const QString &value, const QDateTime *when)
{
    if (!IsRecording())
        return;
    Record(type, value);
    const QDateTime stamp = when ? *when : CTimeSource::CurrentDateTime();
    m_Events.last().insert(QStringLiteral("timestamp"),
                           stamp.toString(QStringLiteral("yyyyMMddhhmmss")));
}

void EventRecorder::Record(const QString &type, const QString &value)
{
    if (!IsRecording())
        return;
    QVariantMap event;
    event.insert(QStringLiteral("type"), type);
    if (m_Clock)
        event.insert(QStringLiteral("timecode"), m_Clock->elapsed());
    event.insert(QStringLiteral("value"), value);
    m_Events.append(event);
}

bool EventRecorder::IsStarted() const
{
    return m_Started;
}

QList<QVariantMap> EventRecorder::EventsOfType(const QString &type) const
{
    const QVariant wanted(type);
    QList<QVariantMap> events;
    for (const QVariantMap &event : m_Events) {
        if (event.value(QStringLiteral("type")) == wanted)
            events.append(event);
    }
    return events;
}

const QList<QVariantMap> &EventRecorder::Events() const
{
    return m_Events;
}

const CElapsedClock *EventRecorder::Clock() const
{
    return m_Clock;
}

bool EventRecorder::IsRecording() const
{
    return m_Started && !m_Paused;
}
