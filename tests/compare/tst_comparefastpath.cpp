// Compare takes a faster road than the plain one (a scan for the tokens, numbers for them, its
// own run of dtl's algorithm); these tests hold it to exactly the plain road's results.

#include "examinediff.h"
#include "runstext.h"
#include "scriptchecks.h"
#include "examineresult.h"
#include "tokendiff.h"

#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <random>
#include <vector>

namespace {

const QChar LineSeparator = QChar(QChar::LineSeparator);

// Where the tokens of the regular-expression split end.
std::vector<int> SplitEnds(const QString &text, bool wordMode)
{
    std::vector<int> ends;
    int end = 0;
    for (const QString &token : CExamineDiff::SplitTokens(text, wordMode))
        ends.push_back(end += token.size());
    return ends;
}

// Everything a comparison leaves for its readers, the findings of the classification included.
QString State(const CExamineDiff &diff, bool same, const QString &exercise, const QString &typed)
{
    CExamineResult result;
    result.Examine(diff, exercise, typed);
    const int total = result.Count();
    QStringList findings;
    for (const CExamineError &error : qAsConst(result.Errors))
        findings << QStringLiteral("%1 \"%2\" \"%3\" %4")
                        .arg(error.Position)
                        .arg(error.Expected, error.Typed)
                        .arg(error.Type);
    return QStringLiteral("same %1, positions %2/%3\nmissing %4\nextra %5\nfindings (%6) %7\n"
                          "script\n%8")
        .arg(same)
        .arg(diff.PosExercise)
        .arg(diff.PosInput)
        .arg(Runs(diff.MissingRuns), Runs(diff.ExtraRuns))
        .arg(total)
        .arg(findings.join(QStringLiteral("; ")), diff.SesText);
}

// Empty when every paired run is paired with a run that is paired with it, else the first that
// is not.
QString OneWayPair(const CExamineDiff &diff)
{
    const auto check = [](const QList<CDiffRun> &runs, const QList<CDiffRun> &others,
                          const char *side) {
        for (int i = 0; i < runs.size(); ++i) {
            const int pair = runs.at(i).PairIndex;
            if (pair >= 0 && (pair >= others.size() || others.at(pair).PairIndex != i))
                return QStringLiteral("%1 run %2 points at %3").arg(QLatin1String(side)).arg(i).arg(pair);
        }
        return QString();
    };
    const QString missing = check(diff.MissingRuns, diff.ExtraRuns, "missing");
    return missing.isEmpty() ? check(diff.ExtraRuns, diff.MissingRuns, "extra") : missing;
}

// The length of a longest common subsequence of the two texts' tokens.
int CommonTokens(const QString &exercise, const QString &typed, bool wordMode)
{
    QHash<QString, int> numbers;
    const auto numbered = [&numbers, wordMode](const QString &text) {
        std::vector<int> tokens;
        for (const QString &token : CExamineDiff::SplitTokens(text, wordMode))
            tokens.push_back(*numbers.insert(token, numbers.value(token, numbers.size())));
        return tokens;
    };
    const std::vector<int> first = numbered(exercise);
    return LcsLength(first, numbered(typed));
}

// Random texts with many repeated words, so that many scripts are equally short and dtl's choice
// among them shows. Words and separators come with digits, underscores, combining marks,
// characters above U+00FF (a surrogate pair too) and line breaks.
class CTextMaker
{
public:
    explicit CTextMaker(quint32 seed)
        : Random(seed)
    {
    }

    QString Pick(const QStringList &list) { return list.at(Random.bounded(list.size())); }
    int Bounded(int highest) { return Random.bounded(highest); }

    QStringList Words(int count)
    {
        QStringList words;
        for (int i = 0; i < count; ++i)
            words << Pick(Vocabulary);
        return words;
    }

    QString Joined(const QStringList &words)
    {
        QString text;
        for (int i = 0; i < words.size(); ++i) {
            if (i > 0)
                text += Random.bounded(3) == 0 ? Pick(Separators) : QStringLiteral(" ");
            text += words.at(i);
        }
        return text;
    }

