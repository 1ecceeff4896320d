// Compare takes a faster road than the plain one (a scan for the tokens, numbers for them, its
// own run of dtl's algorithm); these tests hold it to exactly the plain road's results.

#include "examinediff.h"
#include "runstext.h"
#include "examineresult.h"
#include "tokendiff.h"

#include <QRandomGenerator>
#include <QtTest>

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
    void compareMatchesThePlainPathBeyondDtlsPathLimit();
};

// \b depends only on whether the code units on either side are word characters.
void TestCompareFastPath::everyCodeUnitIsClassedAsTheRegExpDoes()
{
    std::vector<int> ends;
    for (int unit = 0; unit <= 0xffff; ++unit) {
        const QString text = QString(QChar(unit)) + QLatin1Char('x');
        CTokenDiff::TokenEnds(text, true, &ends);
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
            CTokenDiff::TokenEnds(text, wordMode, &ends);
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
    }
}

// Past two million path points dtl stops searching and finishes its script another way.
void TestCompareFastPath::compareMatchesThePlainPathBeyondDtlsPathLimit()
{
    // Unrelated texts with a common end. dtl's script then changes between deleted and added
    // tokens where it stopped searching, where the shortest script has one block of each.
    QString exercise;
    QString typed;
    for (int i = 0; i < 1600; ++i) {
        exercise += QStringLiteral("e%1,").arg(i);
        typed += QStringLiteral("t%1;").arg(i);
    }
    exercise += QStringLiteral(" the end");
    typed += QStringLiteral(" the end");

    CExamineDiff plain;
    const bool plainSame = plain.ComparePlain(exercise, typed, true);
    CExamineDiff fast;
    const bool fastSame = fast.Compare(exercise, typed, true);
    QCOMPARE(State(fast, fastSame, exercise, typed), State(plain, plainSame, exercise, typed));
}

QTEST_GUILESS_MAIN(TestCompareFastPath)

#include "tst_comparefastpath.moc"
