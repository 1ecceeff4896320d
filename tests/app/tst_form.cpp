/*
 * Checks the generated main-window form against the values it is expected to carry: names,
 * classes, parents, pages, properties, layouts, translated texts, buddies, mnemonics, read-only
 * views, tab order and focus policies. Form builds a plain QMainWindow and runs setupUi on it.
 * Most tests build their own Form so that showing, typing or retranslating touches nothing shared.
 * The table tests and mnemonicsOneControlEach only read the single Form that initTestCase stores
 * in built, which must exist before they run. Each data function names its rows by object name,
 * and the test looks that name up through the window's children.
 */
#include "ui_mainwindow.h"

#include <QMenuBar>
#include <QMetaEnum>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

#include <memory>

// The form built on a plain main window, as the program's window builds it.
struct Form
{
    // The name is set before setupUi so objectNameKeptWhenSet can check that setupUi keeps a name
    // the window already has; an empty argument leaves the naming to setupUi.
    explicit Form(const QString &objectName = QString())
    {
        if (!objectName.isEmpty())
            window.setObjectName(objectName);
        ui.setupUi(&window);
    }

    // findChild searches all descendants and returns nullptr when no object of type T has the
    // name; callers dereference the result directly, so a misspelt name ends the test run rather
    // than failing one check.
    template<typename T = QWidget>
    T *find(const QString &name)
    {
        return window.findChild<T *>(name);
    }

    // Shows the window on one page and makes it the active window, for keys and mouse.
    bool showPage(int page)
    {
        // The page is chosen before show so that its widgets are visible when tests ask for focus
        // or visibility. The window must be active for Alt shortcuts and key clicks to reach it,
        // and callers wrap the result in QVERIFY because qWaitForWindowActive returns false when
        // it times out.
        ui.stackedWidgetMain->setCurrentIndex(page);
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    // window owns every widget and layout that setupUi creates; ui only holds pointers into that
    // tree, which stay valid while window lives.
    QMainWindow window;
    Ui_MainWindow ui;
};

// Gives every text of the context "MainWindow" brackets, to see which texts are translated.
class BracketTranslator : public QTranslator
{
public:
    // An empty QString tells QCoreApplication this translator has no entry, so the source text is
    // used. Only texts in context "MainWindow" without a disambiguation get brackets: for example,
    // "&Start [F2]" becomes "<&Start [F2]>". Plural counts are ignored.
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(n)
        if (qstrcmp(context, "MainWindow") != 0 || disambiguation)
            return QString();
        return QLatin1Char('<') + QString::fromUtf8(sourceText) + QLatin1Char('>');
    }

    // A QTranslator with no loaded file reports itself as empty, and installTranslator then
    // returns false; reporting non-empty lets the QVERIFY around installTranslator pass.
    bool isEmpty() const override { return false; }
};

class TestForm : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase once before every other slot, then the remaining slots in
    // declaration order, calling each _data slot just before the test it feeds.
    void initTestCase();

    void window();
    void objectNameKeptWhenSet();
    void widgets_data();
    void widgets();
    void widgetSettings();
    void layouts_data();
    void layouts();
    void listItems();
    void retranslateKeepsSortingAndRows_data();
    void retranslateKeepsSortingAndRows();
    void textsTranslatedInContextMainWindow();
    void buddies();
    void mnemonicsFocusBuddies_data();
    void mnemonicsFocusBuddies();
    void mnemonicsOneControlEach_data();
    void mnemonicsOneControlEach();
    void exerciseViewRefusesEditsAndSelection();
    void previewIsReadOnly();
    void tabOrder_data();
    void tabOrder();
    void exercisePageFocus();

private:
    std::unique_ptr<Form> built; // as setupUi leaves it; the table tests only read it
};

// The resource must be registered before any Form is built, because setupUi loads the window icon
// from it and window() reads the same icon file for comparison.
void TestForm::initTestCase()
{
    Q_INIT_RESOURCE(res);
    built = std::make_unique<Form>();
}

