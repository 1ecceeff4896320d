#ifndef SPEEDOMETER_H
#define SPEEDOMETER_H

#include <qwt_dial.h>

// Read-only dial from 0 to 1200 characters per minute with a red arrow needle.
class CSpeedoMeter : public QwtDial
{
    Q_OBJECT

public:
    explicit CSpeedoMeter(QWidget *parent = nullptr);
};

#endif // SPEEDOMETER_H
