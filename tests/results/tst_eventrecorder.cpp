/*
 * Tests EventRecorder against time that only the test moves: init freezes CTimeSource at StartTime
 * before each run, and cleanup gives the system clock back. Every timecode and timestamp therefore
 * follows from the Advance, SetCurrentDateTime and ShiftWallClock calls alone. Each event is a
 * QVariantMap keyed by RunEvents constants, and types() reads their type entries in order. A
 * string-driven state table plays Start, Pause, Continue, End and StartOrContinue against Add and
 * Record and checks both the resulting list and IsStarted. The other tests pin down the keys of
 * each event, stamp rounding, clock ownership, pausing, filtering by type, the daily wrap of
 * timecodes and wall-clock shifts.
 */
#include "elapsedclock.h"
#include "eventrecorder.h"
#include "runevents.h"
#include "timesource.h"

#include <QtTest>

using namespace RunEvents;

class TestEventRecorder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void vocabulary_data();
    void vocabulary();

    void stateTable_data();
    void stateTable();
    void addedEventHasAllFourKeys();
    void recordHasNoTimestamp();
    void addStampsTheGivenTime();
    void secondStartBeginsAFreshList();
    void outsideClockIsUsedAsItRuns();
    void clockStaysSetAfterEnd();
    void pauseDropsEventsButNotTime();
    void eventsOfType();
    void timecodeWrapsAfterOneDay();
    void wallClockSetBackLeavesTimecodes();

private:
    // Lists the type entry of each recorded event in order, so a test can compare a whole run at
    // once.
    static QStringList types(const EventRecorder &recorder);
};

namespace {
// Formatted with TimestampFormat, this moment gives the stamp "20240305140709" that
// addedEventHasAllFourKeys expects for the Start marker.
const QDateTime StartTime(QDate(2024, 3, 5), QTime(14, 7, 9));
}

// QtTest calls init before every test function and every data row, so no row inherits time moved
// by another.
void TestEventRecorder::init()
{
    CTimeSource::SetCurrentDateTime(StartTime);
}

void TestEventRecorder::cleanup()
{
    CTimeSource::UseSystemClock();
}

QStringList TestEventRecorder::types(const EventRecorder &recorder)
{
    QStringList result;
    for (const QVariantMap &event : recorder.Events())
        result << event.value(TypeKey).toString();
    return result;
}

// The texts of a run's events, as the plot and every reader of the list expect them.
void TestEventRecorder::vocabulary_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");

    // Pins each public constant to its literal text, so renaming a constant's string breaks this
    // test rather than the readers of saved runs.
    const QList<QPair<QLatin1String, const char *>> words = {
        {TypeKey, "type"},
        {ValueKey, "value"},
        {TimecodeKey, "timecode"},
        {TimestampKey, "timestamp"},
        {TimestampFormat, "yyyyMMddhhmmss"},
        {RecorderStart, "EventRecorder::Start"},
        {RecorderPause, "EventRecorder::Pause"},
        {RecorderContinue, "EventRecorder::Continue"},
        {RecorderEnd, "EventRecorder::End"},
        {Exercise, "exercise"},
        {ExerciseStart, "start"},
        {ExercisePause, "pause"},
        {ExerciseStop, "stop"},
        {Pace, "pace"},
        {ReadSpeed, "readspeed"},
        {Corrections, "crrc"},
        {AverageSpeed, "avspeed"},
        {Speed, "speed"},
        {Diff, "diff"},
        {Progress, "progress"},
    };
    // The expected text doubles as the row name, so a failure names the word at once.
    for (const auto &word : words)
        QTest::newRow(word.second) << QString(word.first) << QString::fromLatin1(word.second);
}

void TestEventRecorder::vocabulary()
{
    QFETCH(QString, word);
    QFETCH(QString, text);
    QCOMPARE(word, text);
}