void TestForm::window()
{
    Form form;
    QCOMPARE(form.window.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(form.window.size(), QSize(995, 618));
    QCOMPARE(form.window.windowTitle(), QStringLiteral("Chorda Contest"));
    // QVERIFY on the loaded file keeps a missing resource from passing as two equal null images.
    const QImage icon(QStringLiteral(":/icons/res/c-icon-32x32.png"));
    QVERIFY(!icon.isNull());
    // Both images are converted to one pixel format before comparing, since a pixmap round trip
    // can change the format while keeping the pixels.
    const QImage shown = form.window.windowIcon().pixmap(32, 32).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             icon.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    QCOMPARE(form.window.centralWidget(), form.ui.centralWidget);
    QCOMPARE(form.ui.centralWidget->objectName(), QStringLiteral("centralWidget"));
    // findChild with no name matches any object of the type; looking rather than calling menuBar()
    // keeps QMainWindow from creating a bar that setupUi did not.
    QVERIFY(!form.window.findChild<QMenuBar *>());
    QVERIFY(!form.window.findChild<QStatusBar *>());
    QVERIFY(!form.window.findChild<QToolBar *>());

    QStackedWidget *stack = form.ui.stackedWidgetMain;
    const QStringList pages = {"pageIntro", "pageUser", "pageSelectExercise", "pageExercise",
                               "pageExamine"};
    QCOMPARE(stack->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(stack->widget(i)->objectName(), pages.at(i));
    // setupUi leaves the exercise page, index 3, current.
    QCOMPARE(stack->currentIndex(), 3);

    // Nothing is hidden or disabled by the form: the window decides that.
    QVERIFY(!form.ui.frameDEBUG->isHidden());
    // findChildren reaches every descendant, including internal ones such as scroll bars; the
    // message names the widget that failed.
    for (QWidget *widget : form.window.findChildren<QWidget *>())
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
}

void TestForm::objectNameKeptWhenSet()
{
    Form form(QStringLiteral("ChordaWindow"));
    QCOMPARE(form.window.objectName(), QStringLiteral("ChordaWindow"));
}

using Properties = QVariantMap;

// The row tag is the widget's object name. Page -1 marks a widget not inside any page of
// stackedWidgetMain. Properties lists only the properties checked for that widget, read by name
// through the meta-object.
void TestForm::widgets_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<int>("page");
    QTest::addColumn<Properties>("properties");

    // Writes one row; the column order must match the addColumn calls above.
    auto row = [](const char *name, const char *className, const char *parent, int page,
                  const Properties &properties) {
        QTest::newRow(name) << QString::fromLatin1(className) << QString::fromLatin1(parent)
                            << page << properties;
    };
    auto text = [](const char *t) { return Properties{{"text", QString::fromUtf8(t)}}; };
    auto check = [](const char *t, bool checked) {
        return Properties{{"text", QString::fromUtf8(t)}, {"checked", checked}};
    };
    // Every progress bar here starts at minimum 0, so only maximum, value and format vary.
    auto bar = [](int maximum, int value, const char *format) {
        return Properties{{"minimum", 0}, {"maximum", maximum}, {"value", value},
                          {"format", QString::fromUtf8(format)}};
    };
    auto spin = [](int minimum, int maximum, int step, int value) {
        return Properties{{"minimum", minimum}, {"maximum", maximum}, {"singleStep", step},
                          {"value", value}};
    };
    auto title = [](const char *t) { return Properties{{"title", QString::fromUtf8(t)}}; };

    // The stack itself is not inside a page: its parent is centralWidget, so the page search in
    // widgets() never finds an ancestor whose parent is the stack.
    row("stackedWidgetMain", "QStackedWidget", "centralWidget", -1, {});
    row("frameDEBUG", "QFrame", "centralWidget", -1, {});
    row("checkBoxFreezeSesUpdate", "QCheckBox", "frameDEBUG", -1, check("CheckBox", false));
    row("plainTextEditSesOutput", "QPlainTextEdit", "frameDEBUG", -1, {{"plainText", QString()}});

    row("labelTitle", "QLabel", "pageIntro", 0, text("Chorda Contest"));
    row("labelSubTitle", "QLabel", "pageIntro", 0, text("Practicing and competition software"));
    row("labelChordaneTutorix", "CPixmapLabel", "pageIntro", 0, text("-- chordane tutorix --"));
    row("pushButtonIntroContinue", "QPushButton", "pageIntro", 0, text("&Continue"));
    row("labelWebsite", "QLabel", "pageIntro", 0, text("https://chorda-contest.example"));

    row("label_15", "QLabel", "pageUser", 1, text("User X"));
    row("pushButtonUserContinue", "QPushButton", "pageUser", 1, text("&Select exercise"));

    row("pushButtonSelectExerciseAddFile", "QPushButton", "pageSelectExercise", 2,
        text("Add a &file..."));
    row("label_6", "QLabel", "pageSelectExercise", 2, text("&My personal text files:"));
    // count is the list widget's number of rows, the three built-in entries that listItems checks
    // by text.
    row("listWidgetSelectExerciseFiles", "QListWidget", "pageSelectExercise", 2,
        {{"sortingEnabled", false}, {"count", 3}});
    row("pushButtonSelectExerciseRemoveFile", "QPushButton", "pageSelectExercise", 2,
        text("&Remove"));
    row("pushButtonSelectExercisePasteClipboard", "QPushButton", "pageSelectExercise", 2,
        text("&Paste from clipboard"));
    row("label_10", "QLabel", "pageSelectExercise", 2, text("Select a file or:"));
    row("labelSelectExerciseFilePropWordcount", "QLabel", "pageSelectExercise", 2,
        text("-- word count --"));
    row("labelSelectExerciseFilePropDuration", "QLabel", "pageSelectExercise", 2,
        text("-- duration in minutes --"));
    row("labelSelectExerciseSelFile", "QLabel", "pageSelectExercise", 2, text("-- filename --"));
    row("label_8", "QLabel", "pageSelectExercise", 2, text("Word count:"));
    row("plainTextEditSelectExerciseFilePreview", "QPlainTextEdit", "pageSelectExercise", 2,
        {{"plainText", QStringLiteral("Please select a text file")}, {"readOnly", true}});
    row("label_9", "QLabel", "pageSelectExercise", 2, text("Expected duration:"));
    row("label_7", "QLabel", "pageSelectExercise", 2, text("Pre&view:"));
    row("label_13", "QLabel", "pageSelectExercise", 2, text("Language:"));
    row("labelSelectExerciseFilePropLanguage", "QLabel", "pageSelectExercise", 2,
        text("-- language / preferred chordane language --"));
    row("pushButtonSelectExerciseContinue", "QPushButton", "pageSelectExercise", 2,
        text("&Start exercise"));

    row("frameExerciseControls1", "QFrame", "pageExercise", 3, {});
    row("pushButtonStart", "QPushButton", "frameExerciseControls1", 3, text("&Start [F2]"));
    row("pushButtonPause", "QPushButton", "frameExerciseControls1", 3, text("&Pause [F2]"));
    row("pushButtonRecallBait", "QPushButton", "frameExerciseControls1", 3, text("Recall bait"));
    row("progressBarExerciseProgress", "QProgressBar", "frameExerciseControls1", 3,
        bar(100, 0, "%p% completed"));
    row("progressBarExerciseDiff", "QProgressBar", "frameExerciseControls1", 3,
        bar(100, 0, "%v errors"));
    row("progressBarExerciseCorrection", "QProgressBar", "frameExerciseControls1", 3,
        bar(100, 0, "%v corrections"));
    row("progressBarExerciseSpeed", "QProgressBar", "frameExerciseControls1", 3,
        bar(1000, 0, "%v cpm"));
    row("pushButtonStop", "QPushButton", "pageExercise", 3, text("Stop/Examine"));
    row("plainTextEditSentenceExercise", "QPlainTextEdit", "pageExercise", 3,
        {{"plainText", QString()}});
    // className() gives the most derived class with its own meta-object, so this row needs the
    // exact class name, not its base.
    row("plainTextEditSentenceInput", "CExerciseSentenceInput", "pageExercise", 3,
        {{"plainText", QString()}});
    row("frameExerciseControls2", "QFrame", "pageExercise", 3, {});
    row("groupBox_3", "QGroupBox", "frameExerciseControls2", 3, title("Text marking"));
    row("checkBoxMarkShowErrors", "QCheckBox", "groupBox_3", 3,
        check("Mark &errors while typing", true));
    row("checkBoxMarkShowWord", "QCheckBox", "groupBox_3", 3, check("Mark &next word", true));
    row("groupBox_2", "QGroupBox", "frameExerciseControls2", 3, title("Target speed"));
    row("checkBoxReadShowWord", "QCheckBox", "groupBox_2", 3,
        check("Underline &target word in text", true));
    row("checkBoxReadSpeakWord", "QCheckBox", "groupBox_2", 3, check("&Audible", false));
    row("pushButtonExerciseSelectVoice", "QPushButton", "groupBox_2", 3, text("V&oice..."));
    row("label", "QLabel", "groupBox_2", 3, text("Spee&d:"));
    row("spinBoxReadSpeed", "QSpinBox", "groupBox_2", 3, spin(50, 1200, 10, 600));
    row("label_4", "QLabel", "groupBox_2", 3, text("Characters per minute"));
    row("checkBoxReadScrollWord", "QCheckBox", "groupBox_2", 3,
        check("Ensure target &word is visible", false));
    row("groupBox", "QGroupBox", "frameExerciseControls2", 3, title("Stroke metronome"));
    row("checkBoxPaceVisual", "QCheckBox", "groupBox", 3, check("&Visual", true));
    row("checkBoxPaceTone", "QCheckBox", "groupBox", 3, check("A&udible", false));
    row("label_2", "QLabel", "groupBox", 3, text("Pa&ce:"));
    row("spinBoxPaceSpeed", "QSpinBox", "groupBox", 3, spin(300, 2500, 100, 1000));
    row("label_3", "QLabel", "groupBox", 3, text("ms"));
    row("widgetSpeedoMeter", "CSpeedoMeter", "frameExerciseControls2", 3, {});

    row("pushButtonViewExercise", "QPushButton", "pageExamine", 4, text("&View exercise"));
    row("labelTitle2", "QLabel", "pageExamine", 4, text("Chorda Contest"));
    row("labelSubTitle2", "QLabel", "pageExamine", 4, text("The results"));
    row("widgetPlot", "CLimiterPlot", "pageExamine", 4, {});
    // With value 24 out of 0 to 1000, "%p%" shows 2%.
    row("progressBarResultMinSpeed", "QProgressBar", "pageExamine", 4, bar(1000, 24, "%p%"));
    row("progressBarResultAvSpeed", "QProgressBar", "pageExamine", 4, bar(1000, 24, "%p%"));
    row("progressBarResultMaxSpeed", "QProgressBar", "pageExamine", 4, bar(1000, 24, "%p%"));
    row("progressBarResultMissing", "QProgressBar", "pageExamine", 4,
        bar(100, 24, "%v missing words"));
    row("progressBarResultExtra", "QProgressBar", "pageExamine", 4, bar(100, 24, "%v extra words"));
    row("progressBarResultTypo", "QProgressBar", "pageExamine", 4, bar(100, 24, "%v typos"));
    row("progressBarResultCase", "QProgressBar", "pageExamine", 4, bar(100, 24, "%v case faults"));
    row("progressBarResultNospace", "QProgressBar", "pageExamine", 4, bar(100, 24, "%v no space"));
    row("progressBarResultCorrection", "QProgressBar", "pageExamine", 4,
        bar(100, 24, "%v correction"));
    row("pushButtonExamineSaveResults", "QPushButton", "pageExamine", 4,
        text("Yes, &save these results in my personal file"));
    row("pushButtonExamineRepeatExercise", "QPushButton", "pageExamine", 4,
        text("&Repeat exercise"));
    row("pushButtonExamineSelectExercise", "QPushButton", "pageExamine", 4,
        text("Select another exercise"));
    row("pushButtonExamineQuit", "QPushButton", "pageExamine", 4, text("Quit, I am tired"));
}

// The data tag is the name looked up; a second widget with the same name fails the size check
// instead of silently picking one.
void TestForm::widgets()
{
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(int, page);
    QFETCH(Properties, properties);

    const Form &form = *built;
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QList<QWidget *> named = form.window.findChildren<QWidget *>(name);
    QCOMPARE(named.size(), 1);
    QWidget *widget = named.first();

    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget()->objectName(), parentName);

    // Walks up from the widget and records the index of the ancestor whose parent is the stack.
    // For example, checkBoxPaceVisual goes through groupBox and frameExerciseControls2 to
    // pageExercise, index 3. Widgets outside the stack keep -1.
    int pageIndex = -1;
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->parentWidget() == form.ui.stackedWidgetMain)
            pageIndex = form.ui.stackedWidgetMain->indexOf(w);
    }
    QCOMPARE(pageIndex, page);

    // property() returns an invalid QVariant for an unknown name, so a misspelt key in the table
    // fails with that key as the message rather than comparing against nothing.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QVariant actual = widget->property(it.key().toLatin1().constData());
        QVERIFY2(actual.isValid(), qPrintable(it.key()));
        QCOMPARE(actual, it.value());
    }
}

