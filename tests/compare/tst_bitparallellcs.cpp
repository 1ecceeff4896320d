// The longest common subsequence in linear memory, held against the table of dynamic
// programming. Small trace budgets and rare counts make small sequences take every road: cuts
// down to single elements, masks read from any bit of a word, and numbers kept by their places.

#include "bitparallellcs.h"
#include "scriptchecks.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

// Empty when the matches are a common subsequence, else what is wrong with them.
QString Fault(const std::vector<int> &first, const std::vector<int> &second,
              const std::vector<CBitParallelLcs::Match> &matches)
{
    int lastFirst = -1;
    int lastSecond = -1;
    for (const CBitParallelLcs::Match &match : matches) {
        if (match.First <= lastFirst || match.Second <= lastSecond
            || match.First >= int(first.size()) || match.Second >= int(second.size()))
            return QStringLiteral("out of order at %1/%2").arg(match.First).arg(match.Second);
        if (first[size_t(match.First)] != second[size_t(match.Second)])
            return QStringLiteral("unequal at %1/%2").arg(match.First).arg(match.Second);
        lastFirst = match.First;
        lastSecond = match.Second;
    }
    return QString();
}

} // namespace

class TestBitParallelLcs : public QObject
{
    Q_OBJECT

private slots:
    void findsALongestCommonSubsequence_data();
    void findsALongestCommonSubsequence();
    void emptyAndEqualSequences();
};

void TestBitParallelLcs::findsALongestCommonSubsequence_data()
{
    QTest::addColumn<int>("traceWords");
    QTest::addColumn<int>("rareCount");

    QTest::newRow("defaults") << (1 << 18) << 64;
    QTest::newRow("every piece cut") << 1 << 64;
    QTest::newRow("small pieces, every number a mask") << 8 << 0;
    QTest::newRow("small pieces, every number by its places") << 8 << 1000000;
    QTest::newRow("mixed") << 40 << 3;
}

void TestBitParallelLcs::findsALongestCommonSubsequence()
{
    QFETCH(int, traceWords);
    QFETCH(int, rareCount);

    QRandomGenerator random(20261217);
    // One object for all rounds: what an earlier search left in its memory must not matter.
    CBitParallelLcs lcs(size_t(traceWords), rareCount);
    std::vector<CBitParallelLcs::Match> matches;
    for (int round = 0; round < 600; ++round) {
        // Lengths around multiples of 64, a few numbers or many, and large numbers.
        const int alphabet = 1 + random.bounded(round % 3 == 0 ? 4 : 400);
        const int base = random.bounded(2) ? 0 : 70000;
        std::vector<int> first(size_t(random.bounded(round % 10 == 0 ? 700 : 200)));
        std::vector<int> second(size_t(random.bounded(round % 10 == 0 ? 700 : 200)));
        for (int &number : first)
            number = base + random.bounded(alphabet);
        for (int &number : second)
            number = base + random.bounded(alphabet);
        if (round % 4 == 1 && !first.empty()) { // the second is the first with changes
            second = first;
            for (int changes = random.bounded(30); changes > 0; --changes) {
                const size_t at = size_t(random.bounded(int(second.size())));
                if (random.bounded(2))
                    second.erase(second.begin() + std::ptrdiff_t(at));
                else
                    second.insert(second.begin() + std::ptrdiff_t(at), base + alphabet);
                if (second.empty())
                    break;
            }
        }

        lcs.Find(first, second, &matches);
        const QString where = QStringLiteral("round %1: %2 against %3 elements")
                                  .arg(round)
                                  .arg(first.size())
                                  .arg(second.size());
        const QString fault = Fault(first, second, matches);
        QVERIFY2(fault.isEmpty(), qPrintable(where + QStringLiteral(", ") + fault));
        QVERIFY2(int(matches.size()) == LcsLength(first, second), qPrintable(where));
    }
}

void TestBitParallelLcs::emptyAndEqualSequences()
{
    CBitParallelLcs lcs(1, 0);
    std::vector<CBitParallelLcs::Match> matches = {{5, 5}};
    lcs.Find({}, {}, &matches);
    QVERIFY(matches.empty());
    lcs.Find({1, 2, 3}, {}, &matches);
    QVERIFY(matches.empty());
    lcs.Find({}, {1, 2}, &matches);
    QVERIFY(matches.empty());

    const std::vector<int> same = {4, 4, 7, 0, 4};
    lcs.Find(same, same, &matches);
    QCOMPARE(int(matches.size()), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(matches[size_t(i)].First, i);
        QCOMPARE(matches[size_t(i)].Second, i);
    }
}

QTEST_GUILESS_MAIN(TestBitParallelLcs)

#include "tst_bitparallellcs.moc"
