/*
 * Checks CExamineDiff four ways: how SplitTokens cuts text in word and character modes, what
 * Compare gives for tabled pairs of texts, what the static ParseSes rebuilds from a written
 * script, and properties any correct comparison of random word pairs must have. Compare's results
 * are held to ComparePlain's as well, and its script must rebuild both texts. The helpers below
 * recompute the expected values independently of the class under test.
 */
#include "examinediff.h"
#include "runstext.h"
#include "scriptchecks.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

namespace {

// Tokens and script lines carry this U+2028 where the text has a line feed, as the split and parse
// tables expect, so expected tokens are built with it.
const QChar LineSeparator = QChar(QChar::LineSeparator);

// The text with the runs cut out.
QString WithoutRuns(const QString &text, const QList<CDiffRun> &runs)
{
    QString rest;
    int from = 0;
    // Runs must come sorted and not overlapping, since each adds the text between the previous
    // run's end and its own start. For "the cat sat" with run {4,4}, rest gets "the ", from
    // becomes 8, and the tail gives "the sat".
    for (const CDiffRun &run : runs) {
        rest += text.mid(from, run.Start - from);
        from = run.Start + run.Length;
    }
    return rest + text.mid(from);
}

// Where the last character outside the runs ends; 0 when every character is in a run.
int EndOfCommonText(int textLength, const QList<CDiffRun> &runs)
{
    int end = textLength;
    // Walks back from the text's end while the last remaining run ends exactly there. For length
    // 11 with runs {4,3} and {8,3}, end goes from 11 to 8 and stops, since 4 + 3 is 7.
    for (auto run = runs.crbegin(); run != runs.crend() && run->Start + run->Length == end; ++run)
        end = run->Start;
    return end;
}

// Length of a longest common subsequence, by the textbook dynamic program.
int LongestCommonSubsequence(const QStringList &a, const QStringList &b)
{
    // table[i][j] holds the answer for the first i tokens of a and the first j of b; row and
    // column 0 stay 0 for empty prefixes, so an empty list gives 0.
    std::vector<std::vector<int>> table(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (int i = 1; i <= a.size(); ++i) {
        for (int j = 1; j <= b.size(); ++j) {
            table[i][j] = a.at(i - 1) == b.at(j - 1) ? table[i - 1][j - 1] + 1
                                                     : std::max(table[i - 1][j], table[i][j - 1]);
        }
    }
    return table[a.size()][b.size()];
}

} // namespace

class TestExamineDiff : public QObject
{
    Q_OBJECT

private slots:
    void startsEmpty();
    void splitsIntoWordsAndSeparators_data();
    void splitsIntoWordsAndSeparators();
    void compare_data();
    void compare();
    void parseSes_data();
    void parseSes();
    void parseSesFillsOnlyRequestedOutputs();
    void randomPairsKeepTheirCommonText();
};

void TestExamineDiff::startsEmpty()
{
    // A new object, before any comparison, must show no script, no runs, positions 0 and a run
    // count of 0.
    const CExamineDiff diff;
    QVERIFY(diff.SesText.isEmpty());
    QVERIFY(diff.MissingRuns.isEmpty());
    QVERIFY(diff.ExtraRuns.isEmpty());
    QCOMPARE(diff.PosExercise, 0);
    QCOMPARE(diff.PosInput, 0);
    QCOMPARE(diff.RunCount(), 0);
}

void TestExamineDiff::splitsIntoWordsAndSeparators_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wordMode");
    QTest::addColumn<QStringList>("tokens");

    QTest::newRow("words and separators")
        << "the cat, sat." << true << QStringList{"the", " ", "cat", ", ", "sat", "."};
    // In word mode a line feed becomes U+2028 and stays inside the separator token around it
    // instead of standing alone.
    QTest::newRow("line feed inside a separator")
        << "a \n b" << true << QStringList{"a", QString(" ") + LineSeparator + " ", "b"};
    QTest::newRow("letters above U+00FF are word characters")
        << "sœur_2 €5" << true << QStringList{"sœur_2", " €", "5"};
    QTest::newRow("empty") << "" << true << QStringList();
    QTest::newRow("characters") << "a b\n" << false << QStringList{"a", " ", "b", LineSeparator};
}

