/*
 * Checks window configuration helpers against a table of cases: each case builds a dialog with a
 * fixed-size child in a vertical layout, or a main window with a fixed-size central widget and
 * optionally a named status bar, then sets its starting flags, grip and 500 by 400 size. The
 * case's configure call then runs, and the test checks the exact window flags, the layout's size
 * constraint, the resulting size, whether minimum equals maximum size, the grip state and whether
 * the status bar is still there. A separate test checks that CHttpUpdateCheckerWidget adds no
 * methods or properties to QWidget and accepts a parent.
 */
#include "httpupdatecheckerwidget.h"
#include "windowsetup.h"

#include <QDialog>
#include <QMainWindow>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

enum class Target { Dialog, MainWindow, MainWindowWithStatusBar };
// NotChecked skips the grip check; only rows with a grip to read, on the dialog or on a status
// bar, use Off or On.
enum class Grip { NotChecked, Off, On };
enum class Bar { NotChecked, Removed, Kept };

// Every window is resized to this before configure; rows expecting StartSize check that the helper
// left the size alone, as with a negative width or a zero height.
const QSize StartSize(500, 400);
// Default-constructed and so invalid; configure takes an invalid expected size to mean the window
// must differ from StartSize and equal the layout's totalSizeHint.
const QSize LayoutSize; // the size the window's layout asks for

struct Case
{
    const char *name;
    Target target;
    Qt::WindowFlags flagsBefore;
    // The grip state set on the dialog or the status bar before configure, so rows can show the
    // helper turning it off, turning it on or leaving it.
    bool gripBefore;
    std::function<void(QWidget *)> configure;
    Qt::WindowFlags flagsAfter;
    QSize size;
    // True when the window must end with equal minimum and maximum size, and then with that
    // maximum equal to its size.
    bool fixed;
    QLayout::SizeConstraint constraint;
    Grip grip;
    Bar statusBar;
};

QDialog *dialog(QWidget *w)
{
    // Unchecked cast: each row uses dialog() only with Target::Dialog and mainWindow() only with a
    // main window target.
    return static_cast<QDialog *>(w);
}

QMainWindow *mainWindow(QWidget *w)
{
    return static_cast<QMainWindow *>(w);
}

const Qt::WindowFlags Title =
    Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
const Qt::WindowFlags Min = Qt::WindowMinimizeButtonHint;
const Qt::WindowFlags Max = Qt::WindowMaximizeButtonHint;
const Qt::WindowFlags Help = Qt::WindowContextHelpButtonHint;
const Qt::WindowFlags Custom = Qt::CustomizeWindowHint;
const Qt::WindowFlags OnTop = Qt::WindowStaysOnTopHint;
// Starting flags with every button; afterwards dialog rows keep Title and OnTop and add Custom,
// dropping Min, Max and Help, while the keep-buttons rows keep Min and Max, drop Help and add no
// Custom.
const Qt::WindowFlags DialogAll = Qt::Dialog | Title | Min | Max | Help | OnTop;
const Qt::WindowFlags WindowAll = Qt::Window | Title | Min | Max | Help;

