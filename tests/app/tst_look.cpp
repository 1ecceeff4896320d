/*
 * Checks the main window's look: it builds the generated form on a bare QMainWindow, inspects
 * embedded image resources both byte by byte and through QImageReader, parses the form's style
 * sheet into rules and compares them in order with an expected list, and grabs rendered widgets to
 * sample their pixels. parseRules serves the style sheet check, while ShownForm, brightArea, near
 * and describe serve the rendering checks. The rendering checks wait for the window to be exposed
 * before grabbing, so the grabs hold painted content. initTestCase registers the res resource
 * collection before any test, so the paths beginning with a colon resolve.
 */
#include "ui_mainwindow.h"

#include <QImageReader>
#include <QRegularExpression>
#include <QResource>
#include <QtEndian>
#include <QtTest>

namespace {

// One style sheet rule as parseRules yields it. styleSheetRules compares each field exactly, so
// the selector text must match its joined form character for character.
struct Rule
{
    QString selector; // the selectors joined by ", "
    // Each declaration is trimmed and has no closing semicolon, in source order; empty pieces are
    // dropped.
    QStringList declarations;
    QString comment; // where a comment stands: "before", "inside" or empty
};

// Splits a style sheet into its rules, noting where each comment stands.
QList<Rule> parseRules(const QString &sheet)
{
    // The match is non-greedy and the dot also matches newlines, so each comment, even one
    // spanning lines, matches on its own instead of running from the first opener to the last
    // closer.
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QList<Rule> rules;
    // Splits on every closing brace, so a rule ends at the first one. Whitespace after the last
    // rule becomes a blank chunk, which the check below skips.
    const QStringList chunks = sheet.split(QLatin1Char('}'));
    for (const QString &chunk : chunks) {
        if (chunk.trimmed().isEmpty())
            continue;
        // Without an opening brace, indexOf gives -1; left(-1) then returns the whole chunk and
        // mid(0) returns it too, so the text lands in both head and body.
        const int open = chunk.indexOf(QLatin1Char('{'));
        QString head = chunk.left(open);
        QString body = chunk.mid(open + 1);
        Rule rule;
        // A comment in the head wins even if the body also has one; only one position is recorded
        // per rule.
        if (head.contains(comment))
            rule.comment = QStringLiteral("before");
        else if (body.contains(comment))
            rule.comment = QStringLiteral("inside");
        // Comments are removed only after their position is noted, so the selector and
        // declarations compare free of comment text.
        head.remove(comment);
        body.remove(comment);
        // Normalises selector spacing: for example "#a,\n  #b" becomes "#a, #b", which matches how
        // the expected list writes selectors.
        QStringList selectors = head.split(QLatin1Char(','));
        for (QString &selector : selectors)
            selector = selector.trimmed();
        rule.selector = selectors.join(QLatin1String(", "));
        // Splitting on semicolons keeps a value that has none intact, such as the gradient with
        // its commas. A trailing semicolon yields an empty piece, which is skipped.
        for (const QString &declaration : body.split(QLatin1Char(';'))) {
            if (!declaration.trimmed().isEmpty())
                rule.declarations << declaration.trimmed();
        }
        rules << rule;
    }
    return rules;
}

// The form on a plain main window laid out as the program shows it: debug panel hidden.
struct ShownForm
{
    // The page index is chosen before show(), so the first paint already shows that page; tests
    // that need more room pass a larger size.
    explicit ShownForm(int page, const QSize &size = QSize(995, 618))
    {
        ui.setupUi(&window);
        // Done before show(), so the first layout already leaves the panel out and the widget
        // sizes are those of the shown form.
        ui.frameDEBUG->hide();
        ui.stackedWidgetMain->setCurrentIndex(page);
        window.resize(size);
        window.show();
    }

    // Declared before ui, so the window already exists when the constructor body passes it to
    // setupUi.
    QMainWindow window;
    Ui_MainWindow ui;
};

// The smallest rectangle that holds every pixel of the area brighter than the threshold, and
// how many there are.
QRect brightArea(const QImage &image, const QRect &area, int threshold, int *count)
{
    // A default QRect is null, and uniting a null rectangle with another yields the other, so the
    // first bright pixel starts the box. If no pixel is bright, a null rectangle comes back with
    // count 0.
    QRect found;
    *count = 0;
    // Bottom and right are inclusive, as QRect defines them. The area must lie inside the image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // qGray weights the channels 11, 16 and 5 out of 32, so a threshold of 100 ignores a
            // black background at gray 0.
            if (qGray(image.pixel(x, y)) > threshold) {
                found |= QRect(x, y, 1, 1);
                ++*count;
            }
        }
    }
    return found;
}