void TestExamineDiff::splitsIntoWordsAndSeparators()
{
    QFETCH(QString, text);
    QFETCH(bool, wordMode);
    QFETCH(QStringList, tokens);
    QCOMPARE(CExamineDiff::SplitTokens(text, wordMode), tokens);
}

void TestExamineDiff::compare_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("wordMode");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("posExercise");
    QTest::addColumn<int>("posInput");
    QTest::addColumn<QString>("ses"); // null: not checked

    // The worked examples of the word comparison.
    QTest::newRow("identical") << "the cat sat" << "the cat sat" << true << "" << "" << 11 << 11
                               << " the\n  \n cat\n  \n sat\n";
    // OtherStart is how far the other text has got where the run begins in the script: "-cat"
    // follows "the " in both texts, so 4, and "+cta" follows "-cat", which took the exercise to 7.
    QTest::newRow("changed word") << "the cat sat" << "the cta sat" << true << "{4,3,4,0}"
                                  << "{4,3,7,0}" << 11 << 11 << " the\n  \n-cat\n+cta\n  \n sat\n";
    // The dropped word takes the space after it, "cat " of four characters, and has no extra run
    // to pair with; the typed position is its full length 7.
    QTest::newRow("missing word takes a separator")
        << "the cat sat" << "the sat" << true << "{4,4,4,-1}" << "" << 11 << 7 << QString();
    QTest::newRow("nothing typed") << "the cat sat" << "" << true << "{0,11,0,-1}" << "" << 0 << 0
                                   << "-the\n- \n-cat\n- \n-sat\n";
    QTest::newRow("word being typed is kept beyond the positions")
        << "the cat sat" << "the cat sa" << true << "{8,3,8,0}" << "{8,2,11,0}" << 8 << 8 << QString();
    QTest::newRow("space typed past the end")
        << "the cat sat" << "the cat sat " << true << "" << "{11,1,11,-1}" << 11 << 11 << QString();
    // Here "+ca" precedes "-cat", so the missing run's OtherStart is 6, past "the ca"; the extra
    // "t " after the common space is unpaired, and its OtherStart 8 counts "the cat ".
    QTest::newRow("space inside a word: additions first")
        << "the cat sat on" << "the ca t sat on" << true << "{4,3,6,0}" << "{4,2,4,0} {7,2,8,-1}"
        << 14 << 15 << " the\n  \n+ca\n-cat\n  \n+t\n+ \n sat\n  \n on\n";
    QTest::newRow("changed separator")
        << "Hello, world" << "Hello world" << true << "{5,2,5,0}" << "{5,1,7,0}" << 12 << 11
        << QString();

    QTest::newRow("both empty") << "" << "" << true << "" << "" << 0 << 0 << "";
    QTest::newRow("no exercise") << "" << "abc" << true << "" << "{0,3,0,-1}" << 0 << 0 << "+abc\n";
    QTest::newRow("separators that look like marks")
        << "a-b" << "a+b" << true << "{1,1,1,0}" << "{1,1,2,0}" << 3 << 3 << " a\n--\n++\n b\n";
    QTest::newRow("line breaks inside changed separators")
        << "x\n- y" << "x\n+ y" << true << "{1,3,1,0}" << "{1,3,4,0}" << 5 << 5 << QString();

    // Tokens compare by their exact code units, not by a Latin-1 form.
    QTest::newRow("line break matches a line break")
        << "a\nb" << "a\nb" << true << "" << "" << 3 << 3 << QString(" a\n ") + LineSeparator + "\n b\n";
    QTest::newRow("line break against a question mark")
        << "a\nb" << "a?b" << true << "{1,1,1,0}" << "{1,1,2,0}" << 3 << 3
        << QString(" a\n-") + LineSeparator + "\n+?\n b\n";
    QTest::newRow("letters above U+00FF keep their identity")
        << "œuf" << "ωuf" << true << "{0,3,0,0}" << "{0,3,3,0}" << 0 << 0 << "-œuf\n+ωuf\n";
    QTest::newRow("euro sign against œ, by characters")
        << "œ" << "€" << false << "{0,1,0,0}" << "{0,1,1,0}" << 0 << 0 << "-œ\n+€\n";
    QTest::newRow("same letter above U+00FF")
        << "sœur" << "sœur" << true << "" << "" << 4 << 4 << " sœur\n";
    QTest::newRow("accent")
        << "café" << "cafe" << true << "{0,4,0,0}" << "{0,4,4,0}" << 0 << 0 << QString();
    // Separated by the common "t", the two runs stay unpaired. The exercise's run {1,1} ends at 2,
    // short of 3, so PosExercise is 3; the typed run {2,1} ends its text, so PosInput falls back
    // to 2.
    QTest::newRow("characters") << "cat" << "cta" << false << "{1,1,1,-1}" << "{2,1,3,-1}" << 3 << 2
                                << " c\n-a\n t\n+a\n";
}