// "Add" and "Record" offer an event of the type "a" or "r"; the markers are written without
// their "EventRecorder::" prefix.
void TestEventRecorder::stateTable_data()
{
    QTest::addColumn<QString>("operations");
    QTest::addColumn<QString>("events");
    QTest::addColumn<bool>("started");

    // Read together, the rows require the following. Start always clears the list and writes one
    // Start marker. Pause, Continue and End are ignored while idle. Adding while paused or idle is
    // dropped. Continue while recording still writes a marker.
    QTest::newRow("nothing before Start") << "Add Record" << "" << false;
    QTest::newRow("Idle: Start") << "Start Add Record" << "Start a r" << true;
    QTest::newRow("Recording: Start") << "Start Add Start" << "Start" << true;
    QTest::newRow("Paused: Start") << "Start Pause Start Add" << "Start a" << true;
    QTest::newRow("Recording: Pause") << "Start Pause Add Record" << "Start Pause" << true;
    QTest::newRow("Paused: Pause") << "Start Pause Pause" << "Start Pause" << true;
    QTest::newRow("Idle: Pause, Start clears it") << "Pause Add Start Add" << "Start a" << true;
    QTest::newRow("Paused: Continue") << "Start Pause Add Continue Add"
                                      << "Start Pause Continue a" << true;
    QTest::newRow("Recording: Continue") << "Start Continue Add" << "Start Continue a" << true;
    QTest::newRow("Idle: Continue") << "Continue Add" << "" << false;
    QTest::newRow("Idle after End: Continue") << "Start End Continue Add" << "Start End" << false;
    QTest::newRow("Recording: End") << "Start End Add Record" << "Start End" << false;
    // End while paused writes no End marker, yet still leaves the recorder stopped.
    QTest::newRow("Paused: End") << "Start Pause End Add" << "Start Pause" << false;
    QTest::newRow("Idle: End") << "Start End End" << "Start End" << false;
    QTest::newRow("Idle: StartOrContinue") << "StartOrContinue Add" << "Start a" << true;
    QTest::newRow("Recording: StartOrContinue") << "Start Add StartOrContinue" << "Start a" << true;
    QTest::newRow("Paused: StartOrContinue") << "Start Pause StartOrContinue Add"
                                             << "Start Pause Continue a" << true;
    // Once a paused run has ended, StartOrContinue must start a fresh list rather than continue,
    // so the old Start and Pause disappear.
    QTest::newRow("ended while paused: StartOrContinue starts afresh")
        << "Start Pause End StartOrContinue Add" << "Start a" << true;
}

void TestEventRecorder::stateTable()
{
    QFETCH(QString, operations);
    QFETCH(QString, events);
    QFETCH(bool, started);

    EventRecorder recorder;
    // Each word maps to exactly one recorder call; any other word fails the row instead of being
    // skipped.
    for (const QString &operation : operations.split(' ')) {
        if (operation == "Start")
            recorder.Start();
        else if (operation == "Pause")
            recorder.Pause();
        else if (operation == "Continue")
            recorder.Continue();
        else if (operation == "End")
            recorder.End();
        else if (operation == "StartOrContinue")
            recorder.StartOrContinue();
        else if (operation == "Add")
            recorder.Add("a", "1");
        else if (operation == "Record")
            recorder.Record("r", "2");
        else
            QFAIL(qPrintable("unknown operation " + operation));
    }

    QStringList expected;
    // SkipEmptyParts turns an empty expectation into an empty list rather than one empty string.
    for (const QString &event : events.split(' ', Qt::SkipEmptyParts))
        expected << (event.size() == 1 ? event : "EventRecorder::" + event);
    QCOMPARE(types(recorder), expected);
    QCOMPARE(recorder.IsStarted(), started);
}

