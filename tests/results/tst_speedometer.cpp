#include "speedometer.h"

#include <QtMath>
#include <QtTest>
#include <qwt_round_scale_draw.h>
#include <qwt_scale_div.h>

class TestSpeedoMeter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void valueClampedToScale_data();
    void valueClampedToScale();
    void userInputChangesNothing();
    void scaleTicks();
    void needlePointsAtValue_data();
    void needlePointsAtValue();
};

void TestSpeedoMeter::initTestCase()
{
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

void TestSpeedoMeter::valueClampedToScale_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("shown");

    QTest::newRow("below 0") << -50.0 << 0.0;
    QTest::newRow("0") << 0.0 << 0.0;
    QTest::newRow("inside") << 437.0 << 437.0;
    QTest::newRow("1200") << 1200.0 << 1200.0;
    QTest::newRow("above 1200, not wrapped") << 1500.0 << 1200.0;
}

void TestSpeedoMeter::valueClampedToScale()
{
    QFETCH(double, value);
    QFETCH(double, shown);

    CSpeedoMeter dial;
    QCOMPARE(dial.value(), 0.0);
    QVERIFY(QMetaObject::invokeMethod(&dial, "setValue", Q_ARG(double, value)));
    QCOMPARE(dial.value(), shown);
}

void TestSpeedoMeter::userInputChangesNothing()
{
    CSpeedoMeter dial;
    dial.resize(160, 160);
    dial.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dial));
    dial.setValue(600);

    const QPoint centre = dial.rect().center();
    const QPoint lowerLeft = centre + QPoint(-40, 30);
    QTest::mouseClick(&dial, Qt::LeftButton, Qt::NoModifier, lowerLeft);
    QTest::mousePress(&dial, Qt::LeftButton, Qt::NoModifier, centre + QPoint(0, -40));
    QMouseEvent drag(QEvent::MouseMove, lowerLeft, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dial, &drag);
    QTest::mouseRelease(&dial, Qt::LeftButton, Qt::NoModifier, lowerLeft);
    QCOMPARE(dial.value(), 600.0);

    for (int delta : {120, -360}) {
        QWheelEvent wheel(centre, dial.mapToGlobal(centre), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&dial, &wheel);
    }
    QCOMPARE(dial.value(), 600.0);

    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp,
                        Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(&dial, key);
    QCOMPARE(dial.value(), 600.0);
}

void TestSpeedoMeter::scaleTicks()
{
    CSpeedoMeter dial;
    const QwtRoundScaleDraw *scale = dial.scaleDraw();
    const QwtScaleDiv &div = scale->scaleDiv();

    QList<double> hundreds, fifties;
    for (int v = 0; v <= 1200; v += 100)
        hundreds.append(v);
    for (int v = 50; v < 1200; v += 100)
        fifties.append(v);
    QCOMPARE(div.ticks(QwtScaleDiv::MajorTick), hundreds);
    QCOMPARE(div.ticks(QwtScaleDiv::MediumTick), fifties);

    // The minor ticks of the engine are there, but drawn 0 pixels long.
    QCOMPARE(scale->tickLength(QwtScaleDiv::MinorTick), 0.0);
    QCOMPARE(scale->tickLength(QwtScaleDiv::MediumTick), 5.0);
    QCOMPARE(scale->tickLength(QwtScaleDiv::MajorTick), 10.0);
    QVERIFY(!scale->hasComponent(QwtAbstractScaleDraw::Backbone));
    QVERIFY(scale->hasComponent(QwtAbstractScaleDraw::Labels));
}

void TestSpeedoMeter::needlePointsAtValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("degrees"); // on screen, clockwise from 3 o'clock

    QTest::newRow("0: lower left") << 0.0 << 120.0;
    QTest::newRow("600: straight up") << 600.0 << 270.0;
    QTest::newRow("1200: lower right") << 1200.0 << 60.0;
}

void TestSpeedoMeter::needlePointsAtValue()
{
    QFETCH(double, value);
    QFETCH(double, degrees);

    CSpeedoMeter dial;
    dial.resize(160, 160);
    dial.setValue(value);
    const QImage image = dial.grab().toImage();

    const QPointF centre = QRectF(dial.rect()).center();
    const double angle = qDegreesToRadians(degrees);
    auto isRed = [&](double radius, double turn) {
        const QPointF at = centre + radius * QPointF(qCos(angle + turn), qSin(angle + turn));
        const QColor c = image.pixelColor(at.toPoint());
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    };
    for (double radius : {10.0, 15.0, 20.0})
        QVERIFY2(isRed(radius, 0), qPrintable(QString::number(radius)));
    QVERIFY(!isRed(15, M_PI / 2)); // nothing red a quarter turn away
}

QTEST_MAIN(TestSpeedoMeter)
#include "tst_speedometer.moc"