// Each lookup dereferences find's result, so every name listed here must exist in the form.
void TestForm::widgetSettings()
{
    Form form;
    auto policy = [&](const char *name) {
        const QSizePolicy p = form.find(QString::fromLatin1(name))->sizePolicy();
        return qMakePair(p.horizontalPolicy(), p.verticalPolicy());
    };
    using P = QSizePolicy;
    QCOMPARE(policy("labelChordaneTutorix"), qMakePair(P::Preferred, P::Expanding));
    QCOMPARE(policy("label_6"), qMakePair(P::Preferred, P::Fixed));
    QCOMPARE(policy("label_7"), qMakePair(P::Preferred, P::Fixed));
    QCOMPARE(policy("labelSelectExerciseSelFile"), qMakePair(P::MinimumExpanding, P::Preferred));
    QCOMPARE(policy("label_4"), qMakePair(P::MinimumExpanding, P::Preferred));
    QCOMPARE(policy("label_3"), qMakePair(P::MinimumExpanding, P::Preferred));
    // Stretch factors are checked separately because the pairs above compare only the two
    // policies.
    for (const char *name : {"labelChordaneTutorix", "label_6", "label_7",
                             "labelSelectExerciseSelFile", "label_4", "label_3"}) {
        const QSizePolicy p = form.find(QString::fromLatin1(name))->sizePolicy();
        QCOMPARE(p.horizontalStretch(), 0);
        QCOMPARE(p.verticalStretch(), 0);
    }

    auto alignment = [&](const char *name) {
        return form.find<QLabel>(QString::fromLatin1(name))->alignment();
    };
    // alignment() returns flags, so the expected value is wrapped in Qt::Alignment for QCOMPARE to
    // accept both sides as one type.
    for (const char *name : {"labelTitle", "labelSubTitle", "labelChordaneTutorix", "label_15",
                             "labelTitle2", "labelSubTitle2"})
        QCOMPARE(alignment(name), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(alignment("labelSelectExerciseSelFile"), Qt::AlignRight | Qt::AlignVCenter);

    // The cast gives both entries the same pointer type, which the braced list needs.
    for (QPlainTextEdit *view : {form.ui.plainTextEditSentenceExercise,
                                 static_cast<QPlainTextEdit *>(form.ui.plainTextEditSentenceInput)})
        QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // No text interaction means the exercise view neither edits nor selects, which
    // exerciseViewRefusesEditsAndSelection then checks with real keys and mouse events.
    QCOMPARE(form.ui.plainTextEditSentenceExercise->textInteractionFlags(),
             Qt::TextInteractionFlags(Qt::NoTextInteraction));

    QCOMPARE(form.ui.frameExerciseControls1->frameShape(), QFrame::NoFrame);
    QCOMPARE(form.ui.frameExerciseControls1->frameShadow(), QFrame::Raised);
    QCOMPARE(form.ui.frameExerciseControls2->frameShape(), QFrame::NoFrame);
    QCOMPARE(form.ui.frameExerciseControls2->frameShadow(), QFrame::Raised);
    QCOMPARE(form.ui.frameExerciseControls2->minimumSize(), QSize(0, 50));
    QCOMPARE(form.ui.frameDEBUG->frameShape(), QFrame::StyledPanel);
    QCOMPARE(form.ui.frameDEBUG->frameShadow(), QFrame::Raised);
    QCOMPARE(form.ui.widgetSpeedoMeter->minimumSize(), QSize(160, 160));
    QCOMPARE(form.ui.widgetSpeedoMeter->maximumSize(), QSize(160, 160));
}

// One layout item as "name", "spacer WxH Horizontal/Vertical" or a nested layout's name; grid
// items lead with "(row,column)" and, where it is not 1x1, their span.
static QString describeItem(QLayout *layout, int index)
{
    // Grid items are listed in the order they were added, not by row, which is why the expected
    // list for gridLayout_7 starts at (3,1).
    QLayoutItem *item = layout->itemAt(index);
    QString text;
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        // getItemPosition takes the same index as itemAt, so position and item belong to one
        // entry.
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        text = QStringLiteral("(%1,%2) ").arg(row).arg(column);
        if (rowSpan != 1 || columnSpan != 1)
            text += QStringLiteral("%1x%2 ").arg(rowSpan).arg(columnSpan);
    }
    if (item->widget()) {
        text += item->widget()->objectName();
    } else if (item->layout()) {
        text += item->layout()->objectName();
    } else if (QSpacerItem *spacer = item->spacerItem()) {
        // valueToKey turns each policy into its enum name, so a horizontal spacer of hint 40x20
        // reads "spacer 40x20 Expanding/Minimum".
        const QMetaEnum policies = QMetaEnum::fromType<QSizePolicy::Policy>();
        const QSizePolicy policy = spacer->sizePolicy();
        text += QStringLiteral("spacer %1x%2 %3/%4")
                    .arg(spacer->sizeHint().width())
                    .arg(spacer->sizeHint().height())
                    .arg(QLatin1String(policies.valueToKey(policy.horizontalPolicy())),
                         QLatin1String(policies.valueToKey(policy.verticalPolicy())));
    }
    // Any alignment adds only " aligned", without saying which one; an item that is neither
    // widget, layout nor spacer adds no name, only the grid prefix if there is one.
    if (item->alignment())
        text += QStringLiteral(" aligned");
    return text;
}

