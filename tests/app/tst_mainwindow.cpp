// Start-up of the main window, its keys F2 and F11 and the page navigation.

#include "mainwindow.h"
#include "runevents.h"
#include "timesource.h"
#include "windowprobe.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace WindowProbe;

// init gives each test function a fresh MainWindow and cleanup destroys it, so no state carries
// from one test to the next. Tests that need rendering or key handling show the window themselves.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnIntroPageWithNothingRunning();
    void builtInExercisesMatchTheList();
    void builtInExercisesAsSelected_data();
    void builtInExercisesAsSelected();
    void introPictureDrawnInItsLabel();
    void f11SwitchesFullScreenAndEndsMaximized();
    void modifiedFunctionKeysDoNothing_data();
    void modifiedFunctionKeysDoNothing();
    void f2OutsideExercisePageDoesNothing_data();
    void f2OutsideExercisePageDoesNothing();
    void f2StartsAndPausesWithControlsHidden();
    void pageFlow();
    void quitClosesWindowAndEndsEventLoop();
    void destroyedWhileRunning();

private:
    // The page stack is looked up through Window on each call, so these helpers refer to the
    // window made by the current init.
    QStackedWidget *Pages() const { return Find<QStackedWidget>(*Window, "stackedWidgetMain"); }
    QPushButton *Button(const char *name) const { return Find<QPushButton>(*Window, name); }
    // Keys go to the shown page, which leaves them to the window like any unaccepting child.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Pages()->currentWidget(), key, modifiers);
    }
    // Leaves the list's current exercise ready on page 3, where the tests that call this expect to
    // be.
    void StartExercise()
    {
        Button("pushButtonUserContinue")->click();
        Button("pushButtonSelectExerciseContinue")->click();
    }

    // Owned through a pointer, so cleanup can destroy the window between tests and
    // destroyedWhileRunning can destroy it in the middle of a run.
    std::unique_ptr<MainWindow> Window;
};

void TestMainWindow::initTestCase()
{
    Q_INIT_RESOURCE(res);
    // Fixes the time source's current date and time for the whole run, so nothing that reads it
    // depends on the wall clock.
    CTimeSource::SetCurrentDateTime(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
}

void TestMainWindow::init()
{
    Window = std::make_unique<MainWindow>();
}

void TestMainWindow::cleanup()
{
    Window.reset();
}

void TestMainWindow::opensOnIntroPageWithNothingRunning()
{
    QCOMPARE(Window->objectName(), QStringLiteral("MainWindow"));
    // Checked before show(), so the intro page comes from the constructor and not from showing the
    // window.
    QCOMPARE(Pages()->currentIndex(), 0);
    QCOMPARE(Pages()->currentWidget()->objectName(), QStringLiteral("pageIntro"));

    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    // Visibility only means something after show(), hence the wait for exposure before this check.
    QVERIFY(!Find(*Window, "frameDEBUG")->isVisible());

    // Nothing is running yet: no active timer, no recorded events, no clock and no exercise text.
    QVERIFY(!Window->ReadTimer.isActive());
    QVERIFY(!Window->PaceTimer.isActive());
    QVERIFY(Window->Recorder.Events().isEmpty());
    QVERIFY(!Window->Recorder.Clock());
    QVERIFY(Window->ExerciseText.isEmpty());

    const auto *exerciseView = Find<QPlainTextEdit>(*Window, "plainTextEditSentenceExercise");
    QCOMPARE(exerciseView->viewport()->cursor().shape(), Qt::ArrowCursor);
}

void TestMainWindow::builtInExercisesMatchTheList()
{
    const QStringList titles = {QStringLiteral("Komt een vrouw bij de bakker..."),
                                QStringLiteral("Voor niets gaat de zon op..."),
                                QStringLiteral("Grote bergen zoute peren...")};
    // Titles, texts and list rows must correspond one to one; a difference in count fails here.
    QCOMPARE(Window->ExerciseTitles, titles);
    QCOMPARE(Window->ExerciseTexts.size(), titles.size());
    QCOMPARE(Find<QListWidget>(*Window, "listWidgetSelectExerciseFiles")->count(), titles.size());
}

// As the selection page shows them: the body as the preview holds it, line feeds between
// paragraphs included, and its word count.
void TestMainWindow::builtInExercisesAsSelected_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("paragraphs");
    // Row tags are the titles. Characters and paragraphs are counted in the preview, so the first
    // text's 7 paragraphs mean 6 line feeds.
    QTest::newRow("Komt een vrouw bij de bakker...") << 0 << 1886 << 328 << 7;
    QTest::newRow("Voor niets gaat de zon op...") << 1 << 2018 << 349 << 1;
    QTest::newRow("Grote bergen zoute peren...") << 2 << 1993 << 331 << 1;
}