// True only when red, green and blue are each within the tolerance, checked separately; alpha is
// ignored. For example, rgb(0, 200, 0) is near rgb(0, 255, 0) with a tolerance of 60 but not with
// 40.
bool near(const QColor &actual, const QColor &expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance
           && qAbs(actual.green() - expected.green()) <= tolerance
           && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// Used for the failure messages of the pixel checks.
QString describe(const QColor &color)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

} // namespace

// Qt Test runs each private slot as a test function in declaration order. Each _data slot feeds
// rows to the slot of the same name without the suffix.
class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pngResources_data();
    void pngResources();
    void applicationIcon();
    void styleSheetRules();
    void typingBoxShowsPictureOnlyWhileDisabled();
    void progressBarChunks_data();
    void progressBarChunks();
    void titlesAndTexts();
    void backgroundGradient();
};

void TestLook::initTestCase()
{
    // Registers the res resource collection; without it, the colon paths below resolve to nothing.
    Q_INIT_RESOURCE(res);
}

void TestLook::pngResources_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    // Each size is the pixel dimension that the PNG header and the decoded image must both show.
    QTest::newRow("window icon") << ":/icons/res/c-icon-32x32.png" << QSize(32, 32);
    QTest::newRow("typing box") << ":/images/res/pressF2tostart.png" << QSize(480, 58);
    QTest::newRow("splash") << ":/images/res/splash.png" << QSize(640, 421);
    QTest::newRow("intro") << ":/images/res/Tutorix C.png" << QSize(493, 314);
}

void TestLook::pngResources()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    QResource resource(path);
    QVERIFY(resource.isValid());
    // The resource must be stored as is, so the bytes read below are those of the file itself.
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);

    // PNG signature, then the header chunk: width, height, bit depth 8, colour type 6 (RGBA).
    const QByteArray bytes = resource.uncompressedData();
    QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    // The 8-byte signature is followed by the first chunk's 4-byte length, so the chunk type sits
    // at offset 12. The width and height follow at 16 and 20, big-endian as PNG requires.
    QCOMPARE(bytes.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(qFromBigEndian<quint32>(bytes.constData() + 16), quint32(size.width()));
    QCOMPARE(qFromBigEndian<quint32>(bytes.constData() + 20), quint32(size.height()));
    QCOMPARE(int(bytes.at(24)), 8);
    QCOMPARE(int(bytes.at(25)), 6);

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), size);
    // Confirms that the decoder keeps the alpha that colour type 6 declares.
    QVERIFY(image.hasAlphaChannel());
}

void TestLook::applicationIcon()
{
    const QString path = QStringLiteral(":/icons/res/ApplicationIcon.ico");
    QResource resource(path);
    QVERIFY(resource.isValid());
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);

    // Icon directory: reserved 0, type 1 (icon), one entry of 32 x 32 at 32 bits per pixel.
    const QByteArray bytes = resource.uncompressedData();
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    // 22 bytes cover the 6-byte directory header and the first 16-byte entry; the last field read
    // below ends at offset 22.
    QVERIFY(bytes.size() >= 22);
    QCOMPARE(qFromLittleEndian<quint16>(data), quint16(0));
    QCOMPARE(qFromLittleEndian<quint16>(data + 2), quint16(1));
    QCOMPARE(qFromLittleEndian<quint16>(data + 4), quint16(1));
    QCOMPARE(int(data[6]), 32);
    QCOMPARE(int(data[7]), 32);
    QCOMPARE(qFromLittleEndian<quint16>(data + 12), quint16(32));
    // The entry's image size and data offset. With one entry, the image must run exactly to the
    // end of the file, so offset plus size equals the file length. Widening to qint64 keeps the
    // sum from wrapping in 32 bits.
    const quint32 imageBytes = qFromLittleEndian<quint32>(data + 14);
    const quint32 offset = qFromLittleEndian<quint32>(data + 18);
    QCOMPARE(qint64(offset) + imageBytes, qint64(bytes.size()));

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("ico"));
    // The decoder must also see exactly one image, matching the directory's count of 1.
    QCOMPARE(reader.imageCount(), 1);
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(32, 32));
    QVERIFY(image.hasAlphaChannel());
}