// The row tag is the layout's object name. margin applies to all four sides. stretch holds one
// factor per item and is checked for box layouts only, so grid rows leave it empty.
void TestForm::layouts_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QList<int>>("stretch");
    QTest::addColumn<QStringList>("items");

    // Shared texts for the two spacer shapes that recur across the pages, in describeItem's
    // format.
    const QString hSpacer = QStringLiteral("spacer 40x20 Expanding/Minimum");
    const QString vSpacer = QStringLiteral("spacer 20x40 Minimum/Expanding");

    QTest::newRow("gridLayout") << "QGridLayout" << 0 << QList<int>()
        << QStringList{"(0,0) 3x1 stackedWidgetMain", "(0,1) 3x1 frameDEBUG"};
    QTest::newRow("verticalLayout_4") << "QVBoxLayout" << 11 << QList<int>{0, 0}
        << QStringList{"checkBoxFreezeSesUpdate", "plainTextEditSesOutput"};

    // The stretch factors give labelChordaneTutorix 2 and each of the two vertical spacers 1, so
    // that label takes the larger share of the height left over.
    QTest::newRow("verticalLayout") << "QVBoxLayout" << 11 << QList<int>{0, 0, 2, 1, 0, 1, 0}
        << QStringList{"labelTitle", "labelSubTitle", "labelChordaneTutorix",
                       "spacer 0x0 Minimum/Expanding", "horizontalLayout_2",
                       "spacer 20x91 Minimum/Expanding", "horizontalLayout"};
    QTest::newRow("horizontalLayout_2") << "QHBoxLayout" << 0 << QList<int>{0, 0, 0}
        << QStringList{hSpacer, "pushButtonIntroContinue", hSpacer};
    QTest::newRow("horizontalLayout") << "QHBoxLayout" << 0 << QList<int>{0, 0}
        << QStringList{hSpacer, "labelWebsite"};

    QTest::newRow("verticalLayout_2") << "QVBoxLayout" << 11 << QList<int>{0, 0, 0, 0}
        << QStringList{"spacer 20x243 Minimum/Expanding", "label_15", "horizontalLayout_4",
                       "spacer 20x242 Minimum/Expanding"};
    QTest::newRow("horizontalLayout_4") << "QHBoxLayout" << 0 << QList<int>{0, 0, 0}
        << QStringList{hSpacer, "pushButtonUserContinue", hSpacer};

    // Nested layouts appear by their own names and have rows of their own further down.
    QTest::newRow("gridLayout_9") << "QGridLayout" << 11 << QList<int>()
        << QStringList{"(0,0) gridLayout_7", "(0,1) gridLayout_8", "(1,0) 1x2 horizontalLayout_3"};
    QTest::newRow("gridLayout_7") << "QGridLayout" << 0 << QList<int>()
        << QStringList{"(3,1) pushButtonSelectExerciseAddFile", "(0,0) 1x2 label_6",
                       "(1,0) 2x2 listWidgetSelectExerciseFiles",
                       "(3,0) pushButtonSelectExerciseRemoveFile",
                       "(4,1) pushButtonSelectExercisePasteClipboard", "(4,0) label_10"};
    QTest::newRow("gridLayout_8") << "QGridLayout" << 0 << QList<int>()
        << QStringList{"(3,1) labelSelectExerciseFilePropWordcount",
                       "(4,1) labelSelectExerciseFilePropDuration",
                       "(0,1) labelSelectExerciseSelFile", "(3,0) label_8",
                       "(1,0) 1x2 plainTextEditSelectExerciseFilePreview", "(4,0) label_9",
                       "(0,0) label_7", "(2,0) label_13",
                       "(2,1) labelSelectExerciseFilePropLanguage"};
    QTest::newRow("horizontalLayout_3") << "QHBoxLayout" << 0 << QList<int>{0, 0}
        << QStringList{hSpacer, "pushButtonSelectExerciseContinue"};

    QTest::newRow("gridLayout_5") << "QGridLayout" << 11 << QList<int>()
        << QStringList{"(0,0) horizontalLayout_5", "(1,0) plainTextEditSentenceExercise",
                       "(2,0) plainTextEditSentenceInput", "(3,0) frameExerciseControls2"};
    QTest::newRow("horizontalLayout_5") << "QHBoxLayout" << 0 << QList<int>{0, 0}
        << QStringList{"frameExerciseControls1", "pushButtonStop"};
    QTest::newRow("horizontalLayout_10") << "QHBoxLayout" << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0}
        << QStringList{"pushButtonStart", "pushButtonPause", "pushButtonRecallBait",
                       "progressBarExerciseProgress", "progressBarExerciseDiff",
                       "progressBarExerciseCorrection", "progressBarExerciseSpeed"};
    QTest::newRow("horizontalLayout_9") << "QHBoxLayout" << 0 << QList<int>{0, 0, 0, 0}
        << QStringList{"groupBox_3", "groupBox_2", "groupBox", "widgetSpeedoMeter"};
    QTest::newRow("gridLayout_2") << "QGridLayout" << 11 << QList<int>()
        << QStringList{"(0,0) checkBoxMarkShowErrors", "(1,0) checkBoxMarkShowWord"};
    // The spacer here is a grid item, so its description gets the "(2,2) " prefix before the
    // shared spacer text.
    QTest::newRow("gridLayout_4") << "QGridLayout" << 11 << QList<int>()
        << QStringList{"(0,0) 1x4 checkBoxReadShowWord", "(2,0) 1x2 checkBoxReadSpeakWord",
                       "(2,2) " + hSpacer, "(2,3) pushButtonExerciseSelectVoice", "(3,0) label",
                       "(3,1) spinBoxReadSpeed", "(3,2) 1x2 label_4",
                       "(1,0) 1x4 checkBoxReadScrollWord"};
    QTest::newRow("gridLayout_3") << "QGridLayout" << 11 << QList<int>()
        << QStringList{"(0,0) 1x2 checkBoxPaceVisual", "(1,0) 1x2 checkBoxPaceTone",
                       "(2,0) label_2", "(2,1) spinBoxPaceSpeed", "(2,2) label_3"};

    QTest::newRow("verticalLayout_3") << "QVBoxLayout" << 11
        << QList<int>{0, 0, 0, 2, 1, 0, 0, 0, 0}
        << QStringList{"horizontalLayout_11", "labelTitle2", "labelSubTitle2", "widgetPlot",
                       "horizontalLayout_8", vSpacer, "horizontalLayout_7", vSpacer,
                       "horizontalLayout_6"};
    QTest::newRow("horizontalLayout_11") << "QHBoxLayout" << 0 << QList<int>{0, 0}
        << QStringList{hSpacer, "pushButtonViewExercise"};
    QTest::newRow("horizontalLayout_8") << "QHBoxLayout" << 0 << QList<int>{0, 0, 0}
        << QStringList{"verticalLayout_6", hSpacer, "verticalLayout_5"};
    QTest::newRow("verticalLayout_6") << "QVBoxLayout" << 0 << QList<int>{0, 0, 0}
        << QStringList{"progressBarResultMinSpeed", "progressBarResultAvSpeed",
                       "progressBarResultMaxSpeed"};
    QTest::newRow("verticalLayout_5") << "QVBoxLayout" << 0 << QList<int>{0, 0, 0, 0, 0, 0}
        << QStringList{"progressBarResultMissing", "progressBarResultExtra",
                       "progressBarResultTypo", "progressBarResultCase",
                       "progressBarResultNospace", "progressBarResultCorrection"};
    QTest::newRow("horizontalLayout_7") << "QHBoxLayout" << 0 << QList<int>{0, 0, 0}
        << QStringList{hSpacer, "pushButtonExamineSaveResults", hSpacer};
    QTest::newRow("horizontalLayout_6") << "QHBoxLayout" << 0 << QList<int>{0, 0, 0, 0, 0}
        << QStringList{"pushButtonExamineRepeatExercise", hSpacer,
                       "pushButtonExamineSelectExercise", hSpacer, "pushButtonExamineQuit"};
}