void TestMainWindow::builtInExercisesAsSelected()
{
    QFETCH(int, row);
    QFETCH(int, characters);
    QFETCH(int, words);
    QFETCH(int, paragraphs);
    const QString text = Window->ExerciseTexts.at(row);
    // The stored text opens with the same line the language label shows below. It uses single line
    // feeds only, with no carriage return and no trailing line feed.
    QVERIFY(text.startsWith(QLatin1String("Nederlands / Dutch Maxel\n")));
    QVERIFY(!text.contains(QLatin1String("\n\n")));
    QVERIFY(!text.contains(QLatin1Char('\r')));
    QVERIFY(!text.endsWith(QLatin1Char('\n')));

    Find<QListWidget>(*Window, "listWidgetSelectExerciseFiles")->setCurrentRow(row);
    const QString body =
        Find<QPlainTextEdit>(*Window, "plainTextEditSelectExerciseFilePreview")->toPlainText();
    QCOMPARE(body.length(), characters);
    // n line feeds separate n + 1 paragraphs.
    QCOMPARE(body.count(QLatin1Char('\n')) + 1, paragraphs);
    QCOMPARE(Find<QLabel>(*Window, "labelSelectExerciseFilePropWordcount")->text(),
             QStringLiteral("%1 words").arg(words));
    QCOMPARE(Find<QLabel>(*Window, "labelSelectExerciseFilePropLanguage")->text(),
             QStringLiteral("Nederlands / Dutch Maxel"));
}

void TestMainWindow::introPictureDrawnInItsLabel()
{
    const QPixmap picture(QStringLiteral(":/images/res/Tutorix C.png"));
    QVERIFY(!picture.isNull());
    auto *label = Find<QLabel>(*Window, "labelChordaneTutorix");
    // Converted to ARGB32, so its pixel() values compare directly with those of the scaled
    // picture.
    const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);

    // Scaled to the label with its aspect ratio, centred.
    const QImage scaled =
        picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    // KeepAspectRatio fills one dimension of the label exactly. The picture is centred in the
    // other dimension, and integer division rounds the margin down.
    QVERIFY(scaled.width() == label->width() || scaled.height() == label->height());
    const QPoint origin((label->width() - scaled.width()) / 2,
                        (label->height() - scaled.height()) / 2);
    int opaque = 0;
    int same = 0;
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            // Only fully opaque pixels are compared, since translucent ones blend with whatever
            // lies behind them.
            if (qAlpha(scaled.pixel(x, y)) != 255)
                continue;
            ++opaque;
            same += shown.pixel(origin + QPoint(x, y)) == scaled.pixel(x, y);
        }
    }
    // More than a tenth of the picture must be opaque, so the comparison cannot pass on an almost
    // empty image.
    QVERIFY(opaque > scaled.width() * scaled.height() / 10);
    QCOMPARE(same, opaque);
}

void TestMainWindow::f11SwitchesFullScreenAndEndsMaximized()
{
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    QVERIFY(!Window->isFullScreen() && !Window->isMaximized());

    Press(Qt::Key_F11);
    QVERIFY(Window->isFullScreen());
    // The second F11 ends full screen maximized, not at the normal size the window opened with.
    Press(Qt::Key_F11);
    QVERIFY(!Window->isFullScreen());
    QVERIFY(Window->isMaximized());
}

void TestMainWindow::modifiedFunctionKeysDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F2") << int(Qt::Key_F2) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+F2") << int(Qt::Key_F2) << int(Qt::ControlModifier);
    QTest::newRow("Alt+F2") << int(Qt::Key_F2) << int(Qt::AltModifier);
    // The keypad modifier counts as a modifier too, so F2 sent with it must not start the run.
    QTest::newRow("keypad F2") << int(Qt::Key_F2) << int(Qt::KeypadModifier);
    QTest::newRow("Alt+F11") << int(Qt::Key_F11) << int(Qt::AltModifier);
    QTest::newRow("Meta+F11") << int(Qt::Key_F11) << int(Qt::MetaModifier);
}

void TestMainWindow::modifiedFunctionKeysDoNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    StartExercise();
    QCOMPARE(Pages()->currentIndex(), 3);

    // The data table stores the key and the modifiers as int; they are cast back here.
    Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(Button("pushButtonStart")->isEnabled());
    QVERIFY(!Window->Recorder.IsStarted());
    QVERIFY(!Window->isFullScreen());
}

