#include "examineresult.h"

#include "examinediff.h"

#include <algorithm>

namespace {

const QString Nothing = QStringLiteral("<nothing>");

// A finished run's first comparison takes the exercise text as far as twice what was typed and
// this many characters more. Then it goes twice as far each time until the typed text's last
// words find their place.
constexpr int FirstReach = 1000;
constexpr int LastWords = 5;

// True for a text of white space and punctuation only, the empty text included.
bool IsSeparatorText(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.isSpace() || c.isPunct(); });
}

// Every character replaced by the first character of its decomposition: é becomes e.
QString WithoutDiacritics(const QString &text)
{
    QString folded;
    folded.reserve(text.size());
    for (const QChar c : text) {
        const QString decomposition = c.decomposition();
        folded += decomposition.isEmpty() ? c : decomposition.at(0);
    }
    return folded;
}

// U+0020 only: a space typed inside a word.
QString WithoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

bool IsSpaces(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

// Calls visit(part) for each part of the text between white space.
template <typename Visit>
void ForEachPart(QStringView text, Visit visit)
{
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i).isSpace()) {
            if (i > start)
                visit(text.mid(start, i - start));
            start = i + 1;
        }
    }
}

bool HoldsLetterOrDigit(QStringView part)
{
    return std::any_of(part.cbegin(), part.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The words of a text: its parts between white space that hold a letter or digit.
int Words(QStringView text)
{
    int words = 0;
    ForEachPart(text, [&words](QStringView part) { words += HoldsLetterOrDigit(part); });
    return words;
}

// One word, and otherwise white space and punctuation only.
bool IsOneWord(QStringView text)
{
    int words = 0;
    bool other = false;
    ForEachPart(text, [&](QStringView part) {
        if (HoldsLetterOrDigit(part))
            ++words;
        else
            other = other || !IsSeparatorText(part);
    });
    return words == 1 && !other;
}

// The end of the count-th word from from on, or the text's end.
int EndOfWords(const QString &text, int from, int count)
{
    int end = from;
    while (count > 0 && end < text.size()) {
        while (end < text.size() && text.at(end).isSpace())
            ++end;
        const int start = end;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        count -= HoldsLetterOrDigit(QStringView(text).mid(start, end - start));
    }
    return end;
}

// Where the characters after the text's last word character begin.
int TrailStart(QStringView text)
{
    int end = text.size();
    while (end > 0 && !CTokenList::IsWordCharacter(text.at(end - 1)))
        --end;
    return end;
}

// The first white space at or after from, or the text's end.
int WhiteSpaceFrom(const QString &text, int from)
{
    int end = qMin(from, text.size());
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    return end;
}

// The typed text's last LastWords words have found their place: more than half of them are
// common to both texts, and no exercise word is missing between them. Words that a comparison
// with too short a part of the exercise text picks up here and there have missing words between
// them.
bool PlacesLastWords(const CExamineDiff &diff, QStringView exercise, QStringView typed)
{
    int words = 0;
    int placed = 0;
    int tailStart = typed.size();
    int run = diff.ExtraRuns.size() - 1;
    for (int end = TrailStart(typed); end > 0 && words < LastWords;) {
        int start = end;
        while (start > 0 && CTokenList::IsWordCharacter(typed.at(start - 1)))
            --start;
        while (run >= 0 && diff.ExtraRuns.at(run).Start >= end)
            --run;
        const bool extra =
            run >= 0 && diff.ExtraRuns.at(run).Start + diff.ExtraRuns.at(run).Length > start;
        ++words;
        placed += !extra;
        tailStart = start;
        end = TrailStart(typed.left(start));
    }
    if (words > 0 && 2 * placed <= words)
        return false;
    return std::none_of(diff.MissingRuns.cbegin(), diff.MissingRuns.cend(), [&](const CDiffRun &missing) {
        const QStringView text = exercise.mid(missing.Start, missing.Length);
        return missing.PairIndex == -1 && missing.OtherStart > tailStart
               && missing.Start < diff.PosExercise
               && std::any_of(text.cbegin(), text.cend(), CTokenList::IsWordCharacter);
    });
}

} // namespace

void CExamineResult::Examine(const CExamineDiff &diff, const QString &exercise, const QString &typed)
{
    Errors.clear();
    AppendFindings(diff, exercise, typed, diff.PosExercise, diff.PosInput, 0);
    std::sort(Errors.begin(), Errors.end());
}

void CExamineResult::ExamineFinished(const QString &exercise, const QString &typed)
{
    // Where the typist stands, so that a skipped passage of any length comes out as missing: all
    // that was typed but the word still being typed, whose first letters would find their like
    // further on, against the exercise text as far as it takes to place the last words typed.
    // A long exercise text compared whole would cost many times what was typed.
    int restLength = typed.size();
    while (restLength > 0 && !typed.at(restLength - 1).isSpace())
        --restLength;
    const QString rest = typed.left(restLength);
    CExamineDiff diff;
    int reach = WhiteSpaceFrom(exercise, 2 * rest.size() + FirstReach);
    diff.Compare(exercise.left(reach), rest, true);
    while (reach < exercise.size() && !PlacesLastWords(diff, exercise, rest)) {
        reach = WhiteSpaceFrom(exercise, 2 * reach);
        diff.Compare(exercise.left(reach), rest, true);
    }
    // Then all that was typed, against the exercise text up to as many words past that place as
    // were typed past it: the word being typed finds its own place, not a later one.
    const int wordsPast = qMax(1, Words(QStringView(typed).mid(diff.PosInput)));
    diff.Compare(exercise.left(EndOfWords(exercise, diff.PosExercise, wordsPast)), typed, true);
    Errors.clear();
    AppendFindings(diff, exercise, typed, diff.PosExercise, diff.PosInput, 0);

    // Once the typist has begun the exercise's last word, a change in it is judged although it
    // lies at the confirmed positions. Punctuation and white space after the word count only as
    // far as both texts have them.
    const QStringView exerciseTail = QStringView(exercise).mid(diff.PosExercise);
    const QStringView typedTail = QStringView(typed).mid(diff.PosInput);
    const bool reached =
        std::any_of(typedTail.cbegin(), typedTail.cend(), CTokenList::IsWordCharacter);
    if (reached && IsOneWord(exerciseTail)) {
        const int exerciseWordEnd = TrailStart(exerciseTail);
        const int typedWordEnd = TrailStart(typedTail);
        const int trail =
            qMin(exerciseTail.size() - exerciseWordEnd, typedTail.size() - typedWordEnd);
        const QString lastWord = exerciseTail.left(exerciseWordEnd + trail).toString();
        const QString typedWord = typedTail.left(typedWordEnd + trail).toString();
        CExamineDiff last;
        last.Compare(lastWord, typedWord, true);
        AppendFindings(last, lastWord, typedWord, lastWord.size(), typedWord.size(),
                       diff.PosExercise);
    }
    std::sort(Errors.begin(), Errors.end());
}

void CExamineResult::AppendFindings(const CExamineDiff &diff, const QString &exercise,
                                    const QString &typed, int exerciseLimit, int typedLimit,
                                    int offset)
{
    // A paired missing run is reported with its extra run below.
    for (const CDiffRun &run : diff.MissingRuns) {
        if (run.Start >= exerciseLimit)
            break;
        if (run.PairIndex != -1)
            continue;
        CExamineError error;
        error.Position = offset + run.Start;
        error.Expected = exercise.mid(run.Start, run.Length);
        error.Typed = Nothing;
        error.Type = IsSeparatorText(error.Expected) ? ErrorMissingSeparator : ErrorMissing;
        Errors.append(error);
    }

    const QList<CDiffRun> &extraRuns = diff.ExtraRuns;
    int j = 0;
    while (j < extraRuns.size() && extraRuns.at(j).Start < typedLimit) {
        const CDiffRun &run = extraRuns.at(j);
        int next = j + 1;
        CExamineError error;
        error.Typed = typed.mid(run.Start, run.Length);
        if (run.PairIndex == -1) {
            error.Position = offset + run.OtherStart;
            error.Expected = Nothing;
            error.Type = ErrorExtra;
        } else {
            const CDiffRun &missing = diff.MissingRuns.at(run.PairIndex);
            error.Position = offset + missing.Start;
            error.Expected = exercise.mid(missing.Start, missing.Length);
            error.Type = ErrorTypo;
            if (error.Expected.compare(error.Typed, Qt::CaseInsensitive) == 0) {
                error.Type = ErrorCase;
            } else if (WithoutDiacritics(error.Expected)
                           .compare(WithoutDiacritics(error.Typed), Qt::CaseInsensitive) == 0) {
                error.Type = ErrorAccent;
            } else if (IsSeparatorText(error.Expected)) {
                error.Type = ErrorSeparatorOnly;
            } else if (std::any_of(error.Expected.cbegin(), error.Expected.cend(),
                                   CTokenList::IsWordCharacter)
                       && WithoutSpaces(error.Typed) == error.Expected) {
                // The change holds the whole split word: it stands before punctuation, a line
                // end or the end of the text.
                error.Type = ErrorNospace;
            } else if (next < extraRuns.size() && extraRuns.at(next).PairIndex == -1) {
                // The following unpaired run is the rest of a split word when only spaces stand
                // between and the two hold at most one character more than the word. The word
                // reaches up to but without the run's last character (normally the separator
                // after the word).
                const CDiffRun &rest = extraRuns.at(next);
                const int runEnd = run.Start + run.Length;
                const QString restText = typed.mid(rest.Start, rest.Length);
                if (IsSpaces(QStringView(typed).mid(runEnd, rest.Start - runEnd))
                    && WithoutSpaces(error.Typed + restText).size()
                           <= error.Expected.size() + 1) {
                    error.Typed = typed.mid(run.Start, rest.Start + rest.Length - 1 - run.Start);
                    error.Type = WithoutSpaces(error.Typed) == error.Expected ? ErrorNospace
                                                                             : ErrorNospaceTypo;
                    ++next;
                }
            }
        }
        Errors.append(error);
        j = next;
    }
}

int CExamineResult::Count()
{
    CountMissing = CountMissingSeparator = CountExtra = CountTypo = 0;
    CountCase = CountSeparatorOnly = CountAccent = CountNospace = 0;
    for (const CExamineError &error : qAsConst(Errors)) {
        switch (error.Type) {
        case ErrorMissing:
            CountMissing += qMax(1, Words(error.Expected));
            break;
        case ErrorMissingSeparator:
            ++CountMissingSeparator;
            break;
        case ErrorExtra:
            CountExtra += qMax(1, Words(error.Typed));
            break;
        case ErrorTypo:
            ++CountTypo;
            break;
        case ErrorCase:
            ++CountCase;
            break;
        case ErrorSeparatorOnly:
            ++CountSeparatorOnly;
            break;
        case ErrorAccent:
            ++CountAccent;
            break;
        case ErrorNospace:
            ++CountNospace;
            break;
        case ErrorNospaceTypo:
            ++CountTypo;
            ++CountNospace;
            break;
        default:
            break;
        }
    }
    return CountMissing + CountMissingSeparator + CountExtra + CountTypo + CountCase
           + CountSeparatorOnly + CountAccent + CountNospace;
}
