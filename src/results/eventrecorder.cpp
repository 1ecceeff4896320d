/*
 * Keeps a run's event log as a list of maps, filled only while started and not paused. Start
 * chooses the clock and clears the log. Pause records its marker before it stops recording, and
 * Continue resumes before it records its marker, so both markers reach the log. Record writes the
 * type, value and clock timecode; Add also stamps the time from CTimeSource.
 */
#include "eventrecorder.h"

#include "runevents.h"
#include "timesource.h"

void EventRecorder::Start(CElapsedClock *clock)
{
    if (clock) {
        // The caller's clock is not restarted, so timecodes continue from wherever it already
        // stands.
        ClockInUse = clock; // used as it runs
    } else {
        OwnClock.start();
        ClockInUse = &OwnClock;
    }
    EventList.clear();
    Started = true;
    Paused = false;
    // This runs after the flags are set, so IsRecording lets the start marker through.
    Add(RunEvents::RecorderStart, QString());
}

void EventRecorder::Pause()
{
    Add(RunEvents::RecorderPause, QString());
    // This is set only after the marker is added, which would otherwise be dropped.
    Paused = true;
}

void EventRecorder::Continue()
{
    Paused = false;
    Add(RunEvents::RecorderContinue, QString());
}

// Ending while paused records no marker and leaves the paused flag set.
void EventRecorder::End()
{
    Add(RunEvents::RecorderEnd, QString());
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
    // Record has just appended an event, because it checks the same condition as the line above,
    // so last() is that event.
    EventList.last().insert(RunEvents::TimestampKey, stamp.toString(RunEvents::TimestampFormat));
}

void EventRecorder::Record(const QString &type, const QString &value)
{
    if (!IsRecording())
        return;
    QVariantMap event;
    event.insert(RunEvents::TypeKey, type);
    if (ClockInUse)
        event.insert(RunEvents::TimecodeKey, ClockInUse->elapsed());
    event.insert(RunEvents::ValueKey, value);
    EventList.append(event);
}

bool EventRecorder::IsStarted() const
{
    return Started;
}

QList<QVariantMap> EventRecorder::EventsOfType(const QString &type) const
{
    // The stored type is a QString inside a QVariant, so comparing with a QVariant of the wanted
    // text matches equal strings.
    const QVariant wanted(type);
    QList<QVariantMap> events;
    for (const QVariantMap &event : EventList) {
        if (event.value(RunEvents::TypeKey) == wanted)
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
