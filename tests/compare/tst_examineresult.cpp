/*
 * Tests CExamineResult, which turns a comparison of an exercise text with what was typed into a
 * list of typed findings and per-type counts. Examine takes a CExamineDiff the caller has already
 * computed, while ExamineFinished compares the whole text itself and also judges the word still
 * being typed. Each expected finding is built as a readable string from position, expected text,
 * typed text and type name, so a failed QCOMPARE shows which rows differ. Every examination starts
 * from a result that already holds one stale error, so the checks also prove that examining
 * replaces earlier errors instead of adding to them.
 */
#include "examinediff.h"
#include "examineresult.h"

#include <QtTest>

namespace {

// Finding indexes this array with the error type, so the names must stay in the order of the
// ExamineErrorType values.
const char *const TypeNames[] = {"ErrorMissing", "ErrorMissingSeparator", "ErrorExtra",
                                 "ErrorTypo",    "ErrorCase",             "ErrorSeparatorOnly",
                                 "ErrorAccent",  "ErrorNospace",          "ErrorNospaceTypo"};

// Formats one finding, e.g. Finding(4, "cat", "cta", ErrorTypo) gives 4 "cat" "cta" ErrorTypo; the
// three-argument arg fills %2 to %4 in one pass, so a percent sign inside the texts is never
// substituted again.
QString Finding(int position, const QString &expected, const QString &typed, ExamineErrorType type)
{
    return QStringLiteral("%1 \"%2\" \"%3\" %4").arg(position).arg(expected, typed, TypeNames[type]);
}

// Keeps the order of the errors, so a comparison with the expected list checks their order as well
// as their content.
QStringList Findings(const QList<CExamineError> &errors)
{
    QStringList findings;
    for (const CExamineError &error : errors)
        findings << Finding(error.Position, error.Expected, error.Typed, ExamineErrorType(error.Type));
    return findings;
}

// Builds an error with only its type set, enough for the stale entry and for the counting test.
CExamineError Error(int type)
{
    CExamineError error;
    error.Type = type;
    return error;
}

} // namespace

class TestExamineResult : public QObject
{
    Q_OBJECT

private slots:
    void examine_data();
    void examine();
    void examineFinished_data();
    void examineFinished();
    void examineFinishedLongSkipInFewWords();
    void examineFollowsShortTexts();
    void countsEachType();
};

