/*
 * Checks CPixmapLabel by rendering it with grab() and measuring what lands on screen: PictureRect
 * finds the bounding box of the picture's exact fill colour, and DarkPixels counts the pixels dark
 * enough to be text. The data-driven placement test pins down how the picture is scaled to fit the
 * label while keeping its aspect ratio, and where the free space goes under each alignment and
 * vertical percent. The other tests cover setText loading a picture file, plain text drawn as a
 * QLabel would draw it, a null pixmap bringing the text back, and the class's own slots being
 * found by name through the meta-object.
 */
#include "pixmaplabel.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Its grey level, as qGray weighs it, is about 207, well above the DarkPixels threshold of 100, so
// a drawn picture never adds to the text count.
const QColor PictureColor(255, 170, 220); // light: not counted as text

QPixmap Picture(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(PictureColor);
    return picture;
}

// Where the picture's colour shows in the rendered label.
QRect PictureRect(QWidget &label)
{
    const QImage image = label.grab().toImage();
    // Starts null; uniting each matching pixel's 1 × 1 rectangle grows it into the bounding box,
    // and it stays null when no pixel matches, which the tests read as no picture drawn.
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == PictureColor)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// Pixels far from the background: the label's drawn text.
int DarkPixels(QWidget &label)
{
    const QImage image = label.grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    }
    return dark;
}

} // namespace

class TestPixmapLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void placement_data();
    void placement();
    void setTextLoadsPictureFile();
    void setTextWithPlainText();
    void nullPictureBringsTextBack();
    void slotsReachableByMetaObject();
};

void TestPixmapLabel::initTestCase()
{
    // A fixed font makes the drawn text and the QLabel size hints compared below independent of
    // the desktop's font.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
}

void TestPixmapLabel::placement_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("verticalPercent");
    QTest::addColumn<QRect>("drawn"); // before clipping to the label

    const int centre = Qt::AlignCenter;
    // A 200 × 100 picture in 100 × 57 is drawn 100 × 50: a free height of 7.
    const QSize wide(200, 100);
    const QSize freeHeight7(100, 57);

    // The intro picture fitted to the height is 493 × 200 / 314 ≈ 314 wide, leaving 600 − 314 =
    // 286 free, half of which, 143, goes to the left.
    QTest::newRow("intro picture, centred") << QSize(493, 314) << QSize(600, 200) << centre << -1
                                            << QRect(143, 0, 314, 200);
    // With a percent the free height is measured from the bottom: 7 × 50 / 100 = 3.5 is cut to 3,
    // so the picture's top lands at 7 − 3 = 4.
    QTest::newRow("50 %: 7 - 3") << wide << freeHeight7 << centre << 50 << QRect(0, 4, 100, 50);
    // A percent overrides the vertical alignment: AlignTop with 0 % still sits at the bottom, y =
    // 7 − 0.
    QTest::newRow("0 %: bottom") << wide << freeHeight7 << int(Qt::AlignTop) << 0
                                 << QRect(0, 7, 100, 50);
    QTest::newRow("100 %: top") << wide << freeHeight7 << int(Qt::AlignBottom) << 100
                                << QRect(0, 0, 100, 50);
    // 7 × 150 / 100 = 10.5 gives 10, so y = 7 − 10 = −3 and the picture's top three rows fall
    // outside the widget.
    QTest::newRow("150 %: above the top") << wide << freeHeight7 << centre << 150
                                          << QRect(0, -3, 100, 50);
    // −1 turns the percent off and leaves the placement to the alignment.
    QTest::newRow("-1, top") << wide << freeHeight7 << int(Qt::AlignTop) << -1
                             << QRect(0, 0, 100, 50);
    QTest::newRow("-1, vertical centre: 7 / 2") << wide << freeHeight7 << centre << -1
                                                << QRect(0, 3, 100, 50);
    QTest::newRow("-1, bottom") << wide << freeHeight7 << int(Qt::AlignBottom) << -1
                                << QRect(0, 7, 100, 50);
    QTest::newRow("odd free width: 5 / 2") << wide << QSize(105, 50) << centre << -1
                                           << QRect(2, 0, 100, 50);
    QTest::newRow("left") << wide << QSize(105, 50) << int(Qt::AlignLeft) << -1
                          << QRect(0, 0, 100, 50);
    QTest::newRow("right") << wide << QSize(105, 50) << int(Qt::AlignRight) << -1
                           << QRect(5, 0, 100, 50);
    // When both horizontal flags are given, AlignRight wins over AlignHCenter.
    QTest::newRow("right before centre") << wide << QSize(105, 50)
                                         << int(Qt::AlignRight | Qt::AlignHCenter) << -1
                                         << QRect(5, 0, 100, 50);
}

