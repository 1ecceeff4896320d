/*
 * Tests CLimiterPlot, a Qwt plot of a run's events. Record replays a table of TimedEvents on
 * frozen CTimeSource time into an EventRecorder, and SetEvents hands that recorder to the plot;
 * helpers then look curves up by title, read their samples, list the legend labels in display
 * order and read axis intervals. The tests check the fresh plot's setup and the style of each
 * curve. They check how events become points and how far the time axis reaches. They also check
 * that a run too short to draw resets the plot, and that a curve hidden from the legend stays
 * hidden across SetEvents. SetEvents must undo zoom and pan, and the axes must fit their labels
 * after changes made while the plot's page was hidden.
 */
#include "elapsedclock.h"
#include "eventrecorder.h"
#include "limiterplot.h"
#include "runevents.h"
#include "timesource.h"

#include <QLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <qwt_scale_widget.h>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_div.h>

using namespace RunEvents;

struct TimedEvent
{
    // Offsets are applied to RunStart with SetTime before each Add.
    int At; // ms after the recorder's Start
    QString Type;
    QString Value;
};
using Run = QVector<TimedEvent>;
using Points = QVector<QPointF>;
using CurvePoints = QMap<QString, Points>;
// QTest data columns hold only types known to the meta-type system, so these aliases must be
// declared before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(Run)
Q_DECLARE_METATYPE(CurvePoints)

namespace {

// All times in these tests are offsets from this moment; a negative offset sets the time before
// it, as a clock lead needs.
const QDateTime RunStart(QDate(2024, 1, 15), QTime(10, 0));
constexpr int MsecsPerDay = 24 * 60 * 60 * 1000;

// The legend must list the curves in this order, and the tests find each curve by these exact
// titles.
const QStringList CurveTitles = {"Start-Stop", "Progress [%]", "Diff", "Corrections",
                                 "Average speed", "Speed", "Target speed", "Pace [ms]"};

void SetTime(int msAfterStart)
{
    CTimeSource::SetCurrentDateTime(RunStart.addMSecs(msAfterStart));
}

// Records a run on frozen time: the Start marker at 0 (on `clock` when given, which then has run
// for clockLead ms already), the events at their times and the End marker at endAt.
void Record(EventRecorder &recorder, const Run &events, int endAt, CElapsedClock *clock = nullptr,
            int clockLead = 0)
{
    // The clock is started clockLead ms before Start, so its reading at Start equals clockLead.
    // With a null clock, null is passed straight on to Start.
    if (clock) {
        SetTime(-clockLead);
        clock->start();
    }
    SetTime(0);
    recorder.Start(clock);
    for (const TimedEvent &event : events) {
        SetTime(event.At);
        recorder.Add(event.Type, event.Value);
    }
    // Time is set to endAt before End, so the End marker carries the run's last timecode.
    SetTime(endAt);
    recorder.End();
}

QwtPlotCurve *Curve(const QwtPlot &plot, const QString &title)
{
    // Returns the first curve whose title matches, or null, so a mistyped title shows up as a null
    // curve.
    for (QwtPlotItem *item : plot.itemList(QwtPlotItem::Rtti_PlotCurve)) {
        if (item->title().text() == title)
            return static_cast<QwtPlotCurve *>(item);
    }
    return nullptr;
}

Points Samples(const QwtPlotCurve *curve)
{
    Points points;
    // dataSize is a size_t while sample takes an int, hence the cast on every index.
    for (size_t i = 0; i < curve->dataSize(); ++i)
        points.append(curve->sample(int(i)));
    return points;
}

// The legend's entries in the order shown.
QList<QwtLegendLabel *> LegendLabels(QwtPlot &plot)
{
    QList<QwtLegendLabel *> labels;
    // The plot's legend is taken to be a QwtLegend whose contents layout holds one label per
    // curve, in the order shown.
    auto *legend = qobject_cast<QwtLegend *>(plot.legend());
    QLayout *layout = legend->contentsWidget()->layout();
    for (int i = 0; i < layout->count(); ++i)
        labels.append(qobject_cast<QwtLegendLabel *>(layout->itemAt(i)->widget()));
    return labels;
}

QwtLegendLabel *LegendLabel(QwtPlot &plot, const QString &title)
{
    for (QwtLegendLabel *label : LegendLabels(plot)) {
        if (label->text().text() == title)
            return label;
    }
    return nullptr;
}

QwtInterval Axis(const QwtPlot &plot, int axisId)
{
    // Reads the range of the current scale division, which is what zoom, pan and autoscale change.
    return plot.axisScaleDiv(axisId).interval();
}

// The plot on the second page of a shown stack, as the results page holds it.
struct PlotOnPage
{
    // Page is declared before Plot, so it already exists when the plot is created as its child;
    // the stack takes Page over, and Page owns Plot.
    QStackedWidget Stack;
    QWidget *Page = new QWidget;
    CLimiterPlot *Plot = new CLimiterPlot(Page);