// Each row gives the exercise, the typed text, whether CExamineDiff compares by words or by
// characters, the expected findings and the expected Count(); the marker text stands for the side
// that has no text in a missing or extra finding.
void TestExamineResult::examine_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("wordMode");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<int>("count");

    const QString mat = QStringLiteral("the cat sat on the mat");
    const QString nothing = QStringLiteral("<nothing>");

    // The worked examples of the classification.
    QTest::newRow("typo") << mat << "the cta sat on the mat" << true
                          << QStringList{Finding(4, "cat", "cta", ErrorTypo)} << 1;
    // A missing word takes its following space with it, so the expected text is "cat " at exercise
    // position 4.
    QTest::newRow("missing word") << mat << "the sat on the mat" << true
                                  << QStringList{Finding(4, "cat ", nothing, ErrorMissing)} << 1;
    // The position is in the exercise: "the cat sat on the " is 19 characters, so the extra "big "
    // sits before "mat".
    QTest::newRow("extra word") << mat << "the cat sat on the big mat" << true
                                << QStringList{Finding(19, nothing, "big ", ErrorExtra)} << 1;
    QTest::newRow("case") << mat << "the Cat sat on the mat" << true
                          << QStringList{Finding(4, "cat", "Cat", ErrorCase)} << 1;
    QTest::newRow("space inside a word") << mat << "the ca t sat on the mat" << true
                                         << QStringList{Finding(4, "cat", "ca t", ErrorNospace)} << 1;
    // A split word with a typo counts 2, as ErrorNospaceTypo adds both a typo and a no-space fault
    // (see countsEachType).
    QTest::newRow("space inside a word with a typo")
        << mat << "the cq t sat on the mat" << true
        << QStringList{Finding(4, "cat", "cq t", ErrorNospaceTypo)} << 2;
    // The first word takes the joined text as a typo and the word it swallowed is reported
    // missing, two findings and a count of 2.
    QTest::newRow("words run together")
        << mat << "thecat sat on the mat" << true
        << QStringList{Finding(0, "the", "thecat", ErrorTypo), Finding(4, "cat ", nothing, ErrorMissing)}
        << 2;
    // The last word is not yet closed by a separator, so nothing after the confirmed part is
    // judged and no finding appears.
    QTest::newRow("not yet finished") << mat << "the cat sat on the" << true << QStringList() << 0;
    QTest::newRow("accent") << "the café sat on the mat" << "the cafe sat on the mat" << true
                            << QStringList{Finding(4, "café", "cafe", ErrorAccent)} << 1;
    QTest::newRow("separator only") << "Hello, world and more" << "Hello world and more" << true
                                    << QStringList{Finding(5, ", ", " ", ErrorSeparatorOnly)} << 1;

    // Empty input, and changes only in or after the last, still open word, all give no findings.
    QTest::newRow("nothing typed") << mat << "" << true << QStringList() << 0;
    QTest::newRow("changes at the confirmed positions")
        << mat << "the cat sat on the max" << true << QStringList() << 0;
    QTest::newRow("extra text at the confirmed position")
        << mat << "the cat sat on the mat and" << true << QStringList() << 0;
    // Compared by characters, the dropped comma and space are one missing separator, not a missing
    // word.
    QTest::newRow("dropped comma and space, by characters")
        << "Hello, world" << "Helloworld" << false
        << QStringList{Finding(5, ", ", nothing, ErrorMissingSeparator)} << 1;
    // Case and accent both differ here, and the finding is classed as an accent fault only.
    QTest::newRow("case and accent") << "the cafe sat" << "the Café sat" << true
                                     << QStringList{Finding(4, "cafe", "Café", ErrorAccent)} << 1;
    // "ca t" is not taken as a split word because "tsat" lines up with "sat", so both words become
    // typos.
    QTest::newRow("no space refused when the next run is paired")
        << "the cat sat on" << "the ca tsat on" << true
        << QStringList{Finding(4, "cat", "ca", ErrorTypo), Finding(8, "sat", "tsat", ErrorTypo)} << 2;
    QTest::newRow("word typed for a separator, by characters")
        << "a,b" << "axb" << false << QStringList{Finding(1, ",", "x", ErrorSeparatorOnly)} << 1;
    // The two differing letters lie above U+00FF and are classed as a plain typo, not an accent
    // fault.
    QTest::newRow("letters above U+00FF") << "the œuf sat" << "the ωuf sat" << true
                                          << QStringList{Finding(4, "œuf", "ωuf", ErrorTypo)} << 1;

    // Split words, and missing and extra text counted by its words.
    QTest::newRow("word split before punctuation")
        << "the mat, then" << "the m at, then" << true
        << QStringList{Finding(4, "mat", "m at", ErrorNospace)} << 1;
    // A word split just before a line end is still one no-space fault.
    QTest::newRow("word split before a line end")
        << "the mat\nthen" << "the m at\nthen" << true
        << QStringList{Finding(4, "mat", "m at", ErrorNospace)} << 1;
    // Positions follow the exercise: "De " gives 3, and "De kat zat op de " gives 17 for the extra
    // word.
    QTest::newRow("typo and a later extra word")
        << "De kat zat op de mat en" << "De kta zat op de grote mat en" << true
        << QStringList{Finding(3, "kat", "kta", ErrorTypo),
                       Finding(17, nothing, "grote ", ErrorExtra)}
        << 2;
    // The extra word right after the typo is placed at 8, after "cat ", as its own finding.
    QTest::newRow("typo and the extra word after it")
        << "the cat sat on" << "the cta big sat on" << true
        << QStringList{Finding(4, "cat", "cta", ErrorTypo), Finding(8, nothing, "big ", ErrorExtra)}
        << 2;
    // One extra character still reads as a split word with a typo, counting 2.
    QTest::newRow("split word with a typo, one character more")
        << "the cat sat on" << "the cq tt sat on" << true
        << QStringList{Finding(4, "cat", "cq tt", ErrorNospaceTypo)} << 2;
    // With two extra characters the text reads as a typo followed by an extra short word.
    QTest::newRow("typo and a short word, two characters more")
        << "the cat sat on" << "the cqq tt sat on" << true
        << QStringList{Finding(4, "cat", "cqq", ErrorTypo), Finding(8, nothing, "tt ", ErrorExtra)}
        << 2;
    // Missing and extra text is reported as one finding but counted by its words: "cat sat "
    // counts 2.
    QTest::newRow("two missing words") << mat << "the on the mat" << true
                                       << QStringList{Finding(4, "cat sat ", nothing, ErrorMissing)}
                                       << 2;
    QTest::newRow("two extra words") << mat << "the cat sat on the big fat mat" << true
                                     << QStringList{Finding(19, nothing, "big fat ", ErrorExtra)}
                                     << 2;
    // The whole line, its line end included, is one finding of eight words.
    QTest::newRow("a missing line of eight words")
        << "Een twee.\nDrie vier vijf zes zeven acht negen tien.\nElf twaalf"
        << "Een twee.\nElf twaalf" << true
        << QStringList{Finding(10, "Drie vier vijf zes zeven acht negen tien.\n", nothing,
                               ErrorMissing)}
        << 8;
    // A lone punctuation mark typed in front still counts as one extra word.
    QTest::newRow("extra punctuation counts one")
        << "the cat" << "- the cat" << true << QStringList{Finding(0, nothing, "- ", ErrorExtra)}
        << 1;

    // Marks between words never make left-out or extra words a typo.
    QTest::newRow("an extra word where the exercise has a comma")
        << "Hello, world and more" << "Hello big world and more" << true
        << QStringList{Finding(5, ", ", " big ", ErrorExtra)} << 1;
    // The typed comma raises no finding of its own; the missing text takes the spaces around the
    // two words and counts 2.
    QTest::newRow("words left out, a comma typed in their place")
        << "Hello big fat world and more" << "Hello, world and more" << true
        << QStringList{Finding(5, " big fat ", nothing, ErrorMissing)} << 2;
    // The missing text starts at the full stop before the quote, yet only its three words are
    // counted.
    QTest::newRow("a quoted sentence left out")
        << "Hij wachtte. \"Kom nu binnen.\" Toen ging hij." << "Hij wachtte. Toen ging hij."
        << true << QStringList{Finding(11, ". \"Kom nu binnen.\" ", nothing, ErrorMissing)} << 3;
    // A doubled space beside the euro sign is only a separator fault, counted once.
    QTest::newRow("a space typed twice next to a euro sign")
        << "Het kost € 5 per kilo." << "Het kost €  5 per kilo." << true
        << QStringList{Finding(8, " € ", " €  ", ErrorSeparatorOnly)} << 1;
    // Before a comma the swallowed word is reported with the space in front of it, " mat" at 5.
    QTest::newRow("two words run together before a comma")
        << "op de mat, en" << "op demat, en" << true
        << QStringList{Finding(3, "de", "demat", ErrorTypo), Finding(5, " mat", nothing, ErrorMissing)}
        << 2;
}

