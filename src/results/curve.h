#ifndef CURVE_H
#define CURVE_H

#include <qwt_plot_curve.h>

// One curve of the result plot.
class CCurve : public QwtPlotCurve
{
public:
    explicit CCurve(const QString &title);
};

#endif // CURVE_H