    PlotOnPage()
    {
        (new QVBoxLayout(Page))->addWidget(Plot);
        // An empty first page lets ShowPlot hide the plot while keeping it inside a shown window.
        Stack.addWidget(new QWidget);
        Stack.addWidget(Page);
        // A fixed size keeps the axis widths of separate layouts comparable.
        Stack.resize(900, 500);
        Stack.show();
    }
    void ShowPlot(bool shown)
    {
        Stack.setCurrentWidget(shown ? Page : Stack.widget(0));
        // Delivers the layout requests posted while the plot was hidden, so that widths read
        // afterwards are current.
        QCoreApplication::processEvents(); // the layout requests of a shown plot
    }
    // The widths of the y axes (title and labels), as laid out.
    QPair<int, int> AxisWidths() const
    {
        return {Plot->axisWidget(QwtPlot::yLeft)->width(),
                Plot->axisWidget(QwtPlot::yRight)->width()};
    }
};

} // namespace

class TestLimiterPlot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void newPlot();
    void curveTable_data();
    void curveTable();
    void pointsFromEvents_data();
    void pointsFromEvents();
    void shortRunEmptiesPlot_data();
    void shortRunEmptiesPlot();
    void legendHidesCurveAcrossSetEvents();
    void nextSetEventsUndoesZoomAndPan_data();
    void nextSetEventsUndoesZoomAndPan();
    void axesLaidOutOnHiddenPage_data();
    void axesLaidOutOnHiddenPage();
};

