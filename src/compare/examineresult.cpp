#include "examineresult.h"

#include "examinediff.h"
#include "typistplace.h"

#include <algorithm>

namespace {

const QString Nothing = QStringLiteral("<nothing>");

// True for a text of white space, punctuation and symbols only, the empty text included.
bool IsSeparatorText(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.isSpace() || c.isPunct() || c.isSymbol(); });
}

bool HoldsWordCharacter(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), CTokenList::IsWordCharacter);
}

// A word of the given part of the text that stands apart from the text around the part: what
// lies next to it is no word character.
bool HoldsWordApart(const QString &text, int start, int length)
{
    const auto isWord = [&text](int i) {
        return i >= 0 && i < text.size() && CTokenList::IsWordCharacter(text.at(i));
    };
    for (int i = start; i < start + length; ++i) {
        if (!isWord(i))
            continue;
        const int wordStart = i;
        while (i < start + length && isWord(i))
            ++i;
        if (!isWord(wordStart - 1) && !isWord(i))
            return true;
    }
    return false;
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

// Words with spaces between typed as one: the typed text is the expected one without its
// spaces.
bool IsJoined(const QString &expected, const QString &typed)
{
    return Words(expected) >= 2 && !typed.contains(QLatin1Char(' '))
           && WithoutSpaces(expected) == typed;
}

} // namespace

void CExamineResult::Examine(const CExamineDiff &diff, const QString &exercise, const QString &typed)
{
    Errors.clear();
    // Only what lies before the confirmed positions is judged.
    const auto exerciseOf = [&](const CDiffRun &run) {
        return exercise.mid(run.Start, qMin(run.Length, diff.PosExercise - run.Start));
    };
    const auto typedOf = [&](const CDiffRun &run) {
        return typed.mid(run.Start, qMin(run.Length, diff.PosInput - run.Start));
    };

    // A paired missing run is reported with its extra run below.
    for (const CDiffRun &run : diff.MissingRuns) {
        if (run.Start >= diff.PosExercise)
            break;
        if (run.PairIndex != -1)
            continue;
        CExamineError error;
        error.Position = run.Start;
        error.Expected = exerciseOf(run);
        error.Typed = Nothing;
        error.Type = IsSeparatorText(error.Expected) ? ErrorMissingSeparator : ErrorMissing;
        Errors.append(error);
    }

    const QList<CDiffRun> &extraRuns = diff.ExtraRuns;
    int j = 0;
    while (j < extraRuns.size() && extraRuns.at(j).Start < diff.PosInput) {
        const CDiffRun &run = extraRuns.at(j);
        int next = j + 1;
        CExamineError error;
        error.Typed = typedOf(run);
        if (run.PairIndex == -1) {
            error.Position = run.OtherStart;
            error.Expected = Nothing;
            error.Type = ErrorExtra;
            Errors.append(error);
            j = next;
            continue;
        }
        const CDiffRun &missing = diff.MissingRuns.at(run.PairIndex);
        error.Position = missing.Start;
        error.Expected = exerciseOf(missing);
        error.Type = ErrorTypo;
        const bool wordsExpected = HoldsWordApart(exercise, missing.Start, error.Expected.size());
        const bool wordsTyped = HoldsWordApart(typed, run.Start, error.Typed.size());
        if (error.Expected.compare(error.Typed, Qt::CaseInsensitive) == 0) {
            error.Type = ErrorCase;
        } else if (WithoutDiacritics(error.Expected)
                       .compare(WithoutDiacritics(error.Typed), Qt::CaseInsensitive) == 0) {
            error.Type = ErrorAccent;
        } else if (wordsTyped && !error.Expected.isEmpty() && !HoldsWordCharacter(error.Expected)) {
            // Words typed where the exercise has a quote, a dash or another mark: extra words.
            error.Type = ErrorExtra;
        } else if (IsSeparatorText(error.Expected)) {
            error.Type = ErrorSeparatorOnly;
        } else if (wordsExpected && !error.Typed.isEmpty() && !HoldsWordCharacter(error.Typed)) {
            // Words left out, and marks typed in their place: missing words.
            error.Typed = Nothing;
            error.Type = ErrorMissing;
        } else if (IsJoined(error.Expected, error.Typed)) {
            // Words run together: the first one is mistyped, the rest are missing.
            const int space = error.Expected.indexOf(QLatin1Char(' '));
            CExamineError left;
            left.Position = missing.Start + space;
            left.Expected = error.Expected.mid(space);
            left.Typed = Nothing;
            left.Type = ErrorMissing;
            Errors.append(left);
            error.Expected.truncate(space);
        } else if (HoldsWordCharacter(error.Expected)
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
            const QString restText = typedOf(rest);
            if (rest.Start < diff.PosInput
                && IsSpaces(QStringView(typed).mid(runEnd, rest.Start - runEnd))
                && WithoutSpaces(error.Typed + restText).size() <= error.Expected.size() + 1) {
                error.Typed = typed.mid(run.Start, rest.Start + rest.Length - 1 - run.Start);
                error.Type = WithoutSpaces(error.Typed) == error.Expected ? ErrorNospace
                                                                         : ErrorNospaceTypo;
                ++next;
            }
        }
        Errors.append(error);
        j = next;
    }
    std::sort(Errors.begin(), Errors.end());
}

void CExamineResult::ExamineFinished(const QString &exercise, const QString &typed)
{
    CTypistPlace place;
    place.SetExercise(exercise, true);
    CExamineDiff diff;
    place.Explain(typed, true, &diff);
    Examine(diff, exercise, typed);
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