    enum Changes { AnyChange, OnlyExtraWords, OnlyDroppedWords };

    // What a typist may make of the words: typos, dropped, extra and split words, another case.
    QStringList Typed(const QStringList &words, Changes changes)
    {
        QStringList typed;
        for (const QString &word : words) {
            int change = Random.bounded(12);
            if (changes != AnyChange && change < 5)
                change = changes == OnlyExtraWords ? 2 : 0;
            switch (change) {
            case 0:
                break;
            case 1: {
                QString typo = word;
                typo[Random.bounded(typo.size())] = Letters.at(Random.bounded(Letters.size()));
                typed << typo;
                break;
            }
            case 2:
                typed << Pick(Vocabulary) << word;
                break;
            case 3:
                typed << word.left(word.size() / 2) << word.mid(word.size() / 2);
                break;
            case 4:
                typed << word.toUpper();
                break;
            default:
                typed << word;
                break;
            }
        }
        return typed;
    }

    // A text of single code units from everywhere the word test looks.
    QString Characters(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += Units.at(Random.bounded(Units.size()));
        return text;
    }

private:
    QRandomGenerator Random;
    const QStringList Vocabulary = {"the", "cat", "a", "sat", "on", "mat", "I", "x_1", "42", "œuf",
                                    "ωμέγα", "café", QStringLiteral("cafe\u0301"), "Straße",
                                    QStringLiteral("\u0663\u0661"), QStringLiteral("\U0001D400b"),
                                    "naïve", "_"};
    const QStringList Separators = {"  ", ", ", ". ", "\n", " \n", "\n\n", "-", "+", "?", " € ",
                                    QString(LineSeparator), QStringLiteral("\u00a0"), "'", " (",
                                    ") ", QStringLiteral("\u00ad"), "\t"};
    const QString Letters = QStringLiteral("aeotœωé?\u0301_7 ");
    // A surrogate pair, and surrogates on their own.
    const QString Units = QStringLiteral("ab Z_09,.-+?\n\t\u00a0\u00aa\u00b2\u00b5\u00bf\u00d7"
                                         "\u00e9\u00f7\u0301\u0308\u0153\u03c9\u0416\u0663"
                                         "\u2028\u20ac\u3042\U0001D400\ufeff")
                          + QChar(0xd800) + QChar(0xdfff);
};

} // namespace

class TestCompareFastPath : public QObject
{
    Q_OBJECT

private slots:
    void everyCodeUnitIsClassedAsTheRegExpDoes();
    void tokensMatchTheRegExpSplit();
    void compareMatchesThePlainPath();
    void compareMatchesThePlainPathAtDtlsPathLimit();
    void scriptIsShortestPastDtlsPathLimit_data();
    void scriptIsShortestPastDtlsPathLimit();
};

// \b depends only on whether the code units on either side are word characters.
void TestCompareFastPath::everyCodeUnitIsClassedAsTheRegExpDoes()
{
    std::vector<int> ends;
    for (int unit = 0; unit <= 0xffff; ++unit) {
        const QString text = QString(QChar(unit)) + QLatin1Char('x');
        CTokenList::TokenEnds(text, true, &ends);
        QVERIFY2(ends == SplitEnds(text, true), qPrintable(QString::number(unit, 16)));
    }
}

void TestCompareFastPath::tokensMatchTheRegExpSplit()
{
    CTextMaker maker(20261215);
    std::vector<int> ends;
    for (int round = 0; round < 3000; ++round) {
        const QString text = round % 2 ? maker.Characters(maker.Bounded(40))
                                       : maker.Joined(maker.Words(maker.Bounded(12)));
        for (const bool wordMode : {true, false}) {
            CTokenList::TokenEnds(text, wordMode, &ends);
            QVERIFY2(ends == SplitEnds(text, wordMode),
                     qPrintable(QStringLiteral("round %1: \"%2\"").arg(round).arg(text)));
        }
    }
}

