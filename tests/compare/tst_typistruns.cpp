#include "examineresult.h"
#include "typistruns.h"

#include <QtTest>

using TypistRuns::Counts;
using TypistRuns::Run;

// Thousands of runs of a model of typists, each with known mistakes: the results page must show
// what the typist did.
class TestTypistRuns : public QObject
{
    Q_OBJECT

private slots:
    void runsShownAsTyped();
};

namespace {

Counts Shown(const Run &run)
{
    CExamineResult result;
    result.ExamineFinished(run.Exercise, run.Typed);
    result.Count();
    return {result.CountTypo, result.CountCase, result.CountMissing, result.CountExtra,
            result.CountNospace};
}

} // namespace

// Runs of one mistake must all be shown exactly, of two to four nearly all: where mistakes
// come close, a few can be read in more than one way.
void TestTypistRuns::runsShownAsTyped()
{
    const int runsPerCount = 1500;
    QVector<int> runs(5);
    QVector<int> exact(5);
    QStringList wrong;
    for (int mistakes = 1; mistakes <= 4; ++mistakes) {
        for (int i = 0; i < runsPerCount; ++i) {
            const quint32 seed = quint32(10000 * mistakes + i);
            const Run run = TypistRuns::CGenerator(seed).Make(mistakes, i % 3);
            const Counts shown = Shown(run);
            ++runs[run.Mistakes];
            if (shown == run.Expected) {
                ++exact[run.Mistakes];
            } else if (wrong.size() < 20) {
                wrong << QStringLiteral("seed %1 (%2 mistakes): %3\n  expected %4\n  shown    %5\n"
                                        "  typed: %6")
                             .arg(seed)
                             .arg(run.Mistakes)
                             .arg(run.Story, run.Expected.ToString(), shown.ToString(), run.Typed);
            }
        }
    }
    for (const QString &line : qAsConst(wrong))
        qInfo().noquote() << line;
    for (int mistakes = 0; mistakes <= 4; ++mistakes)
        qInfo("%d mistakes: %d of %d runs shown exactly", mistakes, exact[mistakes],
              runs[mistakes]);
    QCOMPARE(exact[0], runs[0]);
    QCOMPARE(exact[1], runs[1]);
    for (int mistakes = 2; mistakes <= 4; ++mistakes)
        QVERIFY2(exact[mistakes] >= 0.99 * runs[mistakes], qPrintable(QString::number(mistakes)));
}

QTEST_GUILESS_MAIN(TestTypistRuns)

#include "tst_typistruns.moc"
