#include "limiterplot.h"

#include "curve.h"
#include "eventrecorder.h"
#include "runevents.h"

#include <QPen>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>

#include <iterator>

namespace {

struct CurveEntry
{
    const char *Title;
    QLatin1String EventType;
    QColor PenColor;
    QColor FillColor; // Qt::transparent: not filled
    QwtPlotCurve::CurveStyle Style; // steps are always inverted
    int YAxis;
    double ZOffset; // from the default z of a curve
};

constexpr auto Lines = QwtPlotCurve::Lines;
constexpr auto Steps = QwtPlotCurve::Steps;
constexpr int Left = QwtPlot::yLeft;
constexpr int Right = QwtPlot::yRight;

// Indexed as CLimiterPlot::Curves.
const CurveEntry CurveTable[] = {
    {"Start-Stop", RunEvents::Exercise, Qt::green, Qt::green, Steps, Left, 0},
    {"Progress [%]", RunEvents::Progress, Qt::cyan, Qt::transparent, Lines, Left, -2},
    {"Diff", RunEvents::Diff, Qt::red, Qt::transparent, Lines, Left, -2},
    {"Corrections", RunEvents::Corrections, QColor("orange"), Qt::transparent, Lines, Left, -2},
    {"Average speed", RunEvents::AverageSpeed, Qt::darkGreen, Qt::transparent, Lines, Right, -2},
    {"Speed", RunEvents::Speed, Qt::green, Qt::transparent, Lines, Right, -2},
    {"Target speed", RunEvents::ReadSpeed, Qt::blue, Qt::transparent, Steps, Right, -1},
    {"Pace [ms]", RunEvents::Pace, Qt::black, Qt::transparent, Steps, Right, -2},
};

constexpr int StartStopCurve = 0;

// The order in which the curves are first shown.
const int ShowOrder[] = {0, 2, 1, 4, 5, 3, 6, 7};

QPen CurvePen(QColor color)
{
    color.setAlpha(180);
    return QPen(QBrush(color, Qt::SolidPattern), 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QBrush CurveBrush(QColor color)
{
    if (color == QColor(Qt::transparent))
        return QBrush(Qt::NoBrush);
    color.setAlpha(80);
    return QBrush(color, Qt::SolidPattern);
}

int CurveIndexOf(const QString &eventType)
{
    for (int i = 0; i < int(std::size(CurveTable)); ++i) {
        if (eventType == CurveTable[i].EventType)
            return i;
    }
    return -1;
}

double StartStopLevel(const QString &value)
{
    if (value == RunEvents::ExerciseStart)
        return 100;
    if (value == RunEvents::ExerciseStop)
        return 0;
    return 25;
}

int TimeCode(const QVariantMap &event)
{
    return event.value(RunEvents::TimecodeKey).toInt();
}

} // namespace

CLimiterPlot::CLimiterPlot(QWidget *parent)
    : QwtPlot(parent)
{
    static_assert(std::size(CurveTable) == CurveCount, "one entry per curve");

    setCanvasBackground(QBrush(Qt::white, Qt::SolidPattern));
    qobject_cast<QwtPlotCanvas *>(canvas())->setBorderRadius(10.0);
    plotLayout()->setAlignCanvasToScales(true);

    Magnifier = new QwtPlotMagnifier(canvas());
    Magnifier->setAxisEnabled(QwtPlot::yLeft, false);
    Magnifier->setAxisEnabled(QwtPlot::yRight, false);
    Magnifier->setAxisEnabled(QwtPlot::xBottom, true);
    Magnifier->setWheelFactor(1.1);
    Magnifier->setMouseButton(Qt::RightButton, Qt::ControlModifier);

    Panner = new QwtPlotPanner(canvas());
    Panner->setAxisEnabled(QwtPlot::yLeft, false);
    Panner->setAxisEnabled(QwtPlot::yRight, false);
    Panner->setAxisEnabled(QwtPlot::xBottom, true);
    Panner->setMouseButton(Qt::LeftButton, Qt::NoModifier);

    auto *legend = new QwtLegend;
    legend->setDefaultItemMode(QwtLegendData::Checkable);
    insertLegend(legend, QwtPlot::RightLegend, -1.0);

    setAxisTitle(QwtPlot::xBottom, QStringLiteral("Time [sec]"));
    setAxisTitle(QwtPlot::yLeft, QStringLiteral("Errors [n]"));
    setAxisTitle(QwtPlot::yRight, QStringLiteral("Speed [cpm]"));
    enableAxis(QwtPlot::yRight, true);
    SetEmptyYScales();

    Grid = new QwtPlotGrid;
    Grid->attach(this);
    Grid->setPen(QPen(Qt::DashLine));

    for (int i = 0; i < CurveCount; ++i) {
        const CurveEntry &entry = CurveTable[i];
        auto *curve = new CCurve(QString::fromLatin1(entry.Title));
        curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
        curve->setPen(CurvePen(entry.PenColor));
        curve->setBrush(CurveBrush(entry.FillColor));
        curve->setStyle(entry.Style);
        if (entry.Style == QwtPlotCurve::Steps)
            curve->setCurveAttribute(QwtPlotCurve::Inverted, true);
        curve->setZ(curve->z() + entry.ZOffset);
        curve->setYAxis(entry.YAxis);
        curve->attach(this);
        Curves[i] = curve;
    }

    for (int index : ShowOrder)
        showCurve(Curves[index], true);

    // Qwt 6.1 reports a legend check box by its item info, not by the item.
    connect(legend, &QwtLegend::checked, this,
            [this](const QVariant &itemInfo, bool on) { showCurve(infoToItem(itemInfo), on); });
}

void CLimiterPlot::SetEvents(const EventRecorder &recorder)
{
    const QList<QVariantMap> &events = recorder.Events();
    // The difference is taken in whole milliseconds, so that exactly 100 ms give 0.1. A clock
    // that passed midnight during the run reads less at its end: that run has no length to show.
    const double duration =
        events.isEmpty()
            ? 0.0
            : qMax(0.0, (qint64(TimeCode(events.last())) - TimeCode(events.first())) / 1000.0);

    setAxisScale(QwtPlot::xBottom, 0.0, duration, 0.0);
    SetEmptyYScales();

    // A run too short to draw still takes the place of the one before: its curves stay empty.
    PointList points[CurveCount];
    if (duration >= 0.1) {
        for (const QVariantMap &event : events) {
            const int index = CurveIndexOf(event.value(RunEvents::TypeKey).toString());
            if (index < 0)
                continue;
            const QString value = event.value(RunEvents::ValueKey).toString();
            const double y = index == StartStopCurve ? StartStopLevel(value) : value.toInt();
            AddPoint(points[index], TimeCode(event) / 1000.0, y);
        }
    }
    for (int i = 0; i < CurveCount; ++i) {
        PointList &list = points[i];
        PrependAt(list, 0.0);
        ExtendTo(list, duration);
        Curves[i]->setSamples(list.X.constData(), list.Y.constData(), list.X.size());
    }

    Redraw();
}

void CLimiterPlot::showCurve(QwtPlotItem *item, bool on)
{
    item->setVisible(on);
    if (auto *legendWidget = qobject_cast<QwtLegend *>(legend())) {
        QWidget *entry = legendWidget->legendWidget(itemToInfo(item));
        if (auto *label = qobject_cast<QwtLegendLabel *>(entry))
            label->setChecked(on); // emits nothing, so this slot is not called again
    }
    setAxisAutoScale(QwtPlot::yLeft, true);
    setAxisAutoScale(QwtPlot::yRight, true);
    Redraw();
}

// What the y axes span while no visible curve has a point; otherwise they scale to the visible
// curves. Autoscaling alone would keep the span of the last curves that had points.
void CLimiterPlot::SetEmptyYScales()
{
    setAxisScale(QwtPlot::yLeft, 0.0, 100.0, 0.0);
    setAxisAutoScale(QwtPlot::yLeft, true);
    setAxisScale(QwtPlot::yRight, 0.0, 1000.0, 0.0);
    setAxisAutoScale(QwtPlot::yRight, true);
}

// New labels can make an axis wider or narrower. A hidden plot gets no layout request for that,
// and is not laid out again when it is shown at the same size.
void CLimiterPlot::Redraw()
{
    replot();
    updateLayout();
}

void CLimiterPlot::AddPoint(PointList &points, double x, double y)
{
    points.X.append(x);
    points.Y.append(y);
}

void CLimiterPlot::PrependAt(PointList &points, double x)
{
    if (points.X.isEmpty())
        return;
    points.X.prepend(x);
    points.Y.prepend(points.Y.first());
}

void CLimiterPlot::ExtendTo(PointList &points, double x)
{
    if (points.X.isEmpty())
        return;
    points.X.append(x);
    points.Y.append(points.Y.last());
}
