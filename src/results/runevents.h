#ifndef RUNEVENTS_H
#define RUNEVENTS_H

#include <QLatin1String>

// The vocabulary of a run's events, spelled once: the keys of an event record, the form of its
// time stamp, and the event types with their fixed values. The recorder, the window, the plot's
// curve table and the tests use these names.
namespace RunEvents {

namespace Detail {
template <int N>
constexpr QLatin1String Word(const char (&text)[N])
{
    return QLatin1String(text, N - 1);
}
} // namespace Detail

// Keys of an event record.
constexpr QLatin1String TypeKey = Detail::Word("type");
constexpr QLatin1String ValueKey = Detail::Word("value");
constexpr QLatin1String TimecodeKey = Detail::Word("timecode");   // ms on the run's clock
constexpr QLatin1String TimestampKey = Detail::Word("timestamp"); // local date and time
constexpr QLatin1String TimestampFormat = Detail::Word("yyyyMMddhhmmss");

// The recorder's own markers, recorded with an empty value.
constexpr QLatin1String RecorderStart = Detail::Word("EventRecorder::Start");
constexpr QLatin1String RecorderPause = Detail::Word("EventRecorder::Pause");
constexpr QLatin1String RecorderContinue = Detail::Word("EventRecorder::Continue");
constexpr QLatin1String RecorderEnd = Detail::Word("EventRecorder::End");

// The run's state changes and their values.
constexpr QLatin1String Exercise = Detail::Word("exercise");
constexpr QLatin1String ExerciseStart = Detail::Word("start");
constexpr QLatin1String ExercisePause = Detail::Word("pause");
constexpr QLatin1String ExerciseStop = Detail::Word("stop");

// The settings, in ms and characters per minute.
constexpr QLatin1String Pace = Detail::Word("pace");
constexpr QLatin1String ReadSpeed = Detail::Word("readspeed");

// The measured values.
constexpr QLatin1String Corrections = Detail::Word("crrc");
constexpr QLatin1String AverageSpeed = Detail::Word("avspeed");
constexpr QLatin1String Speed = Detail::Word("speed");
constexpr QLatin1String Diff = Detail::Word("diff");
constexpr QLatin1String Progress = Detail::Word("progress");

} // namespace RunEvents

#endif // RUNEVENTS_H