void TestForm::layouts()
{
    QFETCH(QString, className);
    QFETCH(int, margin);
    QFETCH(QList<int>, stretch);
    QFETCH(QStringList, items);

    const Form &form = *built;
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // Layouts are QObjects in the window's tree, so findChild finds them by name like widgets;
    // QVERIFY stops the test before a null layout is used.
    QLayout *layout = form.window.findChild<QLayout *>(name);
    QVERIFY(layout);
    QCOMPARE(QString::fromLatin1(layout->metaObject()->className()), className);
    // Every listed layout is expected to use spacing 6.
    QCOMPARE(layout->spacing(), 6);
    QCOMPARE(layout->contentsMargins(), QMargins(margin, margin, margin, margin));

    QStringList actual;
    for (int i = 0; i < layout->count(); ++i)
        actual << describeItem(layout, i);
    QCOMPARE(actual, items);

    // qobject_cast to QBoxLayout matches both QHBoxLayout and QVBoxLayout, while grid layouts skip
    // this check and their empty stretch lists go unused.
    if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        QList<int> actualStretch;
        for (int i = 0; i < box->count(); ++i)
            actualStretch << box->stretch(i);
        QCOMPARE(actualStretch, stretch);
    }
}

// The three built-in rows must appear in the order they were written, with no current row.
void TestForm::listItems()
{
    Form form;
    QListWidget *list = form.ui.listWidgetSelectExerciseFiles;
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    QCOMPARE(texts, (QStringList{"Bakker", "Zon", "De Appeldijk"}));
    QCOMPARE(list->currentRow(), -1);
}

