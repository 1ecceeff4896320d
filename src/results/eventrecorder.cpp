#include "eventrecorder.h"

#include "timesource.h"

void EventRecorder::Start(CElapsedClock *clock)
{
    if (clock) {
        ClockInUse = clock; // used as it runs
    } else {
        OwnClock.start();
        ClockInUse = &OwnClock;
    }
    EventList.clear();
    Started = true;
    Paused = false;
    Add(QStringLiteral("EventRecorder::Start"), QString());
}

void EventRecorder::Pause()
{
    Add(QStringLiteral("EventRecorder::Pause"), QString());
    Paused = true;
}

void EventRecorder::Continue()
{
    Paused = false;
    Add(QStringLiteral("EventRecorder::Continue"), QString());
}

// Ending while paused records no marker and leaves the paused flag set.
void EventRecorder::End()
{
    Add(QStringLiteral("EventRecorder::End"), QString());
    Started = false;
}

void EventRecorder::StartOrContinue(CElapsedClock *clock)
{
    if (!Started)
        Start(clock);
    else if (Paused)
        Continue();
}

void EventRecorder::Add(const QString &type, const QString &value, const QDateTime *when)
{
    if (!IsRecording())
        return;
    Record(type, value);
    const QDateTime stamp = when ? *when : CTimeSource::CurrentDateTime();
    EventList.last().insert(QStringLiteral("timestamp"),
                           stamp.toString(QStringLiteral("yyyyMMddhhmmss")));
}

void EventRecorder::Record(const QString &type, const QString &value)
{
    if (!IsRecording())
        return;
    QVariantMap event;
    event.insert(QStringLiteral("type"), type);
    if (ClockInUse)
        event.insert(QStringLiteral("timecode"), ClockInUse->elapsed());
    event.insert(QStringLiteral("value"), value);
    EventList.append(event);
}

bool EventRecorder::IsStarted() const
{
    return Started;
}

QList<QVariantMap> EventRecorder::EventsOfType(const QString &type) const
{
    const QVariant wanted(type);
    QList<QVariantMap> events;
    for (const QVariantMap &event : EventList) {
        if (event.value(QStringLiteral("type")) == wanted)
            events.append(event);
    }
    return events;
}

const QList<QVariantMap> &EventRecorder::Events() const
{
    return EventList;
}

const CElapsedClock *EventRecorder::Clock() const
{
    return ClockInUse;
}

bool EventRecorder::IsRecording() const
{
    return Started && !Paused;
}