void TestLimiterPlot::initTestCase()
{
    // A fixed font keeps label and axis widths independent of the machine's default font.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

void TestLimiterPlot::cleanup()
{
    CTimeSource::UseSystemClock();
}

void TestLimiterPlot::newPlot()
{
    CLimiterPlot plot;
    plot.replot();

    QStringList titles;
    for (QwtLegendLabel *label : LegendLabels(plot)) {
        QVERIFY(label);
        titles.append(label->text().text());
        // A checked label means a visible curve; every curve starts out shown.
        QVERIFY2(label->isChecked(), qPrintable(label->text().text()));
    }
    QCOMPARE(titles, CurveTitles);

    for (const QString &title : CurveTitles) {
        QwtPlotCurve *curve = Curve(plot, title);
        QVERIFY(curve->isVisible());
        QCOMPARE(curve->dataSize(), size_t(0));
    }
    QCOMPARE(plot.axisTitle(QwtPlot::xBottom).text(), QString("Time [sec]"));
    QCOMPARE(plot.axisTitle(QwtPlot::yLeft).text(), QString("Errors [n]"));
    QCOMPARE(plot.axisTitle(QwtPlot::yRight).text(), QString("Speed [cpm]"));
    QVERIFY(plot.axisEnabled(QwtPlot::yRight));
    // With no data, the left axis spans 0 to 100 and the right axis 0 to 1000; shortRunEmptiesPlot
    // expects these same ranges again.
    QCOMPARE(Axis(plot, QwtPlot::yLeft), QwtInterval(0, 100));
    QCOMPARE(Axis(plot, QwtPlot::yRight), QwtInterval(0, 1000));

    QCOMPARE(plot.canvasBackground(), QBrush(Qt::white));
    QCOMPARE(qobject_cast<QwtPlotCanvas *>(plot.canvas())->borderRadius(), 10.0);
    QVERIFY(plot.plotLayout()->alignCanvasToScale(QwtPlot::xBottom));
    QCOMPARE(plot.plotLayout()->legendPosition(), QwtPlot::RightLegend);
    const QwtPlotItemList grids = plot.itemList(QwtPlotItem::Rtti_PlotGrid);
    QCOMPARE(grids.size(), 1);
    QCOMPARE(static_cast<QwtPlotGrid *>(grids.first())->majorPen().style(), Qt::DashLine);

    // Zoom and pan work on the time axis only.
    auto *magnifier = plot.canvas()->findChild<QwtPlotMagnifier *>();
    auto *panner = plot.canvas()->findChild<QwtPlotPanner *>();
    QVERIFY(magnifier && panner);
    // The y axes stay fixed while the user zooms or pans; only the time axis moves.
    for (int axis : {QwtPlot::yLeft, QwtPlot::yRight, QwtPlot::xBottom}) {
        QCOMPARE(magnifier->isAxisEnabled(axis), axis == QwtPlot::xBottom);
        QCOMPARE(panner->isAxisEnabled(axis), axis == QwtPlot::xBottom);
    }
    QCOMPARE(magnifier->wheelFactor(), 1.1);
    // getMouseButton fills both values through its reference parameters.
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    magnifier->getMouseButton(button, modifiers);
    QCOMPARE(button, Qt::RightButton);
    QCOMPARE(modifiers, Qt::KeyboardModifiers(Qt::ControlModifier));
    panner->getMouseButton(button, modifiers);
    QCOMPARE(button, Qt::LeftButton);
    QCOMPARE(modifiers, Qt::KeyboardModifiers(Qt::NoModifier));
}

void TestLimiterPlot::curveTable_data()
{
    QTest::addColumn<QColor>("pen"); // drawn at alpha 180
    QTest::addColumn<bool>("filled"); // in the pen colour at alpha 80
    QTest::addColumn<bool>("steps"); // inverted; otherwise lines
    QTest::addColumn<double>("z");
    QTest::addColumn<int>("yAxis");

    const int left = QwtPlot::yLeft;
    const int right = QwtPlot::yRight;
    QTest::newRow("Start-Stop") << QColor(Qt::green) << true << true << 20.0 << left;
    QTest::newRow("Progress [%]") << QColor(Qt::cyan) << false << false << 18.0 << left;
    QTest::newRow("Diff") << QColor(Qt::red) << false << false << 18.0 << left;
    QTest::newRow("Corrections") << QColor("orange") << false << false << 18.0 << left;
    QTest::newRow("Average speed") << QColor(Qt::darkGreen) << false << false << 18.0 << right;
    QTest::newRow("Speed") << QColor(Qt::green) << false << false << 18.0 << right;
    QTest::newRow("Target speed") << QColor(Qt::blue) << false << true << 19.0 << right;
    QTest::newRow("Pace [ms]") << QColor(Qt::black) << false << true << 18.0 << right;
}

void TestLimiterPlot::curveTable()
{
    QFETCH(QColor, pen);
    QFETCH(bool, filled);
    QFETCH(bool, steps);
    QFETCH(double, z);
    QFETCH(int, yAxis);

    CLimiterPlot plot;
    // The row name is the curve title, so each row checks one curve.
    const QwtPlotCurve *curve = Curve(plot, QTest::currentDataTag());
    QVERIFY(curve);

    QColor penColor = pen;
    penColor.setAlpha(180);
    // Every curve shares a 3-pixel solid pen with square caps and bevel joins; only the colour
    // differs.
    QCOMPARE(curve->pen(), QPen(QBrush(penColor), 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QColor fillColor = pen;
    fillColor.setAlpha(80);
    QCOMPARE(curve->brush(), filled ? QBrush(fillColor) : QBrush());
    QCOMPARE(curve->style(), steps ? QwtPlotCurve::Steps : QwtPlotCurve::Lines);
    // Step curves are drawn inverted, so each value holds until the next point rather than leading
    // up to it.
    QCOMPARE(curve->testCurveAttribute(QwtPlotCurve::Inverted), steps);
    QVERIFY(curve->testRenderHint(QwtPlotItem::RenderAntialiased));
    QCOMPARE(curve->z(), z);
    QCOMPARE(curve->yAxis(), yAxis);
    QCOMPARE(curve->xAxis(), int(QwtPlot::xBottom));
}

void TestLimiterPlot::pointsFromEvents_data()
{
    QTest::addColumn<Run>("events");
    QTest::addColumn<int>("endAt");
    QTest::addColumn<int>("clockLead"); // -1: the recorder's own clock
    QTest::addColumn<double>("duration");
    QTest::addColumn<CurvePoints>("expected"); // curves not named stay empty

    // Each curve starts at x = 0 with its first value, gets a point at every event and ends at the
    // End time repeating its last value. Exercise values become levels: start gives 100, pause 25
    // and stop 0. The value "Start" differs in case from ExerciseStart ("start") and does not give
    // 100.
    QTest::newRow("exercise levels")
            << Run{{1000, Exercise, ExerciseStart}, {3000, Exercise, ExercisePause},
                   {4000, Exercise, "Start"}, {6000, Exercise, ExerciseStop}}
            << 8000 << -1 << 8.0
            << CurvePoints{{"Start-Stop", {{0, 100}, {1, 100}, {3, 25}, {4, 25}, {6, 0}, {8, 0}}}};

    // ReadSpeed feeds the Target speed curve; each other type feeds the curve its title names.
    QTest::newRow("each type to its curve")
            << Run{{500, Exercise, ExerciseStart}, {1000, Progress, "10"}, {2000, Diff, "2"},
                   {3000, Corrections, "1"}, {4000, AverageSpeed, "150"}, {5000, Speed, "200"},
                   {6000, ReadSpeed, "600"}, {7000, Pace, "1000"}}
            << 8000 << -1 << 8.0
            << CurvePoints{{"Start-Stop", {{0, 100}, {0.5, 100}, {8, 100}}},
                           {"Progress [%]", {{0, 10}, {1, 10}, {8, 10}}},
                           {"Diff", {{0, 2}, {2, 2}, {8, 2}}},
                           {"Corrections", {{0, 1}, {3, 1}, {8, 1}}},
                           {"Average speed", {{0, 150}, {4, 150}, {8, 150}}},
                           {"Speed", {{0, 200}, {5, 200}, {8, 200}}},
                           {"Target speed", {{0, 600}, {6, 600}, {8, 600}}},
                           {"Pace [ms]", {{0, 1000}, {7, 1000}, {8, 1000}}}};

    QTest::newRow("one correction in a 10 s run")
            << Run{{5000, Corrections, "3"}} << 10000 << -1 << 10.0
            << CurvePoints{{"Corrections", {{0, 3}, {5, 3}, {10, 3}}}};

    // "abc", an empty value and "3.5" all plot as 0; only "42" is an integer.
    QTest::newRow("values that are no integer plot 0")
            << Run{{1000, Speed, "abc"}, {2000, Speed, ""}, {3000, Speed, "3.5"},
                   {4000, Speed, "42"}}
            << 5000 << -1 << 5.0
            << CurvePoints{{"Speed", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 42}, {5, 42}}}};

    // "Exercise" and "Speed" do not match the lower-case types, so they add nothing, and the
    // Start-Stop curve stays empty.
    QTest::newRow("types differing in case are skipped")
            << Run{{500, "Exercise", "start"}, {1000, "Speed", "300"}, {2000, Speed, "200"}}
            << 3000 << -1 << 3.0 << CurvePoints{{"Speed", {{0, 200}, {2, 200}, {3, 200}}}};

    // This 100 ms run is the shortest that still draws; the 99 ms row of shortRunEmptiesPlot must
    // stay empty.
    QTest::newRow("exactly a tenth of a second")
            << Run{{50, Corrections, "1"}} << 100 << -1 << 0.1
            << CurvePoints{{"Corrections", {{0, 1}, {0.05, 1}, {0.1, 1}}}};

    // 5100 − 5000 ms must give 0.1 s, as 5.1 − 5.0 s would not.
    QTest::newRow("a tenth of a second on a running clock")
            << Run{{50, Corrections, "1"}} << 100 << 5000 << 0.1
            << CurvePoints{{"Corrections", {{0, 1}, {5.05, 1}, {0.1, 1}}}};

    // A clock that ran before Start: x is the time code itself, the duration last minus first.
    QTest::newRow("time codes are not shifted")
            << Run{{2000, Corrections, "4"}} << 5000 << 5000 << 5.0
            << CurvePoints{{"Corrections", {{0, 4}, {7, 4}, {5, 4}}}};
}

void TestLimiterPlot::pointsFromEvents()
{
    QFETCH(Run, events);
    QFETCH(int, endAt);
    QFETCH(int, clockLead);
    QFETCH(double, duration);
    QFETCH(CurvePoints, expected);

    CElapsedClock clock;
    EventRecorder recorder;
    // A negative lead means no outside clock; otherwise the clock is started that many ms before
    // Start.
    Record(recorder, events, endAt, clockLead < 0 ? nullptr : &clock, clockLead);

    CLimiterPlot plot;
    plot.SetEvents(recorder);

    for (const QString &title : CurveTitles)
        QCOMPARE(Samples(Curve(plot, title)), expected.value(title));
    // The time axis must span exactly 0 to the run's duration.
    QCOMPARE(Axis(plot, QwtPlot::xBottom), QwtInterval(0, duration));
}

// A run too short to draw replaces the run before it all the same: no curve keeps a point of it,
// the time axis spans the short run and the y axes stand as on a new plot.
void TestLimiterPlot::shortRunEmptiesPlot_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<Run>("events");
    QTest::addColumn<int>("endAt"); // -1: not ended
    QTest::addColumn<int>("clockLead");
    QTest::addColumn<double>("duration");

    // The recorder is never started, so it holds no events at all.
    QTest::newRow("no records") << false << Run{} << -1 << 0 << 0.0;
    QTest::newRow("the Start marker alone") << true << Run{} << -1 << 0 << 0.0;
    // Start and End only 99 ms apart: the run is shorter than a tenth of a second, so nothing is
    // drawn.
    QTest::newRow("99 ms") << true << Run{} << 99 << 0 << 0.099;
    QTest::newRow("stopped 50 ms after its start")
            << true
            << Run{{0, Exercise, ExerciseStart}, {0, Pace, "1000"}, {0, ReadSpeed, "600"},
                   {20, Speed, "0"}, {50, Exercise, ExerciseStop}}
            << 50 << 0 << 0.05;
    // The clock passes a whole day during the run, so its reading starts again from 0.
    QTest::newRow("last time code below the first") << true << Run{{500, Speed, "300"}} << 2000
                                                     << MsecsPerDay - 1000 << 0.0;
}