// Runs the retranslation check once with sorting off and once with it on.
void TestForm::retranslateKeepsSortingAndRows_data()
{
    QTest::addColumn<bool>("sorting");
    QTest::newRow("sorting off") << false;
    QTest::newRow("sorting on") << true;
}

void TestForm::retranslateKeepsSortingAndRows()
{
    QFETCH(bool, sorting);

    Form form;
    QListWidget *list = form.ui.listWidgetSelectExerciseFiles;
    // Overwriting every text first means the final check only passes if retranslateUi writes the
    // names back.
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setText(QStringLiteral("x"));
    // With every text "x", turning sorting on here has nothing to reorder, so each row is still
    // where setupUi put it when retranslateUi rewrites the texts by row.
    list->setSortingEnabled(sorting);

    // retranslateUi switches sorting off while it writes the rows and then restores the flag it
    // found, which the next check confirms for both rows of data.
    form.ui.retranslateUi(&form.window);
    QCOMPARE(list->isSortingEnabled(), sorting);
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    // Turning sorting back on does not sort again: the rows keep their built-in order.
    QCOMPARE(texts, (QStringList{"Bakker", "Zon", "De Appeldijk"}));
}

void TestForm::textsTranslatedInContextMainWindow()
{
    // The translator is installed only while the Form is built, because setupUi runs the
    // translations then; it is a local, so it must be removed before it is destroyed, and removing
    // it keeps later tests untranslated.
    BracketTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    Form form;
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(form.window.windowTitle(), QStringLiteral("<Chorda Contest>"));
    QCOMPARE(form.ui.pushButtonStart->text(), QStringLiteral("<&Start [F2]>"));
    QCOMPARE(form.ui.progressBarResultTypo->format(), QStringLiteral("<%v typos>"));
    QCOMPARE(form.ui.groupBox->title(), QStringLiteral("<Stroke metronome>"));
    QCOMPARE(form.ui.plainTextEditSelectExerciseFilePreview->toPlainText(),
             QStringLiteral("<Please select a text file>"));
    // Row 2's bracketed text shows that list items go through the same context as the other texts.
    QCOMPARE(form.ui.listWidgetSelectExerciseFiles->item(2)->text(),
             QStringLiteral("<De Appeldijk>"));
    QCOMPARE(form.ui.labelWebsite->text(), QStringLiteral("<https://chorda-contest.example>"));
    // The style sheet is not a text to translate.
    QVERIFY(form.window.styleSheet().startsWith(QStringLiteral("/*")));
    // Untouched by a translator: the speed bars keep Qt's own format.
    QCOMPARE(form.ui.progressBarResultAvSpeed->format(), QStringLiteral("%p%"));
}