void TestEventRecorder::addedEventHasAllFourKeys()
{
    EventRecorder recorder;
    recorder.Start();
    // Advance moves the elapsed clock and the wall clock together: 1234 ms after 14:07:09 the
    // stamp reads 14:07:10, because the stamp keeps whole seconds only.
    CTimeSource::Advance(1234);
    recorder.Add(Speed, QString::number(-42));

    QCOMPARE(recorder.Events().size(), 2);
    const QVariantMap marker = recorder.Events().at(0);
    // QVariantMap is ordered by key, so the keys come back alphabetically whatever order they were
    // inserted in.
    QCOMPARE(marker.keys(), QStringList({"timecode", "timestamp", "type", "value"}));
    // The Start marker has an empty string as its value and always sits at timecode 0.
    QCOMPARE(marker.value(ValueKey), QVariant(QString()));
    QCOMPARE(marker.value(TimecodeKey), QVariant(0));
    QCOMPARE(marker.value(TimestampKey), QVariant("20240305140709"));

    const QVariantMap event = recorder.Events().at(1);
    QCOMPARE(event.keys(), QStringList({"timecode", "timestamp", "type", "value"}));
    QCOMPARE(event.value(TypeKey), QVariant(Speed));
    QCOMPARE(event.value(ValueKey), QVariant("-42"));
    // The timecode must be stored as an int, not as a wider type.
    QCOMPARE(event.value(TimecodeKey).userType(), int(QMetaType::Int));
    QCOMPARE(event.value(TimecodeKey).toInt(), 1234);
    QCOMPARE(event.value(TimestampKey), QVariant("20240305140710"));
}

void TestEventRecorder::recordHasNoTimestamp()
{
    EventRecorder recorder;
    recorder.Start();
    recorder.Record(Diff, "3");
    // Record writes only three keys, with no timestamp, unlike Add.
    QCOMPARE(recorder.Events().last().keys(), QStringList({"timecode", "type", "value"}));
}

void TestEventRecorder::addStampsTheGivenTime()
{
    EventRecorder recorder;
    recorder.Start();
    const QDateTime evening(QDate(2023, 12, 31), QTime(23, 5, 59, 999));
    // With an explicit time, the stamp uses it and drops the milliseconds: 23:05:59.999 becomes
    // 230559, not 230600.
    recorder.Add(Corrections, "1", &evening);
    QCOMPARE(recorder.Events().last().value(TimestampKey), QVariant("20231231230559"));
}

void TestEventRecorder::secondStartBeginsAFreshList()
{
    EventRecorder recorder;
    recorder.Start();
    CTimeSource::Advance(3000);
    recorder.Add(Exercise, ExerciseStart);
    // A second Start 3000 ms in discards the exercise event and restarts timecodes from 0.
    recorder.Start();

    QCOMPARE(types(recorder), QStringList{RecorderStart});
    QCOMPARE(recorder.Events().first().value(TimecodeKey), QVariant(0));
}

void TestEventRecorder::outsideClockIsUsedAsItRuns()
{
    CElapsedClock clock;
    // The outside clock has already run 5000 ms when Start takes it, so its Start marker reads
    // 5000 rather than 0.
    clock.start();
    CTimeSource::Advance(5000);

    EventRecorder recorder;
    recorder.Start(&clock);
    QCOMPARE(recorder.Clock(), &clock);
    QCOMPARE(recorder.Events().first().value(TimecodeKey), QVariant(5000));

    // Start without a clock replaces the outside one with a clock of the recorder's own, counting
    // from 0.
    recorder.Start();
    QVERIFY(recorder.Clock() != &clock);
    QCOMPARE(recorder.Events().first().value(TimecodeKey), QVariant(0));
}

void TestEventRecorder::clockStaysSetAfterEnd()
{
    EventRecorder recorder;
    // No clock exists before the first Start. After End the clock is kept and keeps running: 700 +
    // 300 = 1000 ms.
    QCOMPARE(recorder.Clock(), nullptr);
    recorder.Start();
    CTimeSource::Advance(700);
    recorder.End();
    QVERIFY(recorder.Clock());
    CTimeSource::Advance(300);
    QCOMPARE(recorder.Clock()->elapsed(), 1000);
}