void TestLook::styleSheetRules()
{
    // Thirteen bar names, in the order the shared bar rule lists them; joined with ", " they form
    // that rule's selector.
    const QStringList progressBars = {
        "#progressBarExerciseProgress", "#progressBarExerciseDiff",
        "#progressBarExerciseCorrection", "#progressBarExerciseSpeed",
        "#progressBarResultMinSpeed", "#progressBarResultAvSpeed", "#progressBarResultMaxSpeed",
        "#progressBarResultMissing", "#progressBarResultExtra", "#progressBarResultTypo",
        "#progressBarResultCase", "#progressBarResultNospace", "#progressBarResultCorrection"};
    // Rules in sheet order. The third field is where parseRules found a comment: the first rule
    // has one in its selector part and the scroll bar rule has one in its body. Declarations
    // compare verbatim, so spacing inside a value counts, such as the double space after "font:".
    const QList<Rule> expected = {
        {"#centralWidget",
         {"background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 dimgrey, "
          "stop:0.45 rgb(243, 243, 243), stop:0.65 rgb(243, 243, 243), stop:1 dimgrey)"},
         "before"},
        {"#plainTextEditSentenceExercise, #plainTextEditSentenceInput",
         {"background: black", "border: 3px solid grey", "border-radius: 10px",
          "font: 20pt \"Arial\""},
         ""},
        {"#plainTextEditSentenceExercise", {"color: lightblue"}, ""},
        {"#plainTextEditSentenceInput", {"color: white"}, ""},
        {"#plainTextEditSentenceInput:!enabled",
         {"background-image: url(:/images/res/pressF2tostart.png)",
          "background-repeat: no-repeat", "background-position: center"},
         ""},
        {"QScrollBar:vertical", {"margin: 2px 2px 8px 0px"}, "inside"},
        {progressBars.join(", "),
         {"border: 2px solid grey", "border-radius: 8px", "height: 10px", "text-align: center"},
         ""},
        {"#progressBarExerciseProgress::chunk",
         {"border-radius: 5px", "background-color: cyan", "margin: 2px 0px 2px 0px"}, ""},
        {"#progressBarExerciseDiff::chunk, #progressBarResultMissing::chunk, "
         "#progressBarResultExtra::chunk, #progressBarResultTypo::chunk, "
         "#progressBarResultCase::chunk, #progressBarResultNospace::chunk",
         {"border-radius: 5px", "background-color: red"}, ""},
        {"#progressBarExerciseCorrection::chunk, #progressBarResultCorrection::chunk",
         {"border-radius: 5px", "background-color: orange"}, ""},
        {"#progressBarExerciseSpeed::chunk",
         {"border-radius: 5px", "background-color: rgba(0,255,0,200)"}, ""},
        {"#progressBarResultMinSpeed::chunk, #progressBarResultAvSpeed::chunk, "
         "#progressBarResultMaxSpeed::chunk",
         {"border-radius: 5px", "background-color: green", "margin: 2px 0px 2px 0px"}, ""},
        {"#labelTitle, #labelTitle2, #labelSubTitle, #labelSubTitle2",
         {"color: black", "font:  bold 30pt \"Arial\""}, ""},
        {"#labelSubTitle, #labelSubTitle2",
         {"font:  bold 16pt \"Arial\"", "margin: 0px 0px 20px"}, ""},
        {"#labelWebsite", {"color: lightblue", "font: 12pt \"Arial\""}, ""},
    };

    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);
    const QString sheet = window.styleSheet();
    // The sheet opens with a comment and holds exactly two. Together with the "before" and
    // "inside" markers, this ties each comment to its rule.
    QVERIFY(sheet.startsWith(QLatin1String("/*")));
    QCOMPARE(sheet.count(QLatin1String("/*")), 2);

    const QList<Rule> rules = parseRules(sheet);
    // Comparing the count first means a missing or extra rule fails here, instead of as a
    // confusing mismatch inside the loop.
    QCOMPARE(rules.size(), expected.size());
    for (int i = 0; i < rules.size(); ++i) {
        QCOMPARE(rules.at(i).selector, expected.at(i).selector);
        QCOMPARE(rules.at(i).declarations, expected.at(i).declarations);
        QCOMPARE(rules.at(i).comment, expected.at(i).comment);
    }
}

