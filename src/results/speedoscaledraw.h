#ifndef SPEEDOSCALEDRAW_H
#define SPEEDOSCALEDRAW_H

#include <qwt_round_scale_draw.h>

// The speedometer's scale: ticks and labels without a backbone, minor ticks not drawn, medium
// ticks 5 and major ticks 10 pixels long, labels 5 pixels beyond the ticks. Labels are plain
// decimal numbers ("1000", not "1,000"), so that the widest one stays narrow on a small dial.
class CSpeedoScaleDraw : public QwtRoundScaleDraw
{
public:
    CSpeedoScaleDraw();

    QwtText label(double value) const override;
};

#endif // SPEEDOSCALEDRAW_H
