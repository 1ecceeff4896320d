#ifndef EVENTRECORDER_H
#define EVENTRECORDER_H

#include "elapsedclock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// The time-coded log of one exercise run. Each event is a map with a type, a value (text), a
// timecode (ms on the clock in use) and, when recorded through Add(), a local time stamp; the
// keys and types are those of runevents.h. Events offered while not recording are dropped.
class EventRecorder
{
public:
    void Start(CElapsedClock *clock = nullptr);
    void Pause();
    void Continue();
    void End();
    void StartOrContinue(CElapsedClock *clock = nullptr);

    void Add(const QString &type, const QString &value, const QDateTime *when = nullptr);
    void Record(const QString &type, const QString &value);

    bool IsStarted() const;
    QList<QVariantMap> EventsOfType(const QString &type) const;
    const QList<QVariantMap> &Events() const;
    const CElapsedClock *Clock() const;

private:
    bool IsRecording() const;

    QList<QVariantMap> EventList;
    bool Started = false;
    bool Paused = false;
    CElapsedClock OwnClock;
    const CElapsedClock *ClockInUse = nullptr; // not owned; stays set once a Start has set it
};

#endif // EVENTRECORDER_H