void TestExamineDiff::compare()
{
    QFETCH(QString, exercise);
    QFETCH(QString, typed);
    QFETCH(bool, wordMode);
    QFETCH(QString, missing);
    QFETCH(QString, extra);
    QFETCH(int, posExercise);
    QFETCH(int, posInput);
    QFETCH(QString, ses);

    CExamineDiff diff;
    // An earlier comparison on the same object comes first, so anything it leaves behind would
    // show in the results checked below.
    diff.Compare(QStringLiteral("earlier texts"), QStringLiteral("other text"), true);

    const bool same = diff.Compare(exercise, typed, wordMode);

    QCOMPARE(Runs(diff.MissingRuns), missing);
    QCOMPARE(Runs(diff.ExtraRuns), extra);
    QCOMPARE(diff.PosExercise, posExercise);
    QCOMPARE(diff.PosInput, posInput);
    QCOMPARE(same, missing.isEmpty() && extra.isEmpty());
    QCOMPARE(diff.RunCount(), diff.MissingRuns.size() + diff.ExtraRuns.size());
    if (!ses.isNull())
        QCOMPARE(diff.SesText, ses);

    // The plain path, which the fast one is held to, gives the same.
    CExamineDiff plain;
    // A fresh object on the plain path must give the same return, script, runs and positions as
    // Compare.
    QCOMPARE(plain.ComparePlain(exercise, typed, wordMode), same);
    QCOMPARE(plain.SesText, diff.SesText);
    QCOMPARE(Runs(plain.MissingRuns), missing);
    QCOMPARE(Runs(plain.ExtraRuns), extra);
    QCOMPARE(plain.PosExercise, posExercise);
    QCOMPARE(plain.PosInput, posInput);

    // The script holds both texts in full.
    CompareRebuiltTexts(diff.SesText, exercise, typed);
}

void TestExamineDiff::parseSes_data()
{
    QTest::addColumn<QString>("ses");
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("posExercise");
    QTest::addColumn<int>("posInput");

    QTest::newRow("empty script") << "" << "" << "" << "" << "" << 0 << 0;
    // A run still open when the script ends is closed and kept; since it reaches the exercise's
    // end, the exercise position stays at 1.
    QTest::newRow("run open at the end") << " a\n-b\n" << "ab" << "a" << "{1,1,1,-1}" << "" << 1 << 1;
    QTest::newRow("run open at the end after the other side")
        << " a\n-b\n+c\n" << "ab" << "ac" << "{1,1,1,0}" << "{1,1,2,0}" << 1 << 1;
    // "+c" comes first and moves the typed text to 2, so the missing run's OtherStart is 2 while
    // the extra run's is 1.
    QTest::newRow("additions first")
        << " a\n+c\n-b\n" << "ab" << "ac" << "{1,1,2,0}" << "{1,1,1,0}" << 1 << 1;
    // Consecutive "-" lines join into one run of three characters; the common " d" after it moves
    // the positions to the full lengths, 5 and 3.
    QTest::newRow("runs of several tokens")
        << " a\n-b\n- \n-c\n+x\n d\n" << "ab cd" << "axd" << "{1,3,1,0}" << "{1,1,4,0}" << 5 << 3;
    // "-b" first pairs with the run of x before it, then with the run of y after it, so the
    // missing run ends up at index 1 while both extra runs point at 0.
    QTest::newRow("a later neighbour replaces the pairing")
        << "+x\n-b\n+y\n" << "b" << "xy" << "{0,1,1,1}" << "{0,1,0,0} {1,1,1,0}" << 0 << 0;
    QTest::newRow("no trailing line feed, empty lines skipped")
        << " a\n\n-b\n\n c" << "abc" << "ac" << "{1,1,1,-1}" << "" << 3 << 2;
    // A line with any other mark ends the open runs and its token goes into both texts as common,
    // so the positions reach 4 and 3.
    QTest::newRow("unknown mark closes runs, positions stay")
        << " a\n-b\n*c\n d\n" << "abcd" << "acd" << "{1,1,1,-1}" << "" << 4 << 3;
    QTest::newRow("line separators become line feeds")
        << QString(" a\n+") + LineSeparator + "\n" << "a" << "a\n" << "" << "{1,1,1,-1}" << 1 << 1;
}