// Built once as a function-local static; the data rows carry only an index into it, so no Case
// with its std::function has to be a QTest column type.
const QList<Case> &cases()
{
    using C = QLayout::SizeConstraint;
    static const QList<Case> table = {
        {"dialog, resizable with grip and size", Target::Dialog, DialogAll, false,
         [](QWidget *w) { ConfigureDialog(dialog(w), true, true, 300, 200); },
         Qt::Dialog | Title | OnTop | Custom, QSize(300, 200), false, C::SetDefaultConstraint,
         Grip::On, Bar::NotChecked},
        {"dialog, resizable, negative width keeps size", Target::Dialog, DialogAll, true,
         [](QWidget *w) { ConfigureDialog(dialog(w), true, false, -1, 200); },
         Qt::Dialog | Title | OnTop | Custom, StartSize, false, C::SetDefaultConstraint, Grip::Off,
         Bar::NotChecked},
        {"dialog, resizable, zero height keeps size", Target::Dialog, DialogAll, false,
         [](QWidget *w) { ConfigureDialog(dialog(w), true, true, 300, 0); },
         Qt::Dialog | Title | OnTop | Custom, StartSize, false, C::SetDefaultConstraint, Grip::On,
         Bar::NotChecked},
        {"dialog, fixed to a size", Target::Dialog, DialogAll, false,
         [](QWidget *w) { ConfigureDialog(dialog(w), false, true, 300, 200); },
         Qt::Dialog | Title | OnTop | Custom, QSize(300, 200), true, C::SetDefaultConstraint,
         Grip::Off, Bar::NotChecked},
        {"fixed dialog to a size", Target::Dialog, DialogAll, false,
         [](QWidget *w) { ConfigureFixedDialog(dialog(w), 300, 200); },
         Qt::Dialog | Title | OnTop | Custom, QSize(300, 200), true, C::SetDefaultConstraint,
         Grip::Off, Bar::NotChecked},
        {"fixed dialog, zero width: layout's size", Target::Dialog, DialogAll, false,
         [](QWidget *w) { ConfigureFixedDialog(dialog(w), 0, 200); },
         Qt::Dialog | Title | OnTop | Custom, LayoutSize, true, C::SetFixedSize, Grip::Off,
         Bar::NotChecked},
        {"fixed dialog leaves an existing grip", Target::Dialog, DialogAll, true,
         [](QWidget *w) { ConfigureFixedDialog(dialog(w), 300, 200); },
         Qt::Dialog | Title | OnTop | Custom, QSize(300, 200), true, C::SetDefaultConstraint,
         Grip::On, Bar::NotChecked},
        {"dialog keeping buttons, resizable", Target::Dialog, DialogAll, false,
         [](QWidget *w) { ConfigureDialogKeepButtons(dialog(w), true, true, 300, 200); },
         Qt::Dialog | Title | Min | Max | OnTop, QSize(300, 200), false, C::SetDefaultConstraint,
         Grip::On, Bar::NotChecked},
        {"fixed dialog keeping buttons to a size", Target::Dialog, DialogAll, false,
         [](QWidget *w) { ConfigureFixedDialogKeepButtons(dialog(w), 300, 200); },
         Qt::Dialog | Title | Min | Max | OnTop, QSize(300, 200), true, C::SetDefaultConstraint,
         Grip::Off, Bar::NotChecked},
        {"fixed dialog keeping buttons, no size: layout's size", Target::Dialog, DialogAll, false,
         [](QWidget *w) { ConfigureFixedDialogKeepButtons(dialog(w), 0, 0); },
         Qt::Dialog | Title | Min | Max | OnTop, LayoutSize, true, C::SetFixedSize, Grip::Off,
         Bar::NotChecked},

        {"main window, resizable, both buttons, grip", Target::MainWindowWithStatusBar, WindowAll,
         false,
         [](QWidget *w) { ConfigureMainWindow(mainWindow(w), true, true, true, true, 800, 600); },
         Qt::Window | Title | Min | Max | Custom, QSize(800, 600), false, C::SetDefaultConstraint,
         Grip::On, Bar::Kept},
        {"main window, resizable, no grip asked", Target::MainWindowWithStatusBar, WindowAll, true,
         [](QWidget *w) { ConfigureMainWindow(mainWindow(w), true, false, true, false, 800, 600); },
         Qt::Window | Title | Max | Custom, QSize(800, 600), false, C::SetDefaultConstraint,
         Grip::Off, Bar::Kept},
        {"main window, fixed: no maximize button nor grip", Target::MainWindowWithStatusBar,
         WindowAll, true,
         [](QWidget *w) { ConfigureMainWindow(mainWindow(w), false, true, true, true, 640, 480); },
         Qt::Window | Title | Min | Custom, QSize(640, 480), true, C::SetDefaultConstraint,
         Grip::Off, Bar::Kept},
        {"main window without status bar stays without", Target::MainWindow, WindowAll, false,
         [](QWidget *w) { ConfigureMainWindow(mainWindow(w), true, true, true, true, -5, 600); },
         Qt::Window | Title | Min | Max | Custom, StartSize, false, C::SetDefaultConstraint,
         Grip::NotChecked, Bar::Removed},
        {"fixed main window without status bar, no size", Target::MainWindow, WindowAll, false,
         [](QWidget *w) { ConfigureFixedMainWindow(mainWindow(w), false, 0, 0); },
         Qt::Window | Title | Custom, LayoutSize, true, C::SetFixedSize, Grip::NotChecked,
         Bar::Removed},
        {"fixed main window keeps a named status bar", Target::MainWindowWithStatusBar, WindowAll,
         true, [](QWidget *w) { ConfigureFixedMainWindow(mainWindow(w), true, 640, 480); },
         Qt::Window | Title | Min | Custom, QSize(640, 480), true, C::SetDefaultConstraint,
         Grip::Off, Bar::Kept},
    };
    return table;
}

} // namespace