void TestLook::typingBoxShowsPictureOnlyWhileDisabled()
{
    // Page 3 holds the typing box. The larger window gives the box room for the 480 x 58 picture
    // more than twice in each direction.
    ShownForm form(3, QSize(1200, 900));
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    CExerciseSentenceInput *box = form.ui.plainTextEditSentenceInput;
    form.ui.pushButtonStart->setFocus(); // no text cursor in the box
    // Clear of the rounded border and of the scroll bar.
    const QRect inside = box->viewport()->geometry().adjusted(10, 10, -10, -10);
    // With this much room, a repeated picture would grow the bright box beyond 480 x 58 and fail
    // the size check below.
    QVERIFY(inside.width() > 2 * 480 && inside.height() > 2 * 58);

    int count = 0;
    // While the box is enabled, no pixel in the area may be brighter than gray 100.
    QRect picture = brightArea(box->grab().toImage(), inside, 100, &count);
    QCOMPARE(count, 0);

    // Disabling the box brings in the :!enabled rule with its background picture.
    box->setEnabled(false);
    picture = brightArea(box->grab().toImage(), inside, 100, &count);
    // More than 1000 bright pixels shows that a picture is drawn, not a stray line; the count is
    // printed on failure.
    QVERIFY2(count > 1000, qPrintable(QString::number(count)));
    // One picture, not tiled, in the middle of the box.
    QVERIFY2(picture.width() <= 480 && picture.height() <= 58,
             qPrintable(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())));
    // The offset is measured against the centre of the whole box, not of the viewport; up to 15
    // pixels either way is allowed.
    const QPoint offset = picture.center() - box->rect().center();
    QVERIFY2(qAbs(offset.x()) <= 15 && qAbs(offset.y()) <= 15,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));

    box->setEnabled(true);
    // Enabling the box again must remove the picture; only the count matters here.
    brightArea(box->grab().toImage(), inside, 100, &count);
    QCOMPARE(count, 0);
}

void TestLook::progressBarChunks_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QColor>("colour");

    // CSS green is rgb(0, 128, 0), unlike Qt::green, which is rgb(0, 255, 0).
    const QColor green(0, 128, 0);
    // Each row tag is the bar's object name, which progressBarChunks uses to find the bar; page is
    // the stacked page that holds it.
    QTest::newRow("progressBarExerciseProgress") << 3 << QColor(Qt::cyan);
    QTest::newRow("progressBarExerciseDiff") << 3 << QColor(Qt::red);
    // CSS orange is rgb(255, 165, 0).
    QTest::newRow("progressBarExerciseCorrection") << 3 << QColor(255, 165, 0);
    QTest::newRow("progressBarExerciseSpeed") << 3 << QColor(Qt::green);
    QTest::newRow("progressBarResultMinSpeed") << 4 << green;
    QTest::newRow("progressBarResultAvSpeed") << 4 << green;
    QTest::newRow("progressBarResultMaxSpeed") << 4 << green;
    QTest::newRow("progressBarResultMissing") << 4 << QColor(Qt::red);
    QTest::newRow("progressBarResultExtra") << 4 << QColor(Qt::red);
    QTest::newRow("progressBarResultTypo") << 4 << QColor(Qt::red);
    QTest::newRow("progressBarResultCase") << 4 << QColor(Qt::red);
    QTest::newRow("progressBarResultNospace") << 4 << QColor(Qt::red);
    QTest::newRow("progressBarResultCorrection") << 4 << QColor(255, 165, 0);
}