void TestExamineDiff::parseSes()
{
    QFETCH(QString, ses);
    QFETCH(QString, exercise);
    QFETCH(QString, typed);
    QFETCH(QString, missing);
    QFETCH(QString, extra);
    QFETCH(int, posExercise);
    QFETCH(int, posInput);

    // Every output starts with a stale value, so the test proves ParseSes replaces what it is
    // given rather than adding to it.
    QString rebuiltExercise = QStringLiteral("stale");
    QString rebuiltTyped = QStringLiteral("stale");
    QList<CDiffRun> missingRuns{CDiffRun()};
    QList<CDiffRun> extraRuns{CDiffRun()};
    int exercisePosition = -5;
    int inputPosition = -5;
    CExamineDiff::ParseSes(ses, &rebuiltExercise, &missingRuns, &exercisePosition, &rebuiltTyped,
                           &extraRuns, &inputPosition);

    QCOMPARE(rebuiltExercise, exercise);
    QCOMPARE(rebuiltTyped, typed);
    QCOMPARE(Runs(missingRuns), missing);
    QCOMPARE(Runs(extraRuns), extra);
    QCOMPARE(exercisePosition, posExercise);
    QCOMPARE(inputPosition, posInput);
}

void TestExamineDiff::parseSesFillsOnlyRequestedOutputs()
{
    const QString ses = QStringLiteral(" the\n  \n-cat\n+cta\n  \n sat\n");

    // Pairing needs both lists: one list alone comes out unpaired.
    QList<CDiffRun> missingRuns;
    int posInput = -1;
    // With the extra list null the missing run keeps PairIndex -1, while the typed position is
    // still filled in from the script.
    CExamineDiff::ParseSes(ses, nullptr, &missingRuns, nullptr, nullptr, nullptr, &posInput);
    QCOMPARE(Runs(missingRuns), QStringLiteral("{4,3,4,-1}"));
    QCOMPARE(posInput, 11);

    QList<CDiffRun> extraRuns;
    CExamineDiff::ParseSes(ses, nullptr, nullptr, nullptr, nullptr, &extraRuns, nullptr);
    QCOMPARE(Runs(extraRuns), QStringLiteral("{4,3,7,-1}"));

    CExamineDiff::ParseSes(ses, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Random pairs of short texts with changed, missing, extra and split words, over letters and
// separators above U+00FF too, checked against properties any correct comparison has.
void TestExamineDiff::randomPairsKeepTheirCommonText()
{
    const QStringList vocabulary = {"the", "cat", "sat", "on", "mat", "œuf", "café", "ωmega", "a"};
    const QStringList separators = {" ", ", ", "\n", " - ", "+", "?", "€", "₤", ". "};
    const QString letters = QStringLiteral("aceotœωéŕ");
    QRandomGenerator random(20240611);
    auto pick = [&random](const QStringList &list) { return list.at(random.bounded(list.size())); };

    for (int round = 0; round < 4000; ++round) {
        // Texts as words joined by single separators, so that their tokens are known here.
        QStringList exerciseWords;
        QStringList typedWords;
        // bounded(1, 8) gives 1 to 7 words, so the exercise is never empty; the typed text can be,
        // when every word goes missing.
        const int wordCount = random.bounded(1, 8);
        for (int i = 0; i < wordCount; ++i) {
            const QString word = pick(vocabulary);
            exerciseWords << word;
            switch (random.bounded(8)) {
            case 0: // missing
                break;
            case 1: { // changed letter
                QString typo = word;
                typo[random.bounded(typo.size())] = letters.at(random.bounded(letters.size()));
                typedWords << typo;
                break;
            }
            case 2: // extra word before it
                typedWords << pick(vocabulary) << word;
                break;
            case 3: // split by a space
                // Only words of two or more letters split; at lies between 1 and size - 1, so both
                // halves are non-empty, and "a" falls through unchanged.
                if (word.size() > 1) {
                    const int at = random.bounded(1, word.size());
                    typedWords << word.left(at) << word.mid(at);
                    break;
                }
                Q_FALLTHROUGH();
            default:
                typedWords << word;
                break;
            }
        }
        // Words hold only word characters and each separator only non-word characters, so every
        // word and every separator is one token, recorded as the split writes it, with U+2028 for
        // a line feed.
        auto join = [&](const QStringList &words, QStringList *tokens) {
            QString text;
            for (int i = 0; i < words.size(); ++i) {
                if (i > 0) {
                    const QString separator =
                        random.bounded(4) == 0 ? pick(separators) : QStringLiteral(" ");
                    text += separator;
                    *tokens << QString(separator).replace(QLatin1Char('\n'), LineSeparator);
                }
                text += words.at(i);
                *tokens << words.at(i);
            }
            return text;
        };
        QStringList exerciseTokens;
        QStringList typedTokens;
        const QString exercise = join(exerciseWords, &exerciseTokens);
        const QString typed = join(typedWords, &typedTokens);
        const QByteArray context =
            QStringLiteral("round %1: \"%2\" / \"%3\"").arg(round).arg(exercise, typed).toUtf8();
        QVERIFY2(CExamineDiff::SplitTokens(exercise, true) == exerciseTokens, context);
        QVERIFY2(CExamineDiff::SplitTokens(typed, true) == typedTokens, context);

        CExamineDiff diff;
        diff.Compare(exercise, typed, true);

        // Every token of both texts once and in order; the common ones a longest common subsequence.
        QStringList scriptExercise;
        QStringList scriptTyped;
        QString commonText;
        int commonCount = 0;
        // Each script line is a mark then a token: "+" lines belong only to the typed text, "-"
        // only to the exercise, and " " to both.
        const QStringList lines = diff.SesText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QChar mark = line.at(0);
            const QString token = line.mid(1);
            QVERIFY2(mark == '-' || mark == '+' || mark == ' ', context);
            if (mark != '+')
                scriptExercise << token;
            if (mark != '-')
                scriptTyped << token;
            if (mark == ' ') {
                ++commonCount;
                commonText += token;
            }
        }
        QVERIFY2(scriptExercise == exerciseTokens, context);
        QVERIFY2(scriptTyped == typedTokens, context);
        // The common lines must number as many as a longest common subsequence, so no shorter
        // script exists.
        QVERIFY2(commonCount == LongestCommonSubsequence(exerciseTokens, typedTokens), context);

        // Runs sorted, apart and inside their texts; without them both texts are the common text.
        for (const auto &[runs, text] : {std::make_pair(&diff.MissingRuns, &exercise),
                                         std::make_pair(&diff.ExtraRuns, &typed)}) {
            int end = 0;
            for (const CDiffRun &run : *runs) {
                QVERIFY2(run.Length >= 1 && run.Start >= end, context);
                end = run.Start + run.Length;
            }
            QVERIFY2(end <= text->size(), context);
        }
        // Common tokens carry U+2028 for line feeds, so they are turned back into line feeds
        // before being compared with the texts.
        commonText.replace(LineSeparator, QLatin1Char('\n'));
        QVERIFY2(WithoutRuns(exercise, diff.MissingRuns) == commonText, context);
        QVERIFY2(WithoutRuns(typed, diff.ExtraRuns) == commonText, context);

        // The two runs of a change point at each other.
        for (int i = 0; i < diff.MissingRuns.size(); ++i) {
            const int pair = diff.MissingRuns.at(i).PairIndex;
            QVERIFY2(pair == -1 || diff.ExtraRuns.value(pair).PairIndex == i, context);
        }
        for (int i = 0; i < diff.ExtraRuns.size(); ++i) {
            const int pair = diff.ExtraRuns.at(i).PairIndex;
            QVERIFY2(pair == -1 || diff.MissingRuns.value(pair).PairIndex == i, context);
        }

        // The confirmed positions are where the common text ends in each text.
        QVERIFY2(diff.PosExercise == EndOfCommonText(exercise.size(), diff.MissingRuns), context);
        QVERIFY2(diff.PosInput == EndOfCommonText(typed.size(), diff.ExtraRuns), context);
    }
}

QTEST_GUILESS_MAIN(TestExamineDiff)

#include "tst_examinediff.moc"
