/*
 * Checks CSpeedoMeter, a Qwt dial for values from 0 to 1200: how set values are clamped, that
 * mouse, wheel and key input leave the value alone, the tick layout and plain-number labels of its
 * scale, labels that stay apart at several application font sizes, and the needle's direction.
 * CLabelProbe takes the place of the dial's scale draw and, while the dial paints, records the
 * pixel rectangle of each label, which the label test then compares pair by pair. The needle test
 * samples the grabbed image along the expected angle, looking for red pixels.
 */
#include "speedometer.h"
#include "speedoscaledraw.h"

#include <QPainter>
#include <QtMath>
#include <QtTest>
#include <qwt_round_scale_draw.h>
#include <qwt_scale_div.h>
#include <qwt_text.h>

namespace {

// The dial's own scale, which also draws each label alone on an image of its own and keeps the
// rectangle that the label's pixels cover.
class CLabelProbe : public CSpeedoScaleDraw
{
public:
    // Size should be the dial's size, so that the private image shares the widget's pixel
    // coordinates and the recorded rectangles can be checked against dial.rect().
    explicit CLabelProbe(QSize size)
        : Size(size)
    {
    }

    // Keyed by each label's value, one entry per drawn label; mutable because drawLabel is const,
    // and a repaint overwrites the entries for the same values.
    mutable QMap<double, QRect> Rects;

protected:
    void drawLabel(QPainter *painter, double value) const override
    {
        QImage image(Size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter alone(&image);
        // Copying the transform, font and pen makes the label land on the same pixels it covers on
        // the widget itself.
        alone.setTransform(painter->transform());
        alone.setFont(painter->font());
        alone.setPen(painter->pen());
        CSpeedoScaleDraw::drawLabel(&alone, value);
        alone.end();

        QRect covered;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // On the transparent image, any pixel the label touched has a non-zero alpha.
                if (qAlpha(image.pixel(x, y)) != 0)
                    covered |= QRect(x, y, 1, 1);
            }
        }
        Rects[value] = covered;
        // After measuring, the label is drawn again through the dial's own painter, so the dial
        // still shows it.
        CSpeedoScaleDraw::drawLabel(painter, value);
    }

private:
    QSize Size;
};

} // namespace

class TestSpeedoMeter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void valueClampedToScale_data();
    void valueClampedToScale();
    void userInputChangesNothing();
    void scaleTicks();
    void labelsPlainNumbers();
    void labelsApartAtFormSize_data();
    void labelsApartAtFormSize();
    void needlePointsAtValue_data();
    void needlePointsAtValue();
};

void TestSpeedoMeter::initTestCase()
{
    // A fixed font keeps the rendered label sizes independent of the desktop's font.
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
    // Values past the end stop at 1200 instead of wrapping round the dial.
    QTest::newRow("above 1200, not wrapped") << 1500.0 << 1200.0;
}

void TestSpeedoMeter::valueClampedToScale()
{
    QFETCH(double, value);
    QFETCH(double, shown);

    CSpeedoMeter dial;
    QCOMPARE(dial.value(), 0.0);
    // Called by name through the meta-object, so setValue must be reachable as a slot.
    QVERIFY(QMetaObject::invokeMethod(&dial, "setValue", Q_ARG(double, value)));
    QCOMPARE(dial.value(), shown);
}

void TestSpeedoMeter::userInputChangesNothing()
{
    CSpeedoMeter dial;
    dial.resize(160, 160);
    dial.show();
    // The dial is shown and exposed so that the events below reach a live widget.
    QVERIFY(QTest::qWaitForWindowExposed(&dial));
    dial.setValue(600);

    const QPoint centre = dial.rect().center();
    const QPoint lowerLeft = centre + QPoint(-40, 30);
    // A click, then a press near the top dragged towards the lower left, the low end of the scale;
    // neither may move the needle.
    QTest::mouseClick(&dial, Qt::LeftButton, Qt::NoModifier, lowerLeft);
    QTest::mousePress(&dial, Qt::LeftButton, Qt::NoModifier, centre + QPoint(0, -40));
    QMouseEvent drag(QEvent::MouseMove, lowerLeft, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dial, &drag);
    QTest::mouseRelease(&dial, Qt::LeftButton, Qt::NoModifier, lowerLeft);
    QCOMPARE(dial.value(), 600.0);

    // One wheel step up, then three steps down.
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
    // Majors every 100 from 0 to 1200 give 13 ticks; the mediums sit halfway between them, from 50
    // to 1150, 12 ticks.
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
    // The scale draws no backbone arc, but it does draw labels.
    QVERIFY(!scale->hasComponent(QwtAbstractScaleDraw::Backbone));
    QVERIFY(scale->hasComponent(QwtAbstractScaleDraw::Labels));
}