// Compares first and then examines that same diff against the same texts, as a caller of Examine
// must.
void TestExamineResult::examine()
{
    QFETCH(QString, exercise);
    QFETCH(QString, typed);
    QFETCH(bool, wordMode);
    QFETCH(QStringList, findings);
    QFETCH(int, count);

    CExamineDiff diff;
    diff.Compare(exercise, typed, wordMode);
    CExamineResult result;
    result.Errors.append(Error(ErrorExtra)); // an earlier examination
    result.Examine(diff, exercise, typed);

    QCOMPARE(Findings(result.Errors), findings);
    QCOMPARE(result.Count(), count);
}

// A finished run: all that was typed against the whole exercise text, but the word still being
// typed; the last word judged once the typist has typed in its place.
void TestExamineResult::examineFinished_data()
{
    QTest::addColumn<QString>("exercise");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<int>("count");

    const QString mat = QStringLiteral("the cat sat on the mat");
    const QString rain = QStringLiteral(
        "the cat sat on the mat and then it looked out at the rain for a while");
    const QString market = QStringLiteral("Ze liepen naar de markt.");
    const QString nothing = QStringLiteral("<nothing>");

    // The eight skipped words form one missing finding at 19, right after "the cat sat on the ".
    QTest::newRow("a skipped passage")
        << rain << "the cat sat on the rain for a while"
        << QStringList{Finding(19, "mat and then it looked out at the ", nothing, ErrorMissing)}
        << 8;
    QTest::newRow("a skipped line")
        << "Een twee.\nDrie vier vijf zes zeven acht negen tien.\nElf twaalf dertien veertien"
        << "Een twee.\nElf twaalf dertien veertien"
        << QStringList{Finding(10, "Drie vier vijf zes zeven acht negen tien.\n", nothing,
                               ErrorMissing)}
        << 8;
    // Far past the first comparison's reach, and a long text after it.
    QString skipped;
    QString after;
    // Each skipped word ends in a space and each following word starts with one, so begin +
    // skipped + end and end + after join as separate words.
    for (int i = 1; i <= 900; ++i) {
        skipped += QStringLiteral("woord%1 ").arg(i);
        after += QStringLiteral(" tekst%1").arg(i);
    }
    const QString begin = QStringLiteral("De kat zat op de mat. ");
    const QString end = QStringLiteral("Toen sliep hij heel lang door.");
    // The missing text starts right after begin, at position 22, and counts all 900 skipped words.
    QTest::newRow("a long skipped passage")
        << begin + skipped + end + after << begin + end
        << QStringList{Finding(begin.size(), skipped, nothing, ErrorMissing)} << 900;
    // The partial "the" also occurs later in the text, and the run still ends without findings.
    QTest::newRow("stopped inside a word that comes again later")
        << rain << "the cat sat on the mat and the" << QStringList() << 0;
    QTest::newRow("stopped halfway after a space") << mat << "the cat sat " << QStringList() << 0;
    QTest::newRow("stopped inside the first word") << mat << "th" << QStringList() << 0;
    QTest::newRow("nothing typed") << mat << "" << QStringList() << 0;
    // A last word left out, even with the space after its place typed, gives no finding.
    QTest::newRow("the last word left out") << mat << "the cat sat on the " << QStringList() << 0;
    QTest::newRow("all typed") << market << market << QStringList() << 0;
    // Compared with the same row in examine_data, the finished run reports the swallowed word as "
    // cat" at 3 instead of "cat " at 4.
    QTest::newRow("words run together")
        << mat << "thecat sat on the mat"
        << QStringList{Finding(0, "the", "thecat", ErrorTypo),
                       Finding(3, " cat", nothing, ErrorMissing)}
        << 2;

    // In a finished run the last word is judged although no separator follows it.
    QTest::newRow("a typo in the last word")
        << market << "Ze liepen naar de makrt"
        << QStringList{Finding(18, "markt", "makrt", ErrorTypo)} << 1;
    // The trailing space changes nothing: the last word is judged at 19 either way.
    QTest::newRow("the last word typed with a space after it")
        << mat << "the cat sat on the amt " << QStringList{Finding(19, "mat", "amt", ErrorTypo)}
        << 1;
    QTest::newRow("a case fault, the full stop not typed")
        << market << "Ze liepen naar de Markt"
        << QStringList{Finding(18, "markt", "Markt", ErrorCase)} << 1;
    QTest::newRow("a case fault before the full stop")
        << market << "Ze liepen naar de Markt."
        << QStringList{Finding(18, "markt", "Markt", ErrorCase)} << 1;
    QTest::newRow("an accent in the last word")
        << "het kleine café" << "het kleine cafe"
        << QStringList{Finding(11, "café", "cafe", ErrorAccent)} << 1;
    QTest::newRow("the last word split")
        << market << "Ze liepen naar de mar kt"
        << QStringList{Finding(18, "markt", "mar kt", ErrorNospace)} << 1;
    QTest::newRow("the last word split before the full stop")
        << market << "Ze liepen naar de mar kt."
        << QStringList{Finding(18, "markt", "mar kt", ErrorNospace)} << 1;
    // A full stop typed where the last word should be gives no finding, like the last word left
    // out.
    QTest::newRow("the last word left out, the full stop typed")
        << market << "Ze liepen naar de ." << QStringList() << 0;
    // Punctuation typed after the exercise's end is not reported as extra.
    QTest::newRow("a full stop the exercise lacks") << mat << "the cat sat on the mat."
                                                    << QStringList() << 0;
    QTest::newRow("a change in the word before the one being typed")
        << mat << "the cat sat on The mat" << QStringList{Finding(15, "the", "The", ErrorCase)}
        << 1;
    // Two findings, the split word and the extra "big " placed before "mat" at 19.
    QTest::newRow("an extra word, stopped after the next word")
        << "the cat sat on the mat now" << "the ca t sat on the big mat"
        << QStringList{Finding(4, "cat", "ca t", ErrorNospace),
                       Finding(19, nothing, "big ", ErrorExtra)}
        << 2;
    QTest::newRow("an extra word before the last")
        << mat << "the cat sat on the big fat mat"
        << QStringList{Finding(19, nothing, "big fat ", ErrorExtra)} << 2;
    // With a single word, the trailing full stop not typed leaves only the case fault at 0.
    QTest::newRow("a one-word exercise")
        << "Markt." << "markt" << QStringList{Finding(0, "Markt", "markt", ErrorCase)} << 1;
}