void TestLimiterPlot::shortRunEmptiesPlot()
{
    QFETCH(bool, started);
    QFETCH(Run, events);
    QFETCH(int, endAt);
    QFETCH(int, clockLead);
    QFETCH(double, duration);

    CLimiterPlot plot;
    EventRecorder previous;
    // A 98 s run with Diff 150, Speed 1100 and Pace 2500 pushes both y axes beyond their defaults,
    // so the later checks prove the short run resets them.
    Record(previous,
           {{0, Exercise, ExerciseStart}, {1000, Diff, "150"}, {1000, Speed, "1100"},
            {1000, Corrections, "3"}, {1000, Pace, "2500"}, {98000, Exercise, ExerciseStop}},
           98000);
    plot.SetEvents(previous);
    QVERIFY(Axis(plot, QwtPlot::yLeft).maxValue() > 100);
    QVERIFY(Axis(plot, QwtPlot::yRight).maxValue() > 1000);

    CElapsedClock clock;
    EventRecorder recorder;
    // The run is built step by step instead of through Record, so that a row can leave it
    // unstarted or unended.
    if (started) {
        SetTime(-clockLead);
        clock.start();
        SetTime(0);
        recorder.Start(&clock);
        for (const TimedEvent &event : events) {
            SetTime(event.At);
            recorder.Add(event.Type, event.Value);
        }
    }
    if (endAt >= 0) {
        SetTime(endAt);
        recorder.End();
    }
    plot.SetEvents(recorder);

    for (const QString &title : CurveTitles)
        QVERIFY2(Samples(Curve(plot, title)).isEmpty(), qPrintable(title));
    // The time axis still follows the short run's own duration, even though nothing is drawn.
    QCOMPARE(Axis(plot, QwtPlot::xBottom), QwtInterval(0, duration));
    QCOMPARE(Axis(plot, QwtPlot::yLeft), QwtInterval(0, 100));
    QCOMPARE(Axis(plot, QwtPlot::yRight), QwtInterval(0, 1000));
}