void TestCompareFastPath::compareMatchesThePlainPath()
{
    CTextMaker maker(19700101);
    // One object for all rounds: what an earlier comparison left in its memory must not matter.
    CExamineDiff fast;
    for (int round = 0; round < 4000; ++round) {
        const QStringList words = maker.Words(round % 50 == 0 ? 300 : maker.Bounded(30));
        const QString exercise = maker.Bounded(20) == 0 ? QString() : maker.Joined(words);
        QString typed;
        switch (maker.Bounded(10)) {
        case 0:
            typed = maker.Joined(maker.Words(maker.Bounded(20))); // unrelated
            break;
        case 1:
            typed = maker.Characters(maker.Bounded(30));
            break;
        case 2:
            typed = maker.Joined(maker.Typed(words, CTextMaker::OnlyExtraWords));
            break;
        case 3:
            typed = maker.Joined(maker.Typed(words, CTextMaker::OnlyDroppedWords));
            break;
        default:
            typed = maker.Joined(maker.Typed(words, CTextMaker::AnyChange));
            typed.truncate(maker.Bounded(typed.size() + 1) + typed.size() / 2); // still typing
            break;
        }
        const bool wordMode = maker.Bounded(8) != 0;

        CExamineDiff plain;
        const bool plainSame = plain.ComparePlain(exercise, typed, wordMode);
        const bool fastSame = fast.Compare(exercise, typed, wordMode);
        QCOMPARE(State(fast, fastSame, exercise, typed), State(plain, plainSame, exercise, typed));
        QCOMPARE(OneWayPair(fast), QString());
    }
}

namespace {

// dtl keeps at most two million path points. Its search for a script of d edits between m and n
// tokens has kept (p + 1) (|n - m| + p + 1) of them after round p, with p = (d - |n - m|) / 2 at
// the end; it reaches that round only when the rounds before kept fewer than the limit.
bool PastDtlsLimit(int m, int n, int common)
{
    const qint64 delta = qAbs(n - m);
    const qint64 p = (m + n - 2 * common - delta) / 2;
    return p * (delta + p) >= 2000000;
}

// Characters of their own, one token each in character mode.
QString DistinctCharacters(int first, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(first + i);
    return text;
}

} // namespace

// Right at dtl's limit dtl still finds its shortest script, and Compare gives the same.
void TestCompareFastPath::compareMatchesThePlainPathAtDtlsPathLimit()
{
    const QString exercise = DistinctCharacters(0x4e00, 1414);
    const QString typed = DistinctCharacters(0x6000, 1414);
    QVERIFY(!PastDtlsLimit(1414, 1414, 0));
    QVERIFY(PastDtlsLimit(1415, 1415, 0));

    CExamineDiff plain;
    const bool plainSame = plain.ComparePlain(exercise, typed, false);
    CExamineDiff fast;
    const bool fastSame = fast.Compare(exercise, typed, false);
    QCOMPARE(State(fast, fastSame, exercise, typed), State(plain, plainSame, exercise, typed));
}