void TestPixmapLabel::placement()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, label);
    QFETCH(int, alignment);
    QFETCH(int, verticalPercent);
    QFETCH(QRect, drawn);

    CPixmapLabel pixmapLabel;
    pixmapLabel.setAlignment(Qt::Alignment(alignment));
    // Neither shrinks the picture's room: it fills the whole widget.
    pixmapLabel.setFrameStyle(QFrame::Box);
    pixmapLabel.setMargin(4);
    pixmapLabel.resize(label);
    pixmapLabel.setPixmap(Picture(picture.width(), picture.height()));
    // The percent is set after the picture, so the drawn position must follow it without another
    // setPixmap.
    pixmapLabel.SetVerticalPercent(verticalPercent);

    // The grab only holds pixels inside the widget, so the expected rectangle is clipped first;
    // for the 150 % row that turns (0, −3, 100, 50) into (0, 0, 100, 47).
    QCOMPARE(PictureRect(pixmapLabel), drawn & QRect(QPoint(0, 0), label));
}

void TestPixmapLabel::setTextLoadsPictureFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(Picture(40, 20).save(path));

    CPixmapLabel label;
    label.resize(200, 100);
    label.setText(QStringLiteral("caption"));
    // A path to a readable image given to setText loads it as the picture, while the caption set
    // before stays the label's text.
    label.setText(path);

    QCOMPARE(label.text(), QString("caption")); // the file name is not the label's text
    // 40 × 20 scaled by 5 fits 200 × 100 exactly, so the picture covers the whole label.
    QCOMPARE(PictureRect(label), QRect(0, 0, 200, 100));
}

void TestPixmapLabel::setTextWithPlainText()
{
    CPixmapLabel label;
    label.resize(300, 60);
    label.setText(QStringLiteral("-- chordane tutorix --"));
    QCOMPARE(label.text(), QString("-- chordane tutorix --"));
    QVERIFY(PictureRect(label).isNull());
    QVERIFY(DarkPixels(label) > 0);
    // Without a picture the size hint is that of a plain QLabel with the same text.
    QCOMPARE(label.sizeHint(), QLabel(label.text()).sizeHint());

    // A picture set before stays drawn, and does not grow the label's size hint.
    label.setPixmap(Picture(900, 400));
    // A name that does not load as an image is taken as text, but the picture set before is kept
    // and hides it.
    label.setText(QStringLiteral("no picture here.png"));
    QCOMPARE(label.text(), QString("no picture here.png"));
    QVERIFY(!PictureRect(label).isNull());
    QCOMPARE(DarkPixels(label), 0);
    QCOMPARE(label.sizeHint(), QLabel(label.text()).sizeHint());
}

void TestPixmapLabel::nullPictureBringsTextBack()
{
    CPixmapLabel label;
    label.resize(300, 60);
    label.setText(QStringLiteral("text"));
    label.setPixmap(Picture(30, 30));
    QCOMPARE(DarkPixels(label), 0);

    // A null pixmap removes the picture, and the text is drawn again.
    label.setPixmap(QPixmap());
    QVERIFY(PictureRect(label).isNull());
    QVERIFY(DarkPixels(label) > 0);
}

void TestPixmapLabel::slotsReachableByMetaObject()
{
    CPixmapLabel label;
    const QMetaObject *meta = label.metaObject();
    // These three come first among the class's own methods, right after the inherited ones, so
    // invoking them by name reaches CPixmapLabel's versions rather than QLabel's.
    const QList<QByteArray> expected = {"setText(QString)", "setPixmap(QPixmap)",
                                        "slot_SetGeometry(QRect)"};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(meta->method(meta->methodOffset() + i).methodSignature(), expected.at(i));

    const QRect geometry(5, 6, 80, 40);
    QVERIFY(QMetaObject::invokeMethod(&label, "slot_SetGeometry", Q_ARG(QRect, geometry)));
    QCOMPARE(label.geometry(), geometry);
    // Through QLabel's slot the picture would enlarge the label instead of being scaled.
    QVERIFY(QMetaObject::invokeMethod(&label, "setPixmap", Q_ARG(QPixmap, Picture(160, 80))));
    // 160 × 80 halved fits 80 × 40 exactly, so the picture fills the label and the label keeps the
    // geometry set above.
    QCOMPARE(PictureRect(label), QRect(0, 0, 80, 40));
}

QTEST_MAIN(TestPixmapLabel)
#include "tst_pixmaplabel.moc"
