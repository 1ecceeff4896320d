#include "speedometer.h"

#include "speedoscaledraw.h"

#include <qwt_dial_needle.h>

namespace {
// The form fixes the dial at 160 x 160 pixels: there the thirteen labels keep apart when drawn at
// most this many pixels high, whatever size the desktop's font has.
constexpr int MaxScaleFontPixels = 11;
} // namespace

CSpeedoMeter::CSpeedoMeter(QWidget *parent)
    : QwtDial(parent)
{
    setWrapping(false);
    setReadOnly(true);
    setScaleDraw(new CSpeedoScaleDraw);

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

    // The scale's labels are drawn in the dial's font.
    QFont scaleFont = font();
    scaleFont.setPixelSize(qMin(fontInfo().pixelSize(), MaxScaleFontPixels));
    setFont(scaleFont);
}