void TestMainWindow::f2OutsideExercisePageDoesNothing_data()
{
    QTest::addColumn<int>("page");
    // Page 3, the exercise page, is left out because F2 acts there.
    for (int page : {0, 1, 2, 4})
        QTest::newRow(qPrintable(QStringLiteral("page %1").arg(page))) << page;
}

void TestMainWindow::f2OutsideExercisePageDoesNothing()
{
    QFETCH(int, page);
    StartExercise(); // a Ready exercise that F2 on page 3 would start
    // Switching pages directly leaves the ready exercise in place on page 3.
    Pages()->setCurrentIndex(page);

    Press(Qt::Key_F2);
    QCOMPARE(Pages()->currentIndex(), page);
    QVERIFY(Button("pushButtonStart")->isEnabled());
    QVERIFY(!Window->Recorder.IsStarted());
}

void TestMainWindow::f2StartsAndPausesWithControlsHidden()
{
    StartExercise();
    // Stop followed by View exercise brings back page 3 with its controls frame hidden, so F2 is
    // tested in that state.
    Button("pushButtonStop")->click();
    Button("pushButtonViewExercise")->click();
    QCOMPARE(Pages()->currentIndex(), 3);
    QVERIFY(Find(*Window, "frameExerciseControls1")->isHidden());

    Press(Qt::Key_F2);
    QVERIFY(!Button("pushButtonStart")->isEnabled());
    QVERIFY(Window->Recorder.IsStarted());
    Press(Qt::Key_F2);
    QVERIFY(Button("pushButtonStart")->isEnabled());
    // The recorder must hold exactly one start and then one pause, in that order.
    QCOMPARE(EventValues(Window->Recorder, RunEvents::Exercise),
             QStringList({RunEvents::ExerciseStart, RunEvents::ExercisePause}));
}

void TestMainWindow::pageFlow()
{
    auto *list = Find<QListWidget>(*Window, "listWidgetSelectExerciseFiles");
    const auto *preview = Find<QPlainTextEdit>(*Window, "plainTextEditSelectExerciseFilePreview");
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));

    QTest::mouseClick(Button("pushButtonIntroContinue"), Qt::LeftButton);
    QCOMPARE(Pages()->currentIndex(), 1);

    QTest::mouseClick(Button("pushButtonUserContinue"), Qt::LeftButton);
    QCOMPARE(Pages()->currentIndex(), 2);
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(preview->toPlainText().startsWith(QLatin1String("Komt een vrouw")));

    // From the results page back to the selection, which keeps its row and preview.
    list->setCurrentRow(2);
    const QString previewText = preview->toPlainText();
    Pages()->setCurrentIndex(4);
    QTest::mouseClick(Button("pushButtonExamineSelectExercise"), Qt::LeftButton);
    QCOMPARE(Pages()->currentIndex(), 2);
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(preview->toPlainText(), previewText);

    // "View exercise" shows the exercise page without its controls; Stop stays reachable.
    Pages()->setCurrentIndex(4);
    QTest::mouseClick(Button("pushButtonViewExercise"), Qt::LeftButton);
    QCOMPARE(Pages()->currentIndex(), 3);
    QVERIFY(!Find(*Window, "frameExerciseControls1")->isVisible());
    QVERIFY(!Find(*Window, "frameExerciseControls2")->isVisible());
    QVERIFY(Button("pushButtonStop")->isVisible());
}

void TestMainWindow::quitClosesWindowAndEndsEventLoop()
{
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    Pages()->setCurrentIndex(4);

    // The last window closed ends the running event loop, as in main().
    QTimer bound;
    bound.setSingleShot(true);
    // A 10-second guard: if the click does not end the loop, exec returns 1 and the comparison
    // fails instead of hanging.
    connect(&bound, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    bound.start(10000);
    // Queued with zero delay, so the click happens inside the event loop that exec starts below.
    QTimer::singleShot(0, Button("pushButtonExamineQuit"), &QPushButton::click);
    QCOMPARE(QApplication::exec(), 0);
    // Stopped so that the guard cannot fire in a later event loop.
    bound.stop();
    QVERIFY(!Window->isVisible());
}

// A flash under way and a running exercise end with the window.
void TestMainWindow::destroyedWhileRunning()
{
    Window->show();
    StartExercise();
    Press(Qt::Key_F2);
    QVERIFY(Invoke(Window.get(), "slot_PaceInterval"));
    QTest::keyClicks(Find<QPlainTextEdit>(*Window, "plainTextEditSentenceInput"), "Komt ");
    Window.reset();
    // Waiting lets any timer or queued event left by the destroyed window run; the test passes if
    // none of them touches the freed window.
    QTest::qWait(150);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