// ExamineFinished takes only the texts and needs no CExamineDiff from the caller.
void TestExamineResult::examineFinished()
{
    QFETCH(QString, exercise);
    QFETCH(QString, typed);
    QFETCH(QStringList, findings);
    QFETCH(int, count);

    CExamineResult result;
    result.Errors.append(Error(ErrorExtra)); // an earlier examination
    result.ExamineFinished(exercise, typed);

    QCOMPARE(Findings(result.Errors), findings);
    QCOMPARE(result.Count(), count);
}

// Few words over and over: a part of the text too short to hold the typist's place still finds
// each word typed after the skip somewhere, but not in a row. Among the many equally short
// scripts for such a text the findings may fall anywhere; the counts may not.
void TestExamineResult::examineFinishedLongSkipInFewWords()
{
    // Eight first parts times five second parts give 40 distinct short words.
    QStringList few;
    for (const char *first : {"de", "ka", "zo", "mu", "li", "ne", "ro", "ta"}) {
        for (const char *second : {"t", "rk", "n", "p", "l"})
            few += QString(first) + second;
    }
    QStringList words;
    // A fixed linear congruential sequence from seed 7, with unsigned arithmetic wrapping modulo
    // 2^32, picks 3000 words the same way on every run.
    for (unsigned i = 0, seed = 7; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        words += few.at((seed >> 16) % few.size());
    }
    // Words 0 to 49 and 2000 to 2149 are typed, so words 50 to 1999, 1950 of them, are skipped;
    // the trailing space closes the last typed word.
    const QString typed = words.mid(0, 50).join(' ') + ' ' + words.mid(2000, 150).join(' ') + ' ';

    CExamineResult result;
    result.ExamineFinished(words.join(' '), typed);
    // All 1950 skipped words must be counted, and all as missing, however the findings are placed.
    QCOMPARE(result.Count(), 1950);
    QCOMPARE(result.CountMissing, 1950);
}

