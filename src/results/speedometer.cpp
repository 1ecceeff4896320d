#include "speedometer.h"

#include <qwt_dial_needle.h>
#include <qwt_round_scale_draw.h>

CSpeedoMeter::CSpeedoMeter(QWidget *parent)
    : QwtDial(parent)
{
    setWrapping(false);
    setReadOnly(true);

    setScale(0.0, 1200.0);
    setTotalSteps(100);
    setSingleSteps(1);
    setPageSteps(1);

    // 0 at about 7 o'clock, 600 straight up, 1200 at about 5 o'clock.
    setScaleArc(0.0, 300.0);
    setOrigin(120.0);

    // Labels at the hundreds; the minor steps of 2 put a medium tick at each fifty.
    setScaleMaxMajor(0);
    setScaleMaxMinor(50);
    setScaleStepSize(100.0);

    setNeedle(new QwtDialSimpleNeedle(QwtDialSimpleNeedle::Arrow, true, Qt::red,
                                      QColor(Qt::gray).lighter(130)));

    QwtRoundScaleDraw *scale = scaleDraw();
    scale->enableComponent(QwtAbstractScaleDraw::Backbone, false);
    scale->enableComponent(QwtAbstractScaleDraw::Ticks, true);
    scale->enableComponent(QwtAbstractScaleDraw::Labels, true);
    scale->setTickLength(QwtScaleDiv::MinorTick, 0);
    scale->setTickLength(QwtScaleDiv::MediumTick, 5);
    scale->setTickLength(QwtScaleDiv::MajorTick, 10);
    scale->setPenWidth(1);
    scale->setSpacing(5.0);
}
