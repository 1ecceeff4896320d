/*
 * A plot curve that hands its title unchanged to QwtPlotCurve.
 */
#include "curve.h"

CCurve::CCurve(const QString &title)
    : QwtPlotCurve(title)
{
}