// A label's buddy is the widget that gets focus when the label's Alt letter is pressed;
// mnemonicsFocusBuddies checks two of these with real key presses.
void TestForm::buddies()
{
    Form form;
    QCOMPARE(form.ui.label_6->buddy(), form.ui.listWidgetSelectExerciseFiles);
    QCOMPARE(form.ui.label_7->buddy(), form.ui.plainTextEditSelectExerciseFilePreview);
    QCOMPARE(form.ui.label->buddy(), form.ui.spinBoxReadSpeed);
    QCOMPARE(form.ui.label_2->buddy(), form.ui.spinBoxPaceSpeed);
}

// The key is stored as an int. The letters come from the labels: "&My personal text files:" marks
// M, and "Pre&view:" marks V.
void TestForm::mnemonicsFocusBuddies_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused");

    QTest::newRow("Alt+M") << int(Qt::Key_M) << "listWidgetSelectExerciseFiles";
    QTest::newRow("Alt+V") << int(Qt::Key_V) << "plainTextEditSelectExerciseFilePreview";
}

// The select-exercise page must be shown and the window active, because Alt shortcuts only fire in
// the active window.
void TestForm::mnemonicsFocusBuddies()
{
    QFETCH(int, key);
    QFETCH(QString, focused);

    Form form;
    QVERIFY(form.showPage(2));
    QTest::keyClick(&form.window, Qt::Key(key), Qt::AltModifier);
    QWidget *focus = QApplication::focusWidget();
    // A null focus widget becomes an empty name, so the comparison fails with a message instead of
    // a crash.
    QCOMPARE(focus ? focus->objectName() : QString(), focused);
}

// Pages 0 to 4 of the stack, with readable row names.
void TestForm::mnemonicsOneControlEach_data()
{
    QTest::addColumn<int>("page");
    const char *pages[] = {"intro", "user", "select exercise", "exercise", "results"};
    for (int page = 0; page < 5; ++page)
        QTest::newRow(pages[page]) << page;
}

// Qt presses a button for its Alt letter only when no other control of the page marks the same
// letter; otherwise the letter only moves the focus from one of them to the next.
void TestForm::mnemonicsOneControlEach()
{
    // Only texts are read, so the shared form built in initTestCase is enough.
    QFETCH(int, page);
    QMap<QString, QStringList> owners; // letter -> controls marking it
    for (const QWidget *w : built->ui.stackedWidgetMain->widget(page)->findChildren<QWidget *>()) {
        QString text;
        // Check boxes count as buttons here through QAbstractButton; group boxes contribute their
        // title, the only text they show.
        if (auto *button = qobject_cast<const QAbstractButton *>(w))
            text = button->text();
        else if (auto *label = qobject_cast<const QLabel *>(w))
            text = label->text();
        else if (auto *box = qobject_cast<const QGroupBox *>(w))
            text = box->title();
        // mnemonic() gives Alt plus the letter after a single "&" and an empty sequence when there
        // is none. So "&Visual" yields Alt+V and "V&oice..." yields Alt+O, and these two controls
        // on the exercise page do not clash.
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        if (!mnemonic.isEmpty())
            owners[mnemonic.toString()] << w->objectName();
    }
    // Every page is expected to mark at least one letter, so an empty map fails.
    QVERIFY(!owners.isEmpty());
    QStringList shared;
    // Each letter claimed by two or more controls becomes one entry such as "Alt+X: a, b", and all
    // of them are reported together.
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().size() > 1)
            shared << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    }
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral("; "))));
}

// The exercise page is shown and active so that key and mouse events behave as they would for a
// user.
void TestForm::exerciseViewRefusesEditsAndSelection()
{
    Form form;
    QVERIFY(form.showPage(3));
    QPlainTextEdit *view = form.ui.plainTextEditSentenceExercise;
    const QString text = QStringLiteral("Komt een vrouw bij de bakker en vraagt om brood.");
    view->setPlainText(text);
    view->setFocus();

    // Events go straight to the view, so typing, deleting, Return, select-all and Shift+End are
    // all tried even though the view takes no focus.
    QTest::keyClicks(view, QStringLiteral("abc "));
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(view->toPlainText(), text);
    QVERIFY(!view->textCursor().hasSelection());

    // Mouse events go to the viewport, the child that handles them in a plain text edit.
    QWidget *viewport = view->viewport();
    const QPoint from(5, 10);
    const QPoint to(viewport->width() - 5, 10);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    // The drag is built by hand with the left button held, since QTest's mouse helpers send no
    // move with a button down; the drag runs from near the left edge to near the right edge on one
    // line.
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    // A double click would normally select the word under it, so it is checked together with the
    // drag.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, from);
    QVERIFY(!view->textCursor().hasSelection());
    QCOMPARE(view->toPlainText(), text);
}