void TestLimiterPlot::legendHidesCurveAcrossSetEvents()
{
    CLimiterPlot plot;
    EventRecorder recorder;
    Record(recorder, {{1000, Speed, "300"}, {1000, Pace, "1000"}}, 2000);
    plot.SetEvents(recorder);
    QVERIFY(Axis(plot, QwtPlot::yRight).maxValue() >= 1000);

    QwtPlotCurve *pace = Curve(plot, "Pace [ms]");
    QwtLegendLabel *label = LegendLabel(plot, "Pace [ms]");
    // Clicking a checked legend label hides its curve, and the right axis rescales to the visible
    // curves alone: Speed 300 stays below 1000.
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(!pace->isVisible());
    QVERIFY(!label->isChecked());
    QVERIFY(Axis(plot, QwtPlot::yRight).maxValue() < 1000); // scaled to the speed alone
    QVERIFY(Curve(plot, "Speed")->isVisible());

    // Feeding the same run again must keep the curve hidden. The hidden pace curve still receives
    // its three points, at 0 s, 1 s and 2 s.
    plot.SetEvents(recorder);
    QVERIFY(!pace->isVisible());
    QVERIFY(!label->isChecked());
    QCOMPARE(pace->dataSize(), size_t(3)); // still fed while hidden

    // A second click shows the curve again, and the 1000 ms pace pulls the right axis back to at
    // least 1000.
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(pace->isVisible());
    QVERIFY(label->isChecked());
    QVERIFY(Axis(plot, QwtPlot::yRight).maxValue() >= 1000);
}