void TestEventRecorder::pauseDropsEventsButNotTime()
{
    EventRecorder recorder;
    recorder.Start();
    CTimeSource::Advance(1000);
    // Paused at 1000 ms; the Speed event added during the pause is dropped, but Continue is
    // stamped at 5000, so paused time still counts.
    recorder.Pause();
    CTimeSource::Advance(4000);
    recorder.Add(Speed, "100");
    recorder.Continue();

    QCOMPARE(types(recorder),
             QStringList({RecorderStart, RecorderPause, RecorderContinue}));
    QCOMPARE(recorder.Events().at(1).value(TimecodeKey), QVariant(1000));
    QCOMPARE(recorder.Events().at(2).value(TimecodeKey), QVariant(5000));
}

void TestEventRecorder::eventsOfType()
{
    EventRecorder recorder;
    // StartOrContinue from idle starts a run; each round adds three events, and only the four
    // exercise values should come back from the filter.
    recorder.StartOrContinue();
    const QStringList values{ExerciseStart, ExercisePause, ExerciseStart, ExerciseStop};
    for (const QString &value : values) {
        recorder.Add(Exercise, value);
        recorder.Add(Pace, "1000");
        recorder.Add(Speed, "250");
    }
    recorder.End();

    const QList<QVariantMap> exercise = recorder.EventsOfType(Exercise);
    QStringList found;
    for (const QVariantMap &event : exercise)
        found << event.value(ValueKey).toString();
    QCOMPARE(found, values);
    // The filter matches types exactly: "Exercise" finds nothing, and neither does a type that was
    // never added.
    QCOMPARE(recorder.EventsOfType("Exercise").size(), 0);
    QCOMPARE(recorder.EventsOfType(ReadSpeed).size(), 0);
}

void TestEventRecorder::timecodeWrapsAfterOneDay()
{
    const int day = 24 * 60 * 60 * 1000;
    // Starts one minute before midnight, so the run crosses into the next day.
    CTimeSource::SetCurrentDateTime(QDateTime(QDate(2024, 3, 5), QTime(23, 59)));
    EventRecorder recorder;
    recorder.Start();
    CTimeSource::Advance(2 * 60 * 1000);
    recorder.Add(Progress, "1"); // past midnight
    // Brings the elapsed time to one day minus 1 ms, the largest timecode there is.
    CTimeSource::Advance(day - 2 * 60 * 1000 - 1);
    recorder.Add(Progress, "2");
    // Elapsed time is now one day plus 250 ms, so the timecode wraps to 250. The stamp is
    // 2024-03-06 23:59:00.250, which shows as 20240306235900.
    CTimeSource::Advance(1 + 250);
    recorder.Add(Progress, "3");

    const QList<QVariantMap> events = recorder.EventsOfType(Progress);
    QCOMPARE(events.at(0).value(TimecodeKey), QVariant(2 * 60 * 1000));
    QCOMPARE(events.at(1).value(TimecodeKey), QVariant(day - 1));
    QCOMPARE(events.at(2).value(TimecodeKey), QVariant(250));
    QCOMPARE(events.at(2).value(TimestampKey), QVariant("20240306235900"));
}

// Summer time ends, or the clock is set back by hand: the timecodes go on, the stamps follow the
// wall clock.
void TestEventRecorder::wallClockSetBackLeavesTimecodes()
{
    // Start is at 02:50. Five minutes later it is 02:55, the shift sets the wall clock back to
    // 01:55, and 15 more minutes give 02:10 on the stamp, while the timecode reads the full 20
    // minutes.
    CTimeSource::SetCurrentDateTime(QDateTime(QDate(2024, 10, 27), QTime(2, 50)));
    EventRecorder recorder;
    recorder.Start();
    CTimeSource::Advance(5 * 60 * 1000);
    CTimeSource::ShiftWallClock(-60 * 60 * 1000);
    CTimeSource::Advance(15 * 60 * 1000);
    recorder.Add(Speed, "300");

    const QVariantMap event = recorder.Events().last();
    QCOMPARE(event.value(TimecodeKey), QVariant(20 * 60 * 1000));
    QCOMPARE(event.value(TimestampKey), QVariant("20241027021000"));
    QCOMPARE(recorder.Clock()->elapsed(), 20 * 60 * 1000);
}

// No widget is used, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestEventRecorder)
#include "tst_eventrecorder.moc"