class TestWindowSetup : public QObject
{
    Q_OBJECT

private slots:
    void configure_data();
    void configure();
    void updateCheckerWidgetIsAnEmptyWidget();
};

void TestWindowSetup::configure_data()
{
    QTest::addColumn<int>("index");
    // Each row is named after its case and carries only the case's index.
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases().at(i).name) << i;
}

void TestWindowSetup::configure()
{
    QFETCH(int, index);
    const Case &c = cases().at(index);

    std::unique_ptr<QWidget> window;
    QStatusBar *statusBar = nullptr;
    if (c.target == Target::Dialog) {
        auto *d = new QDialog;
        auto *child = new QWidget;
        // The fixed-size child gives the layout a definite size hint, which LayoutSize rows
        // compare against.
        child->setFixedSize(120, 80);
        (new QVBoxLayout(d))->addWidget(child);
        d->setSizeGripEnabled(c.gripBefore);
        window.reset(d);
    } else {
        auto *m = new QMainWindow;
        auto *central = new QWidget;
        central->setFixedSize(200, 100);
        m->setCentralWidget(central);
        if (c.target == Target::MainWindowWithStatusBar) {
            statusBar = new QStatusBar;
            // The object name the row "fixed main window keeps a named status bar" refers to.
            statusBar->setObjectName(QStringLiteral("statusBar"));
            statusBar->setSizeGripEnabled(c.gripBefore);
            m->setStatusBar(statusBar);
        }
        window.reset(m);
    }
    window->setWindowFlags(c.flagsBefore);
    // The starting flags are confirmed before configure, so a later mismatch comes from the
    // helper.
    QCOMPARE(window->windowFlags(), c.flagsBefore);
    window->resize(StartSize);

    c.configure(window.get());

    QCOMPARE(window->windowFlags(), c.flagsAfter);
    // The dialog's own vertical layout, or the layout QMainWindow installs for itself.
    QLayout *layout = window->layout();
    QCOMPARE(layout->sizeConstraint(), c.constraint);
    // Activating the layout applies a SetFixedSize constraint to the window now, before its size
    // is read.
    layout->activate();
    if (c.size.isValid()) {
        QCOMPARE(window->size(), c.size);
    } else {
        QVERIFY(window->size() != StartSize);
        QCOMPARE(window->size(), layout->totalSizeHint());
    }
    QCOMPARE(window->minimumSize() == window->maximumSize(), c.fixed);
    if (c.fixed)
        QCOMPARE(window->maximumSize(), window->size());

    if (c.grip != Grip::NotChecked) {
        // statusBar is only null for Target::MainWindow, and those rows never check the grip.
        const bool grip = c.target == Target::Dialog ? dialog(window.get())->isSizeGripEnabled()
                                                     : statusBar->isSizeGripEnabled();
        QCOMPARE(grip, c.grip == Grip::On);
    }

    // Runs pending deferred deletions first, so a status bar scheduled for deletion no longer
    // appears among the children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QStatusBar *> bars = window->findChildren<QStatusBar *>();
    // Removed rows start with no status bar, so they check that none was added; Kept rows need
    // exactly the original one.
    if (c.statusBar == Bar::Removed)
        QVERIFY(bars.isEmpty());
    else if (c.statusBar == Bar::Kept)
        QCOMPARE(bars, QList<QStatusBar *>{statusBar});
}

void TestWindowSetup::updateCheckerWidgetIsAnEmptyWidget()
{
    CHttpUpdateCheckerWidget widget;
    const QMetaObject *meta = widget.metaObject();
    // Same class name, QWidget as direct superclass and equal method and property counts mean the
    // class declares no signals, slots or properties of its own.
    QCOMPARE(meta->className(), "CHttpUpdateCheckerWidget");
    QCOMPARE(meta->superClass(), &QWidget::staticMetaObject);
    QCOMPARE(meta->methodCount(), QWidget::staticMetaObject.methodCount());
    QCOMPARE(meta->propertyCount(), QWidget::staticMetaObject.propertyCount());

    QWidget parent;
    // The child is owned by parent and deleted with it when the test returns.
    auto *child = new CHttpUpdateCheckerWidget(&parent);
    QCOMPARE(child->parentWidget(), &parent);
}

QTEST_MAIN(TestWindowSetup)
#include "tst_windowsetup.moc"
