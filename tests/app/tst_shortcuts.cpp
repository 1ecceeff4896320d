// The exercise page's Alt shortcuts during a run, with the window active as the typist has it:
// a button or check box does what it says and the keys stay with the typing box, a label takes
// the focus to its field, and a pause hands no key to another control.

#include "exercisesentenceinput.h"
#include "mainwindow.h"
#include "windowprobe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace WindowProbe;

namespace {

QWidget *Focused()
{
    return QApplication::focusWidget();
}

QString FocusedName()
{
    const QWidget *focus = Focused();
    return focus ? focus->objectName() : QString();
}

// Typed to the widget with the keyboard, as the typist's keys go.
void Type(const QString &text)
{
    QTest::keyClicks(Focused(), text);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(Focused(), key, modifiers);
}

// Alt and the letter that the text marks, sent where the keys go, so that the window's shortcut
// map sees it first.
bool PressShortcutOf(const QString &text)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    if (mnemonic.isEmpty())
        return false;
    PressKey(Qt::Key(mnemonic[0] & ~Qt::KeyboardModifierMask), Qt::AltModifier);
    return true;
}

} // namespace

class TestShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonsAndCheckBoxesAct_data();
    void buttonsAndCheckBoxesAct();
    void labelsTakeTheirFields_data();
    void labelsTakeTheirFields();
    void pauseHandsNoKeyToAControl_data();
    void pauseHandsNoKeyToAControl();

private:
    template <typename T = QWidget>
    T *W(const char *name) const { return Find<T>(*Window, name); }
    CExerciseSentenceInput *Input() const
    {
        return W<CExerciseSentenceInput>("plainTextEditSentenceInput");
    }
    bool IsRunning() const { return !W<QPushButton>("pushButtonStart")->isEnabled(); }
    // What a stray key could change on the page: the check marks and the spin boxes' values.
    QStringList Settings() const;

    std::unique_ptr<MainWindow> Window;
};

void TestShortcuts::initTestCase()
{
    Q_INIT_RESOURCE(res);
}

// A run of the first exercise under way, the window active.
void TestShortcuts::init()
{
    Window = std::make_unique<MainWindow>();
    Window->show();
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    W<QPushButton>("pushButtonUserContinue")->click();
    W<QPushButton>("pushButtonSelectExerciseContinue")->click();
    PressKey(Qt::Key_F2);
    QVERIFY(IsRunning());
    QCOMPARE(Focused(), Input());
}

void TestShortcuts::cleanup()
{
    Window.reset();
}

QStringList TestShortcuts::Settings() const
{
    QStringList settings;
    for (const QCheckBox *box : Window->findChildren<QCheckBox *>())
        settings << box->objectName() + QLatin1Char(box->isChecked() ? '+' : '-');
    for (const QSpinBox *spinBox : Window->findChildren<QSpinBox *>())
        settings << spinBox->objectName() + QLatin1Char('=') + QString::number(spinBox->value());
    return settings;
}

void TestShortcuts::buttonsAndCheckBoxesAct_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name :
         {"checkBoxMarkShowErrors", "checkBoxMarkShowWord", "checkBoxReadShowWord",
          "checkBoxReadScrollWord", "checkBoxReadSpeakWord", "pushButtonExerciseSelectVoice",
          "checkBoxPaceVisual", "checkBoxPaceTone"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The shortcut clicks its control as a click that can be seen does, 100 ms later; the word
// before it and the word after it both land in the typing box.
void TestShortcuts::buttonsAndCheckBoxesAct()
{
    QFETCH(QString, name);
    auto *button = W<QAbstractButton>(qPrintable(name));
    const bool checkedBefore = button->isChecked();
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    Type(QStringLiteral("Komt "));
    QVERIFY(PressShortcutOf(button->text()));
    QVERIFY2(button->isDown(), "the shortcut does not press its control");
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(button->isChecked(), button->isCheckable() && !checkedBefore);
    Type(QStringLiteral("een vrouw "));

    QCOMPARE(FocusedName(), Input()->objectName());
    QCOMPARE(Input()->toPlainText(), QStringLiteral("Komt een vrouw "));
    QVERIFY(IsRunning());
}

void TestShortcuts::labelsTakeTheirFields_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("speed") << "label";
    QTest::newRow("pace") << "label_2";
}

// The typist asked for the field: the arrow keys step it, and F2 pauses and resumes from there.
void TestShortcuts::labelsTakeTheirFields()
{
    QFETCH(QString, label);
    auto *labelWidget = W<QLabel>(qPrintable(label));
    auto *field = qobject_cast<QSpinBox *>(labelWidget->buddy());
    QVERIFY(field);
    const int value = field->value();

    Type(QStringLiteral("Komt "));
    QVERIFY(PressShortcutOf(labelWidget->text()));
    QCOMPARE(FocusedName(), field->objectName());
    QVERIFY(IsRunning());
    PressKey(Qt::Key_Up);
    QCOMPARE(field->value(), value + field->singleStep());

    PressKey(Qt::Key_F2);
    QVERIFY(!IsRunning());
    PressKey(Qt::Key_F2);
    QVERIFY(IsRunning());
    QCOMPARE(FocusedName(), Input()->objectName());
    Type(QStringLiteral("een "));
    QCOMPARE(Input()->toPlainText(), QStringLiteral("Komt een "));
}

void TestShortcuts::pauseHandsNoKeyToAControl_data()
{
    QTest::addColumn<QString>("pause"); // "Alt", "F2" or "click"
    QTest::addColumn<QString>("resume"); // "Alt" or "F2"
    QTest::newRow("Alt+P, then F2") << "Alt" << "F2";
    QTest::newRow("F2, then Alt+S") << "F2" << "Alt";
    QTest::newRow("a click on Pause, then F2") << "click" << "F2";
}

// The paused typing box takes no keys, and none of them reaches another control: a Space toggles
// no check box, a digit changes no spin box. After the resume the keys are the typing box's again.
void TestShortcuts::pauseHandsNoKeyToAControl()
{
    QFETCH(QString, pause);
    QFETCH(QString, resume);
    auto *pauseButton = W<QPushButton>("pushButtonPause");
    auto *startButton = W<QPushButton>("pushButtonStart");

    Type(QStringLiteral("Voor "));
    if (pause == QLatin1String("Alt")) {
        QVERIFY(PressShortcutOf(pauseButton->text()));
        QVERIFY2(pauseButton->isDown(), "the shortcut does not press Pause");
    } else if (pause == QLatin1String("F2")) {
        PressKey(Qt::Key_F2);
    } else {
        QTest::mouseClick(pauseButton, Qt::LeftButton);
    }
    QTRY_VERIFY(!IsRunning());
    QVERIFY(!Input()->isEnabled());

    const QStringList settings = Settings();
    Type(QStringLiteral("niets 1 "));
    QCOMPARE(Settings(), settings);
    QCOMPARE(Input()->toPlainText(), QStringLiteral("Voor "));
    QVERIFY(!IsRunning());

    if (resume == QLatin1String("Alt"))
        QVERIFY(PressShortcutOf(startButton->text()));
    else
        PressKey(Qt::Key_F2);
    QTRY_VERIFY(IsRunning());
    QCOMPARE(FocusedName(), Input()->objectName());
    Type(QStringLiteral("niets "));
    QCOMPARE(Input()->toPlainText(), QStringLiteral("Voor niets "));
}

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