void TestCompareFastPath::scriptIsShortestPastDtlsPathLimit_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("wordMode");

    // dtl changes between deleted and added tokens where it stopped searching.
    QString exercise;
    QString typed;
    for (int i = 0; i < 1600; ++i) {
        exercise += QStringLiteral("e%1,").arg(i);
        typed += QStringLiteral("t%1;").arg(i);
    }
    QTest::newRow("unrelated, with a common end")
        << exercise + QStringLiteral(" the end") << typed + QStringLiteral(" the end") << true;

    QTest::newRow("just past the limit, by characters")
        << DistinctCharacters(0x4e00, 1415) << DistinctCharacters(0x6000, 1415) << false;

    // Words of a larger vocabulary than the other tests', so that two texts differ widely.
    QRandomGenerator random(20261218);
    const auto words = [&random](int count, int vocabulary) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QStringLiteral("w%1").arg(random.bounded(vocabulary));
        return list;
    };
    const QStringList text = words(1800, 600);
    QTest::newRow("halves swapped")
        << text.join(QLatin1Char(' '))
        << (text.mid(900) + text.mid(0, 900)).join(QLatin1Char(' ')) << true;

    QTest::newRow("unrelated, of one vocabulary")
        << words(1500, 300).join(QLatin1Char(' ')) << words(1400, 300).join(QStringLiteral(", "))
        << true;

    // A block left out, and most of the rest typed with changes.
    const QStringList longer = words(3000, 600);
    QStringList changed;
    for (int i = 0; i < longer.size(); ++i) {
        if (i >= 1000 && i < 1600)
            continue;
        changed << (random.bounded(2) ? longer.at(i) + QLatin1Char('x') : longer.at(i));
    }
    QTest::newRow("a block left out among many changes")
        << longer.join(QLatin1Char(' ')) << changed.join(QLatin1Char(' ')) << true;

    // Numbers of one pattern, in another order.
    QStringList numbers;
    for (int i = 0; i < 1600; ++i)
        numbers << QStringLiteral("12%1%2%35%4%589")
                       .arg(random.bounded(10))
                       .arg(random.bounded(10))
                       .arg(random.bounded(10))
                       .arg(random.bounded(10))
                       .arg(random.bounded(10));
    QStringList shuffled = numbers;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    QTest::newRow("look-alike numbers shuffled")
        << numbers.join(QLatin1Char(' ')) << shuffled.join(QLatin1Char(' ')) << true;
}

// Past dtl's limit the script is still a shortest one, each change one block of deleted and one
// of added tokens in dtl's order (the added first when the typed text has more tokens), so that
// every pair of runs points both ways and nothing left out goes unreported.
void TestCompareFastPath::scriptIsShortestPastDtlsPathLimit()
{
    QFETCH(QString, exercise);
    QFETCH(QString, typed);
    QFETCH(bool, wordMode);

    const int exerciseTokens = CExamineDiff::SplitTokens(exercise, wordMode).size();
    const int typedTokens = CExamineDiff::SplitTokens(typed, wordMode).size();
    const int common = CommonTokens(exercise, typed, wordMode);
    QVERIFY(PastDtlsLimit(exerciseTokens, typedTokens, common));

    CExamineDiff diff;
    diff.Compare(exercise, typed, wordMode);
    const QStringList lines = diff.SesText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString marks;
    for (const QString &line : lines)
        marks += line.at(0);
    QCOMPARE(marks.count(QLatin1Char(' ')), common);
    QCOMPARE(marks.count(QLatin1Char('-')), exerciseTokens - common);
    QCOMPARE(marks.count(QLatin1Char('+')), typedTokens - common);

    const QString wrongOrder = typedTokens > exerciseTokens ? QStringLiteral("-+")
                                                            : QStringLiteral("+-");
    const QStringList changes = marks.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &change : changes) {
        const int turns = change.count(QLatin1String("-+")) + change.count(QLatin1String("+-"));
        QVERIFY2(turns == 0 || (turns == 1 && !change.contains(wrongOrder)), qPrintable(change));
    }
    QCOMPARE(OneWayPair(diff), QString());

    CompareRebuiltTexts(diff.SesText, exercise, typed);
    if (QTest::currentTestFailed())
        return;

    // Every missing character before the confirmed position is in a finding.
    int missing = 0;
    for (const CDiffRun &run : qAsConst(diff.MissingRuns))
        missing += run.Start < diff.PosExercise ? run.Length : 0;
    CExamineResult result;
    result.Examine(diff, exercise, typed);
    int reported = 0;
    for (const CExamineError &error : qAsConst(result.Errors))
        reported += error.Expected == QLatin1String("<nothing>") ? 0 : error.Expected.size();
    QCOMPARE(reported, missing);
}

QTEST_GUILESS_MAIN(TestCompareFastPath)

#include "tst_comparefastpath.moc"
