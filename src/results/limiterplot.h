#ifndef LIMITERPLOT_H
#define LIMITERPLOT_H

#include <QVector>
#include <qwt_plot.h>

class CCurve;
class EventRecorder;
class QwtPlotGrid;
class QwtPlotItem;
class QwtPlotMagnifier;
class QwtPlotPanner;

// The chart of one exercise run: eight curves drawn from the recorded events over the time in
// seconds, each shown or hidden by its check box in the legend. Zooming and panning move the
// time axis only.
class CLimiterPlot : public QwtPlot
{
    Q_OBJECT

public:
    explicit CLimiterPlot(QWidget *parent = nullptr);

    void SetEvents(const EventRecorder &recorder);

private slots:
    void showCurve(QwtPlotItem *item, bool on);

private:
    static constexpr int CurveCount = 8;

    struct PointList
    {
        QVector<double> X;
        QVector<double> Y;
    };

    void SetEmptyYScales();
    void Redraw();

    static void AddPoint(PointList &points, double x, double y);
    static void PrependAt(PointList &points, double x);
    static void ExtendTo(PointList &points, double x);

    QwtPlotGrid *Grid;
    QwtPlotMagnifier *Magnifier;
    QwtPlotPanner *Panner;
    CCurve *Curves[CurveCount];
};

#endif // LIMITERPLOT_H