void TestSpeedoMeter::labelsPlainNumbers()
{
    CSpeedoMeter dial;
    const QwtRoundScaleDraw *scale = dial.scaleDraw();
    // Labels are bare numbers, with no thousands separator.
    QCOMPARE(scale->label(0).text(), QStringLiteral("0"));
    QCOMPARE(scale->label(500).text(), QStringLiteral("500"));
    QCOMPARE(scale->label(1000).text(), QStringLiteral("1000"));
    QCOMPARE(scale->label(1200).text(), QStringLiteral("1200"));
}

// The application font in use when the dial is made, as on desktops of several font sizes.
void TestSpeedoMeter::labelsApartAtFormSize_data()
{
    QTest::addColumn<int>("points");
    for (int points : {7, 8, 9, 10, 12, 16})
        QTest::newRow(qPrintable(QStringLiteral("%1 pt").arg(points))) << points;
}

void TestSpeedoMeter::labelsApartAtFormSize()
{
    QFETCH(int, points);
    const QFont before = QApplication::font();
    // The application font is raised only while the dial is made; desktopPixels is the pixel size
    // a new widget gets at that font, read before the font is restored.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
    CSpeedoMeter dial;
    const int desktopPixels = QWidget().fontInfo().pixelSize();
    QApplication::setFont(before);
    // For every size in the data, the dial's font must be no larger than the desktop's and at most
    // 11 pixels.
    QVERIFY(dial.fontInfo().pixelSize() <= desktopPixels);
    QVERIFY(dial.fontInfo().pixelSize() <= 11);

    dial.resize(160, 160);
    // The probe is passed to the dial and not deleted here, since Qwt's dial takes over its scale
    // draw.
    auto *probe = new CLabelProbe(dial.size());
    dial.setScaleDraw(probe);
    // Swapping the scale draw keeps the 13 major ticks, one label each.
    QCOMPARE(probe->scaleDiv().ticks(QwtScaleDiv::MajorTick).size(), 13);
    // grab() paints the dial once, which calls drawLabel for each label and fills Rects.
    dial.grab();

    QCOMPARE(probe->Rects.size(), 13);
    const QList<double> values = probe->Rects.keys();
    for (int i = 0; i < values.size(); ++i) {
        const QRect rect = probe->Rects.value(values.at(i));
        QVERIFY2(!rect.isEmpty(), qPrintable(QString::number(values.at(i))));
        QVERIFY2(dial.rect().contains(rect), qPrintable(QString::number(values.at(i))));
        // At least a pixel clear between two labels.
        for (int j = i + 1; j < values.size(); ++j) {
            // Widening the other rectangle by one pixel on every side makes labels that merely
            // touch fail as well.
            const QRect other = probe->Rects.value(values.at(j)).adjusted(-1, -1, 1, 1);
            QVERIFY2(!rect.intersects(other),
                     qPrintable(QStringLiteral("%1 and %2").arg(values.at(i)).arg(values.at(j))));
        }
    }
}

void TestSpeedoMeter::needlePointsAtValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("degrees"); // on screen, clockwise from 3 o'clock

    // The scale sweeps 300 degrees clockwise from 120, a quarter degree per unit: 600 lands at 120
    // + 150 = 270, straight up, and 1200 at 420, which is 60.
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

    // Screen y grows downwards, so rising angles in the cosine and sine below turn clockwise,
    // matching the data.
    const QPointF centre = QRectF(dial.rect()).center();
    const double angle = qDegreesToRadians(degrees);
    auto isRed = [&](double radius, double turn) {
        const QPointF at = centre + radius * QPointF(qCos(angle + turn), qSin(angle + turn));
        const QColor c = image.pixelColor(at.toPoint());
        // A clearly red pixel: red above 200, green and blue below 80.
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    };
    // Samples 10, 15 and 20 pixels from the centre along the expected direction must all hit the
    // needle.
    for (double radius : {10.0, 15.0, 20.0})
        QVERIFY2(isRed(radius, 0), qPrintable(QString::number(radius)));
    QVERIFY(!isRed(15, M_PI / 2)); // nothing red a quarter turn away
}

QTEST_MAIN(TestSpeedoMeter)
#include "tst_speedometer.moc"