// The preview is shown on its page and given focus, so the key presses reach it as they would for
// a user.
void TestForm::previewIsReadOnly()
{
    Form form;
    QVERIFY(form.showPage(2));
    QPlainTextEdit *preview = form.ui.plainTextEditSelectExerciseFilePreview;
    QVERIFY(preview->isReadOnly());
    preview->setFocus();
    // Ctrl+End puts the cursor at the end, where any typed text would be appended if the view
    // accepted it.
    QTest::keyClick(preview, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(preview, QStringLiteral("abc"));
    QTest::keyClick(preview, Qt::Key_Backspace);
    QTest::keyClick(preview, Qt::Key_Return);
    QCOMPARE(preview->toPlainText(), QStringLiteral("Please select a text file"));
}

// Each list gives, in Tab order, the form widgets that receive focus on that page; children of a
// widget are counted under that widget.
void TestForm::tabOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("intro") << 0 << QStringList{"pushButtonIntroContinue"};
    QTest::newRow("user") << 1 << QStringList{"pushButtonUserContinue"};
    QTest::newRow("select exercise") << 2
        << QStringList{"pushButtonSelectExerciseAddFile", "listWidgetSelectExerciseFiles",
                       "pushButtonSelectExerciseRemoveFile",
                       "pushButtonSelectExercisePasteClipboard",
                       "plainTextEditSelectExerciseFilePreview",
                       "pushButtonSelectExerciseContinue"};
    QTest::newRow("exercise") << 3
        << QStringList{"pushButtonStart", "pushButtonPause", "pushButtonRecallBait",
                       "pushButtonStop", "plainTextEditSentenceInput", "checkBoxMarkShowErrors",
                       "checkBoxMarkShowWord", "checkBoxReadShowWord", "checkBoxReadSpeakWord",
                       "pushButtonExerciseSelectVoice", "spinBoxReadSpeed",
                       "checkBoxReadScrollWord", "checkBoxPaceVisual", "checkBoxPaceTone",
                       "spinBoxPaceSpeed", "widgetSpeedoMeter"};
    QTest::newRow("results") << 4
        << QStringList{"pushButtonViewExercise", "widgetPlot", "pushButtonExamineSaveResults",
                       "pushButtonExamineRepeatExercise", "pushButtonExamineSelectExercise",
                       "pushButtonExamineQuit"};
}

void TestForm::tabOrder()
{
    QFETCH(int, page);
    QFETCH(QStringList, order);

    // Walks the focus chain as Tab does: widgets that take focus by Tab, without a focus proxy,
    // visible and enabled. A widget inside a form widget (a spin box's editor, a legend entry of
    // the plot) stands for that form widget.
    Form form;
    QVERIFY(form.showPage(page));
    QWidget *pageWidget = form.ui.stackedWidgetMain->widget(page);
    // Only the page and widgets whose exact class is QFrame or QGroupBox count as containers. The
    // class name is compared rather than using inheritance because QLabel and the text edits also
    // derive from QFrame and would otherwise count too.
    auto isContainer = [pageWidget](const QWidget *w) {
        const char *className = w->metaObject()->className();
        return w == pageWidget || qstrcmp(className, "QFrame") == 0
               || qstrcmp(className, "QGroupBox") == 0;
    };
    QStringList visited;
    // The focus chain is a ring over the whole window, so the walk starts just after the page and
    // stops when it comes back to it; the first check drops widgets from other pages.
    for (QWidget *w = pageWidget->nextInFocusChain(); w != pageWidget; w = w->nextInFocusChain()) {
        if (!pageWidget->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()
            || !w->isVisibleTo(pageWidget) || !w->isEnabled())
            continue;
        // Climbs to the topmost widget below a container. For example, the editor inside
        // spinBoxReadSpeed has spinBoxReadSpeed as its parent, whose parent groupBox_2 is a
        // container, so it is listed as spinBoxReadSpeed. The page is always a container, so the
        // climb ends before reaching a null parent.
        QWidget *owner = w;
        while (!isContainer(owner->parentWidget()))
            owner = owner->parentWidget();
        // Consecutive stops inside one form widget collapse into one entry; if the same widget
        // came up again later, it would be listed a second time.
        if (visited.isEmpty() || visited.last() != owner->objectName())
            visited << owner->objectName();
    }
    QCOMPARE(visited, order);
}

// During a run the keyboard stays with the typing box: the exercise view takes no focus, the
// buttons, check boxes and the dial take it from Tab alone, not from a click. The spin boxes take
// it as usual; the window keeps a click from giving it to them during a run.
void TestForm::exercisePageFocus()
{
    Form form;
    QWidget *page = form.ui.pageExercise;
    // These three policies are fixed values, unlike the spin boxes below, which follow the
    // default.
    QCOMPARE(form.ui.plainTextEditSentenceExercise->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form.ui.plainTextEditSentenceInput->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(form.ui.widgetSpeedoMeter->focusPolicy(), Qt::TabFocus);
    const QList<QAbstractButton *> buttons = page->findChildren<QAbstractButton *>();
    // The page holds five push buttons and seven check boxes, so the count fails as soon as a
    // button is added or removed.
    QCOMPARE(buttons.size(), 12);
    for (const QAbstractButton *button : buttons)
        QVERIFY2(button->focusPolicy() == Qt::TabFocus, qPrintable(button->objectName()));
    // A default-built QSpinBox provides the expected policy, so the check follows whatever the
    // spin box class uses by default.
    for (const QSpinBox *spinBox : page->findChildren<QSpinBox *>())
        QCOMPARE(spinBox->focusPolicy(), QSpinBox().focusPolicy());
}

// QTEST_MAIN supplies main with an application object for the widgets; the moc include that
// follows compiles the meta-object of TestForm, whose Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
