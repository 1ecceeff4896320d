/*
 * Unit tests for CTypingSpeed, which turns a growing character count into characters per minute,
 * worked out as count * 60000 / elapsed ms. Each test drives a test-controlled clock through
 * CTimeSource and feeds counts with Update, or text edits with AddChange. It then compares the
 * returned sample speed and AverageSpeed. init pins the clock before every test and cleanup hands
 * it back to the system, so the steps inside one test build on each other in order.
 */
#include "inputchange.h"
#include "timesource.h"
#include "typingspeed.h"

#include <QtTest>

class TestTypingSpeed : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void update_data();
    void update();
    void averageSpeed();
    void averageFreezesWhenIdle();
    void longTextDoesNotOverflow();
    void resetTakesTheCountAsBaseline_data();
    void resetTakesTheCountAsBaseline();
    void wallClockSetBackLeavesSpeed();
    void addChangeCountsOnlyAppendedText();
};

void TestTypingSpeed::init()
{
    // A fixed starting instant means every test begins from the same clock, so only the Advance
    // steps after it matter.
    CTimeSource::SetCurrentDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
}

void TestTypingSpeed::cleanup()
{
    // Restores the real clock so a pinned time does not leak out of this test class.
    CTimeSource::UseSystemClock();
}

// steps: "ms:count" pairs, each advancing the time by ms and then calling Update(count).
void TestTypingSpeed::update_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("speeds");

    QTest::newRow("sample not complete") << "0:50" << QList<int>{0};
    // 100 characters over 2500 ms give 100 * 60000 / 2500 = 2400.
    QTest::newRow("first sample") << "0:50 2500:100" << QList<int>{0, 2400};
    // A sample closes only once 2000 ms have passed. At 1999 ms it returns 0, and one more ms
    // gives 100 * 60000 / 2000 = 3000.
    QTest::newRow("1999 ms keeps, 2000 ms measures") << "1999:100 1:100" << QList<int>{0, 3000};
    // The close at 2500 ms gives 2400. 1000 ms later the sample is still open. 2500 ms after the
    // close, 50 new characters give 50 * 60000 / 2500 = 1200.
    QTest::newRow("sample measured from the last close")
        << "2500:100 1000:130 1500:150" << QList<int>{2400, 2400, 1200};
    QTest::newRow("unchanged count gives 0 and restarts the sample")
        << "2500:100 2500:100 2000:200" << QList<int>{2400, 0, 3000};
    // The drop to 80 becomes the new baseline, so 40 characters over the next 2000 ms give 1200.
    QTest::newRow("deletion keeps the speed and moves the baseline")
        << "2500:100 5000:80 2000:120" << QList<int>{2400, 2400, 1200};
    QTest::newRow("deletion restarts the sample") << "2500:100 1500:80 1999:120 1:120"
                                                  << QList<int>{2400, 2400, 2400, 1200};
}

void TestTypingSpeed::update()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, speeds);

    CTypingSpeed meter;
    CTimeSource::Advance(60000); // Reset must restart the sample clock
    meter.Reset();
    QList<int> got;
    for (const QString &step : steps.split(' ')) {
        const QStringList parts = step.split(':');
        CTimeSource::Advance(parts.at(0).toInt());
        got << meter.Update(parts.at(1).toInt());
    }
    QCOMPARE(got, speeds);
}

void TestTypingSpeed::averageSpeed()
{
    CTypingSpeed meter;
    QCOMPARE(meter.AverageSpeed(), 0);

    CTimeSource::Advance(2500);
    meter.Update(100);
    QCOMPARE(meter.AverageSpeed(), 2400);

    // Until a sample closes the average uses the count of the last closed one.
    CTimeSource::Advance(1000);
    meter.Update(300);
    // 100 * 60000 / 3500 is 1714, since the open sample's 300 is not used yet.
    QCOMPARE(meter.AverageSpeed(), 100 * 60000 / 3500);

    meter.Reset();
    QCOMPARE(meter.AverageSpeed(), 0);
}

