#include "speedoscaledraw.h"

#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <QString>

CSpeedoScaleDraw::CSpeedoScaleDraw()
{
    enableComponent(QwtAbstractScaleDraw::Backbone, false);
    enableComponent(QwtAbstractScaleDraw::Ticks, true);
    enableComponent(QwtAbstractScaleDraw::Labels, true);
    setTickLength(QwtScaleDiv::MinorTick, 0);
    setTickLength(QwtScaleDiv::MediumTick, 5);
    setTickLength(QwtScaleDiv::MajorTick, 10);
    setPenWidth(1);
    setSpacing(5.0);
}

// Qwt writes the number in the locale's form, with a group separator from 1,000 on.
QwtText CSpeedoScaleDraw::label(double value) const
{
    return QwtText(QString::number(value));
}