void TestLimiterPlot::nextSetEventsUndoesZoomAndPan_data()
{
    QTest::addColumn<bool>("pan");
    QTest::newRow("wheel zoom") << false;
    QTest::newRow("left-button pan") << true;
}

void TestLimiterPlot::nextSetEventsUndoesZoomAndPan()
{
    QFETCH(bool, pan);

    CLimiterPlot plot;
    plot.resize(800, 400);
    // The plot must be shown and exposed before the sent mouse and wheel events reach the
    // magnifier and panner on the canvas.
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));

    EventRecorder recorder;
    Record(recorder, {{1000, Diff, "4"}, {1000, Speed, "300"}}, 10000);
    plot.SetEvents(recorder);
    const QwtInterval left = Axis(plot, QwtPlot::yLeft);
    const QwtInterval right = Axis(plot, QwtPlot::yRight);

    QWidget *canvas = plot.canvas();
    const QPoint from = canvas->rect().center();
    if (pan) {
        const QPoint to = from + QPoint(100, 50);
        QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
        QApplication::sendEvent(canvas, &move);
        QApplication::sendEvent(canvas, &release);
    } else {
        // A vertical delta of 240 is two standard wheel notches of 120 each, enough to zoom the
        // time axis visibly.
        QWheelEvent wheel(from, canvas->mapToGlobal(from), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
    }
    // Zoom and pan change the time axis only; the y axes must keep the ranges SetEvents gave them.
    QVERIFY(Axis(plot, QwtPlot::xBottom) != QwtInterval(0, 10));
    QCOMPARE(Axis(plot, QwtPlot::yLeft), left);
    QCOMPARE(Axis(plot, QwtPlot::yRight), right);

    plot.SetEvents(recorder);
    // The next SetEvents must bring the time axis back to the full 10 s run.
    QCOMPARE(Axis(plot, QwtPlot::xBottom), QwtInterval(0, 10));
}

