#include "benchmarks.h"
#include "benchtexts.h"

#include "exercisesentenceinput.h"
#include "mainwindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A main window on screen on its exercise page during a run, with an exercise text and a typed
// text in place. The read and pace timers are kept from ticking into a measurement; the read
// timer still counts as running, as it does during a run, when changes of the typed text scroll
// the exercise view.
class CExerciseWindow
{
public:
    CExerciseWindow(const QString &exercise, const QString &typed)
    {
        Window.ExerciseTexts[0] = QStringLiteral("Bench\n") + exercise;
        Window.show();
        Widget<QListWidget>("listWidgetSelectExerciseFiles")->setCurrentRow(-1);
        Widget<QListWidget>("listWidgetSelectExerciseFiles")->setCurrentRow(0);
        Widget<QPushButton>("pushButtonSelectExerciseContinue")->click();
        Widget<QPushButton>("pushButtonStart")->click();
        Window.ReadTimer.start(24 * 3600 * 1000);
        Window.PaceTimer.stop();
        Input = Widget<CExerciseSentenceInput>("plainTextEditSentenceInput");
        Input->setPlainText(typed);
        Input->moveCursor(QTextCursor::End);
        // On screen, so that what is measured includes the painting.
        QElapsedTimer waited;
        waited.start();
        while (!Window.windowHandle()->isExposed()) {
            if (waited.elapsed() > 10000)
                qFatal("the main window does not come on screen");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        Examine();
    }

    // One examination as the typing box's timer makes it, and what it leaves for the screen.
    void Examine()
    {
        QMetaObject::invokeMethod(Input, "slot_ExamineInput", Qt::DirectConnection);
        QCoreApplication::sendPostedEvents();
    }

    // Typed at the end of the typing box, with what it leaves for the screen.
    void Type(const QString &text)
    {
        Input->moveCursor(QTextCursor::End);
        Input->insertPlainText(text);
        QCoreApplication::sendPostedEvents();
    }

    // "Stop/Examine", and the results page it leaves for the screen.
    void Stop()
    {
        Widget<QPushButton>("pushButtonStop")->click();
        QCoreApplication::sendPostedEvents();
    }

    // Puts the target where the next read tick takes it to the next word; after the last word,
    // back to the first.
    void TargetBeforeNextWord()
    {
        const QString &text = Window.ExerciseText;
        int position = Window.ReadPosition;
        while (position < text.size() && !text.at(position).isSpace())
            ++position;
        Window.ReadPosition = position < text.size() ? position + 1 : 0;
    }

    // One tick of the read timer, and what it leaves for the screen.
    void Tick()
    {
        Window.slot_ReadInterval();
        QCoreApplication::sendPostedEvents();
    }

    void ShowExercisePage()
    {
        Widget<QStackedWidget>("stackedWidgetMain")->setCurrentIndex(3);
        QCoreApplication::sendPostedEvents();
    }

    void SetTyped(const QString &typed)
    {
        Input->setPlainText(typed);
        Input->moveCursor(QTextCursor::End);
        QCoreApplication::sendPostedEvents();
    }

    void Key(Qt::Key key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(Input, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(Input, &release);
        QCoreApplication::sendPostedEvents();
    }

private:
    template <typename T>
    T *Widget(const char *name)
    {
        T *widget = Window.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget named %s", name);
        return widget;
    }

    MainWindow Window;
    CExerciseSentenceInput *Input = nullptr;
};

namespace {

// Made once, when first needed: a window with a long text takes a while to set up.
class CLazyWindow
{
public:
    CLazyWindow(QString exercise, QString typed)
        : Exercise(std::move(exercise))
        , Typed(std::move(typed))
    {
    }

    CExerciseWindow &Get()
    {
        if (!Window)
            Window = std::make_unique<CExerciseWindow>(Exercise, Typed);
        return *Window;
    }

    int TypedSize() const { return Typed.size(); }

private:
    QString Exercise;
    QString Typed;
    std::unique_ptr<CExerciseWindow> Window;
};

// A window with a typed text and what the typist types next, word by word.
struct CGoingOn
{
    CLazyWindow Window;
    QString Typed;
    QStringList Words; // each with the separator before it
};

std::shared_ptr<CGoingOn> GoingOn(const CBenchTexts &texts, int typedSize)
{
    const CBenchTexts::Typing typing = texts.TypedWithCount(typedSize, 20);
    const QString exercise = texts.Exercise(typedSize + 6000);
    // The typed text reaches up to the separator before the compared part's last word.
    const int typedUpTo = int(typing.Exercise.lastIndexOf(QRegularExpression(QStringLiteral("\\s"))));
    QStringList words;
    QRegularExpressionMatchIterator next =
        QRegularExpression(QStringLiteral("\\s\\S+")).globalMatch(exercise, typedUpTo);
    while (next.hasNext() && words.size() < 400)
        words << next.next().captured();
    return std::make_shared<CGoingOn>(CGoingOn{{exercise, typing.Typed}, typing.Typed, words});
}

// One more word typed before each examination, so that the marks move; after the last word the
// typed text starts again. Only the examinations are measured.
void RunGoingOn(benchmark::State &state, const std::shared_ptr<CGoingOn> &going)
{
    CExerciseWindow &window = going->Window.Get();
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (next == going->Words.size()) {
            window.SetTyped(going->Typed);
            window.Examine();
            next = 0;
        }
        window.Type(going->Words.at(next++));
        state.ResumeTiming();
        window.Examine();
    }
    state.counters["chars"] = going->Typed.size();
}

void RunExamination(benchmark::State &state, const std::shared_ptr<CLazyWindow> &lazy)
{
    CExerciseWindow &window = lazy->Get();
    for (auto _ : state)
        window.Examine();
    state.counters["chars"] = lazy->TypedSize();
}

// Stop pressed on the exercise page; the way back to it is not measured.
void RunStop(benchmark::State &state, const std::shared_ptr<CLazyWindow> &lazy)
{
    CExerciseWindow &window = lazy->Get();
    for (auto _ : state) {
        window.Stop();
        state.PauseTiming();
        window.ShowExercisePage();
        state.ResumeTiming();
    }
    state.counters["chars"] = lazy->TypedSize();
}

// A key typed, a letter or a Space (which examines the typed text); the Backspace that takes it
// away again is not measured.
void RunKey(benchmark::State &state, const std::shared_ptr<CLazyWindow> &lazy, Qt::Key key,
            const QString &text)
{
    CExerciseWindow &window = lazy->Get();
    for (auto _ : state) {
        window.Key(key, text);
        state.PauseTiming();
        window.Key(Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
    state.counters["chars"] = lazy->TypedSize();
}

// A read tick that moves the target word underline to the next word, word after word. The ticks
// between two words mark nothing anew and are not measured.
void RunTick(benchmark::State &state, const std::shared_ptr<CLazyWindow> &lazy)
{
    CExerciseWindow &window = lazy->Get();
    for (auto _ : state) {
        state.PauseTiming();
        window.TargetBeforeNextWord();
        state.ResumeTiming();
        window.Tick();
    }
    state.counters["chars"] = lazy->TypedSize();
}

// Letters, Spaces and read ticks in a window.
void RegisterTyping(const std::string &name, const std::shared_ptr<CLazyWindow> &window)
{
    Repeated(benchmark::RegisterBenchmark(("Key/" + name).c_str(), RunKey, window, Qt::Key_A,
                                          QStringLiteral("a")));
    Repeated(benchmark::RegisterBenchmark(("Space/" + name).c_str(), RunKey, window,
                                          Qt::Key_Space, QStringLiteral(" ")));
    Repeated(benchmark::RegisterBenchmark(("Tick/" + name).c_str(), RunTick, window));
}

} // namespace

void RegisterWindowBenchmarks(const CBenchTexts &texts)
{
    const QString typed = texts.TypedWithShare(1800, 0.05).Typed;
    const std::vector<std::pair<std::string, int>> sizes = {{"2KB", 2000}, {"1MB", 1000000}};
    for (const auto &[name, size] : sizes) {
        const auto window = std::make_shared<CLazyWindow>(texts.Exercise(size), typed);
        Repeated(benchmark::RegisterBenchmark(("Examination/" + name).c_str(), RunExamination,
                                              window));
        RegisterTyping(name, window);
    }
    // A long text in paragraphs of about 2 KB and as one paragraph, which Qt lays out whole again
    // after each change of its marks.
    RegisterTyping("200KB", std::make_shared<CLazyWindow>(texts.Exercise(200000), typed));
    for (const auto &[name, size] :
         {std::make_pair("200KB", 200000), std::make_pair("1MB", 1000000)})
        RegisterTyping(std::string(name) + "-paragraph",
                       std::make_shared<CLazyWindow>(
                           CBenchTexts::OneParagraph(texts.Exercise(size)), typed));
    // Stop in a window of its own: it ends the recording that the examinations above add to.
    Repeated(benchmark::RegisterBenchmark(
        "Stop/1MB", RunStop, std::make_shared<CLazyWindow>(texts.Exercise(1000000), typed)));
    // A word list of one word per line, typed line by line.
    const auto wordList = std::make_shared<CLazyWindow>(
        CBenchTexts::WordList(texts.Exercise(1000000)), CBenchTexts::WordList(typed));
    Repeated(benchmark::RegisterBenchmark("Examination/1MB-words", RunExamination, wordList));

    for (const auto &[name, size] : {std::make_pair("2KB", 2000), std::make_pair("34KB", 34000)})
        Repeated(benchmark::RegisterBenchmark((std::string("GoingOn/") + name).c_str(), RunGoingOn,
                                              GoingOn(texts, size)));
}