// The diff covers the longer texts, but the finding takes its texts from the strings given to
// Examine, so the typo at 4 shows "c" against an empty typed text.
void TestExamineResult::examineFollowsShortTexts()
{
    CExamineDiff diff;
    diff.Compare(QStringLiteral("the cat sat"), QStringLiteral("the cta sat"), true);
    CExamineResult result;
    result.Examine(diff, QStringLiteral("the c"), QStringLiteral("the "));
    QCOMPARE(Findings(result.Errors), QStringList{Finding(4, "c", "", ErrorTypo)});
}

void TestExamineResult::countsEachType()
{
    CExamineResult result;
    // Eleven values, two of them, 9 and -1, beyond the nine names in TypeNames.
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1})
        result.Errors.append(Error(type));

    // The counters sum to 10: seven of one, and CountTypo and CountNospace of two, since
    // ErrorNospaceTypo adds to both as the second part shows.
    QCOMPARE(result.Count(), 10);
    QCOMPARE(result.CountMissing, 1);
    QCOMPARE(result.CountMissingSeparator, 1);
    QCOMPARE(result.CountExtra, 1);
    QCOMPARE(result.CountTypo, 2);
    QCOMPARE(result.CountCase, 1);
    QCOMPARE(result.CountSeparatorOnly, 1);
    QCOMPARE(result.CountAccent, 1);
    QCOMPARE(result.CountNospace, 2);

    // Each count starts from scratch.
    QCOMPARE(result.Count(), 10);
    // After the list is replaced, CountMissing falls back to 0, so Count() resets every counter
    // before counting.
    result.Errors = {Error(ErrorNospaceTypo)};
    QCOMPARE(result.Count(), 2);
    QCOMPARE(result.CountMissing, 0);
    QCOMPARE(result.CountTypo, 1);
    QCOMPARE(result.CountNospace, 1);
}

// Needs no widgets, so the tests run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestExamineResult)

#include "tst_examineresult.moc"