void TestTypingSpeed::averageFreezesWhenIdle()
{
    CTypingSpeed meter;
    CTimeSource::Advance(5000);
    meter.Update(150);
    QCOMPARE(meter.AverageSpeed(), 1800);

    CTimeSource::Advance(9999);
    meter.Update(150); // no growth: the idle clock runs on
    // Time without growth still enters the average once Update reads it.
    QCOMPARE(meter.AverageSpeed(), 150 * 60000 / 14999);

    CTimeSource::Advance(5001);
    // With no Update the elapsed time is not read again, so the value holds.
    QCOMPARE(meter.AverageSpeed(), 150 * 60000 / 14999);

    meter.Update(160); // growth ends the idle time
    // 160 * 60000 / 20000 = 480.
    QCOMPARE(meter.AverageSpeed(), 160 * 60000 / 20000);
}

void TestTypingSpeed::longTextDoesNotOverflow()
{
    CTypingSpeed meter;
    CTimeSource::Advance(2000);
    // 35792 * 60000 is larger than a 32-bit int can hold, so the product must be formed in a wider
    // type.
    QCOMPARE(meter.Update(35792), 35792 * 30);
    QCOMPARE(meter.AverageSpeed(), 35792 * 30);

    meter.Reset();
    CTimeSource::Advance(120000);
    // 100000 characters over 120000 ms give 50000.
    QCOMPARE(meter.Update(100000), 50000);
    QCOMPARE(meter.AverageSpeed(), 50000);
}

// A run resumed over a text typed before: only what is typed after the Reset counts.
void TestTypingSpeed::resetTakesTheCountAsBaseline_data()
{
    QTest::addColumn<int>("baseline");
    QTest::addColumn<int>("count"); // 2500 ms after the Reset
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("average");

    QTest::newRow("empty box") << 0 << 100 << 2400 << 2400;
    // Only 410 - 310 = 100 characters count, so the speed matches the empty box row.
    QTest::newRow("310 typed before") << 310 << 410 << 2400 << 2400;
    QTest::newRow("nothing typed since") << 310 << 310 << 0 << 0;
    // A count below the baseline yields 0 instead of a negative speed.
    QTest::newRow("deleted below it") << 310 << 300 << 0 << 0;
}

void TestTypingSpeed::resetTakesTheCountAsBaseline()
{
    QFETCH(int, baseline);
    QFETCH(int, count);
    QFETCH(int, speed);
    QFETCH(int, average);

    CTypingSpeed meter;
    CTimeSource::Advance(5000);
    meter.Update(baseline); // typed before
    meter.Reset(baseline);
    QCOMPARE(meter.AverageSpeed(), 0);
    CTimeSource::Advance(2500);
    QCOMPARE(meter.Update(count), speed);
    QCOMPARE(meter.AverageSpeed(), average);
}

// The meter's clocks are the monotonic ones: setting the wall clock back an hour changes nothing.
void TestTypingSpeed::wallClockSetBackLeavesSpeed()
{
    CTypingSpeed meter;
    CTimeSource::Advance(1000);
    // Only the wall clock moves, so the 2500 ms of monotonic time still yield 2400.
    CTimeSource::ShiftWallClock(-60 * 60 * 1000);
    CTimeSource::Advance(1500);
    QCOMPARE(meter.Update(100), 2400);
    CTimeSource::Advance(1000);
    meter.Update(150);
    QCOMPARE(meter.AverageSpeed(), 100 * 60000 / 3500);
}

void TestTypingSpeed::addChangeCountsOnlyAppendedText()
{
    CTypingSpeed meter;
    CInputChange change;
    change.FromText("hello", 0);
    // Taking in the starting text gives 0 because no time has passed yet.
    QCOMPARE(meter.AddChange(change), 0);

    CTimeSource::Advance(2000);
    change.Compute("hello", "heXllo", 0); // inside the text: not counted, but still measured
    QVERIFY(!change.IsAtEnd());
    // The 5 characters of "hello" are all that counted, and 2000 ms close the sample: 5 * 60000 /
    // 2000 = 150.
    QCOMPARE(meter.AddChange(change), 5 * 30);

    CTimeSource::Advance(2000);
    change.Compute("heXllo", "heXllo world", 0);
    // The six appended characters " world" over 2000 ms give 6 * 60000 / 2000 = 180.
    QCOMPARE(meter.AddChange(change), 6 * 30);
}

QTEST_GUILESS_MAIN(TestTypingSpeed)
#include "tst_typingspeed.moc"