// A results page is hidden while the plot takes the run's events and shown again at the same size:
// the axes must fit the new labels then, as a fresh layout makes them.
void TestLimiterPlot::axesLaidOutOnHiddenPage_data()
{
    QTest::addColumn<QString>("pace");
    // What changes while the page is hidden: the pace curve is shown again, or else a fast run
    // comes in.
    QTest::addColumn<bool>("showPace");
    QTest::newRow("a fast run after a slow one") << "500" << false;
    QTest::newRow("a curve shown again") << "1000" << true;
}

void TestLimiterPlot::axesLaidOutOnHiddenPage()
{
    QFETCH(QString, pace);
    QFETCH(bool, showPace);

    PlotOnPage results;
    QVERIFY(QTest::qWaitForWindowExposed(&results.Stack));
    CLimiterPlot &plot = *results.Plot;
    QwtPlotCurve *paceCurve = Curve(plot, "Pace [ms]");
    // The showCurve slot is invoked by name through the meta-object; the call returns false if no
    // such slot exists, and the test fails on that.
    auto showPaceCurve = [&plot, paceCurve](bool on) {
        return QMetaObject::invokeMethod(&plot, "showCurve", Q_ARG(QwtPlotItem *, paceCurve),
                                         Q_ARG(bool, on));
    };

    EventRecorder slow;
    Record(slow, {{1000, Diff, "4"}, {1000, Speed, "300"}, {1000, Pace, pace}}, 10000);
    // The run arrives while the page is hidden, as it does on the results page.
    results.ShowPlot(false);
    plot.SetEvents(slow);
    results.ShowPlot(true);
    // In the show-again row, the pace curve is hidden while the page is shown, so the right axis
    // scales to Speed 300 alone before its width is measured.
    if (showPace) {
        QVERIFY(showPaceCurve(false));
        QCoreApplication::processEvents();
    }
    const QPair<int, int> slowWidths = results.AxisWidths();

    // This change also happens while the page is hidden. Either the 1000 ms pace curve comes back,
    // or a run with Speed 1100 arrives; either way the right axis labels must grow.
    results.ShowPlot(false);
    if (showPace) {
        QVERIFY(showPaceCurve(true));
    } else {
        EventRecorder fast;
        Record(fast, {{1000, Diff, "4"}, {1000, Speed, "1100"}, {1000, Pace, pace}}, 10000);
        plot.SetEvents(fast);
    }
    results.ShowPlot(true);
    const QPair<int, int> shown = results.AxisWidths();

    // A forced layout gives the widths a fresh layout would produce, and the widths measured after
    // showing the page must already equal them.
    plot.updateLayout();
    QCOMPARE(shown, results.AxisWidths());
    QVERIFY(shown.second > slowWidths.second); // the labels of the speed axis grew
}

// The plot is a widget, so the test needs a full QApplication.
QTEST_MAIN(TestLimiterPlot)
#include "tst_limiterplot.moc"