void TestLook::progressBarChunks()
{
    QFETCH(int, page);
    QFETCH(QColor, colour);

    ShownForm form(page);
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    // The bar is found by the row's data tag, so a tag that names no bar fails at the next check.
    auto *bar = form.window.findChild<QProgressBar *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(bar);
    // A full bar spreads the chunk across the middle, where the sample is taken. Hiding the text
    // keeps its glyphs off that pixel.
    bar->setValue(bar->maximum());
    bar->setTextVisible(false);
    const QImage image = bar->grab().toImage();
    // The speed chunk is partly transparent, hence the tolerance.
    const QColor chunk = image.pixelColor(image.width() / 2, image.height() / 2);
    QVERIFY2(near(chunk, colour, 60), qPrintable(describe(chunk)));
    // Row 0 at mid-width lies on the border. Qt::gray is rgb(160, 160, 164) while the sheet's grey
    // is rgb(128, 128, 128), and the gaps of 32 and 36 fit inside the tolerance of 40.
    const QColor border = image.pixelColor(image.width() / 2, 0);
    QVERIFY2(near(border, QColor(Qt::gray), 40), qPrintable(describe(border)));
}

void TestLook::titlesAndTexts()
{
    ShownForm form(0);
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));

    struct Expected
    {
        QWidget *widget;
        int pointSize;
        bool bold;
        QColor colour;
    };
    // CSS lightblue is rgb(173, 216, 230).
    const QColor lightBlue(173, 216, 230);
    const QList<Expected> expected = {
        {form.ui.labelTitle, 30, true, Qt::black},
        {form.ui.labelTitle2, 30, true, Qt::black},
        {form.ui.labelSubTitle, 16, true, Qt::black},
        {form.ui.labelSubTitle2, 16, true, Qt::black},
        {form.ui.labelWebsite, 12, false, lightBlue},
        {form.ui.plainTextEditSentenceExercise, 20, false, lightBlue},
        {form.ui.plainTextEditSentenceInput, 20, false, Qt::white},
    };
    for (const Expected &e : expected) {
        // Polishing applies the style sheet's font and palette to the widget even if it has not
        // been painted yet.
        e.widget->ensurePolished();
        const QString name = e.widget->objectName();
        QCOMPARE(e.widget->font().family(), QStringLiteral("Arial"));
        QVERIFY2(e.widget->font().pointSize() == e.pointSize, qPrintable(name));
        QVERIFY2(e.widget->font().bold() == e.bold, qPrintable(name));
        // A plain text edit draws its text with the Text role, so that role is read for it; other
        // widgets use their foreground role.
        const QPalette::ColorRole role = qobject_cast<QPlainTextEdit *>(e.widget)
                                             ? QPalette::Text
                                             : e.widget->foregroundRole();
        // The colour is compared exactly, unlike the pixel checks, because the palette holds the
        // sheet's colour without any blending.
        QVERIFY2(e.widget->palette().color(role) == e.colour, qPrintable(name));
    }

    // 20 pixels below each subtitle: a label with the same font and text is 20 pixels lower.
    for (QLabel *subtitle : {form.ui.labelSubTitle, form.ui.labelSubTitle2}) {
        // A label without the style sheet gives the reference height, so the difference must be
        // exactly the 20 pixel bottom margin.
        QLabel plain(subtitle->text());
        plain.setFont(subtitle->font());
        QCOMPARE(subtitle->sizeHint().height(), plain.sizeHint().height() + 20);
    }
}

void TestLook::backgroundGradient()
{
    ShownForm form(1);
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    const QImage image = form.ui.centralWidget->grab().toImage();
    const int y = 5;
    // CSS dimgrey is rgb(105, 105, 105); a tolerance of 2 allows for rounding at the ends of the
    // gradient.
    const QColor dimGrey(105, 105, 105);
    QVERIFY(near(image.pixelColor(0, y), dimGrey, 2));
    // 55 % of the width lies between the stops at 0.45 and 0.65. Both of those stops are rgb(243,
    // 243, 243), so the colour must match exactly.
    QCOMPARE(image.pixelColor(image.width() * 55 / 100, y), QColor(243, 243, 243));
    QVERIFY(near(image.pixelColor(image.width() - 1, y), dimGrey, 2));
    // A quarter of the way across lies between stops 0 and 0.45. Its gray must fall strictly
    // between 105 and 243, which shows the gradient blends.
    QVERIFY(qGray(image.pixel(image.width() / 4, y)) > 105);
    QVERIFY(qGray(image.pixel(image.width() / 4, y)) < 243);
}

// Creates the application object the widget tests need, then runs the test functions.
QTEST_MAIN(TestLook)
#include "tst_look.moc"
