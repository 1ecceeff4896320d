#include "examinediff.h"

#include "textbreaks.h"

#include <QRegExp>

#include <dtl/dtl.hpp>

#include <cstring>

namespace {

using TextBreaks::LineFeed;
using TextBreaks::LineSeparator;

const QChar MarkDelete = QLatin1Char('-');
const QChar MarkAdd = QLatin1Char('+');
const QChar MarkCommon = QLatin1Char(' ');

QChar Mark(CTokenDiff::EditType type)
{
    switch (type) {
    case CTokenDiff::Delete:
        return MarkDelete;
    case CTokenDiff::Add:
        return MarkAdd;
    default:
        return MarkCommon;
    }
}

QChar Mark(dtl::edit_t type)
{
    switch (type) {
    case dtl::SES_DELETE:
        return MarkDelete;
    case dtl::SES_ADD:
        return MarkAdd;
    default:
        return MarkCommon;
    }
}

// One side of a script being read: the text rebuilt so far and the run open on it.
struct ScriptSide
{
    QChar OwnMark;                   // the mark of tokens only this side has
    QList<CDiffRun> *Runs = nullptr; // null when the caller did not ask for them
    bool Rebuild = false;            // the caller asked for the text
    QString Text;                    // rebuilt so far, when asked for
    int Length = 0;                  // of the text rebuilt so far
    CDiffRun Open;                   // open while Start >= 0

    bool IsOpen() const { return Open.Start >= 0; }

    // Opens, grows or closes the run for one script line. pairIndex (-1: none) is the run of the
    // other side that a run opened or closed by this line pairs with.
    void Advance(QChar mark, int tokenLength, int otherLength, int pairIndex)
    {
        if (!Runs)
            return;
        const bool own = mark == OwnMark;
        if (!IsOpen()) {
            if (own)
                Open = CDiffRun{Length, tokenLength, otherLength, pairIndex};
        } else if (own) {
            Open.Length += tokenLength;
        } else {
            if (pairIndex >= 0)
                Open.PairIndex = pairIndex;
            CloseOpenRun();
        }
    }

    void CloseOpenRun()
    {
        Runs->append(Open);
        Open = CDiffRun();
    }

    void AppendToken(QStringView token)
    {
        Length += token.size();
        if (Rebuild)
            Text += token;
    }
};

// Reads an edit script line by line into runs, confirmed positions and the two texts. Every
// output may be null; runs are paired only when both run lists are asked for.
class ScriptReader
{
public:
    ScriptReader(QString *exerciseText, QList<CDiffRun> *missingRuns, int *posExercise,
                 QString *typedText, QList<CDiffRun> *extraRuns, int *posInput)
        : Exercise{MarkDelete, missingRuns, exerciseText != nullptr, QString(), 0, CDiffRun()}
        , Typed{MarkAdd, extraRuns, typedText != nullptr, QString(), 0, CDiffRun()}
        , ExerciseText(exerciseText)
        , TypedText(typedText)
        , PosExercise(posExercise)
        , PosInput(posInput)
    {
        if (missingRuns)
            missingRuns->clear();
        if (extraRuns)
            extraRuns->clear();
        if (posExercise)
            *posExercise = 0;
        if (posInput)
            *posInput = 0;
    }

    void Line(QChar mark, QStringView token)
    {
        // Where a run of one side ends directly in a run of the other (no common token between
        // them), the run that closes and the run that opens point at each other. A later such
        // meeting replaces the pairing a run got when it opened.
        const bool sidesMeet = Exercise.Runs && Typed.Runs
                               && ((Exercise.IsOpen() && mark == MarkAdd)
                                   || (Typed.IsOpen() && mark == MarkDelete));
        const int missingIndex = sidesMeet ? Exercise.Runs->size() : -1;
        const int extraIndex = sidesMeet ? Typed.Runs->size() : -1;
        Exercise.Advance(mark, token.size(), Typed.Length, extraIndex);
        Typed.Advance(mark, token.size(), Exercise.Length, missingIndex);

        if (mark != MarkAdd)
            Exercise.AppendToken(token);
        if (mark != MarkDelete)
            Typed.AppendToken(token);
        if (mark == MarkCommon) {
            if (PosExercise)
                *PosExercise = Exercise.Length;
            if (PosInput)
                *PosInput = Typed.Length;
        }
    }

    void Finish()
    {
        for (ScriptSide *side : {&Exercise, &Typed}) {
            if (side->Runs && side->IsOpen())
                side->CloseOpenRun();
        }
        if (ExerciseText)
            *ExerciseText = Exercise.Text.replace(LineSeparator, LineFeed);
        if (TypedText)
            *TypedText = Typed.Text.replace(LineSeparator, LineFeed);
    }

private:
    ScriptSide Exercise;
    ScriptSide Typed;
    QString *ExerciseText;
    QString *TypedText;
    int *PosExercise;
    int *PosInput;
};

} // namespace

bool CExamineDiff::Compare(QString exerciseText, QString typedText, bool wordMode)
{
    TokenDiff.Compose(exerciseText, typedText, wordMode);
    const int sizeBound = exerciseText.size() + typedText.size() + 2 * TokenDiff.EditCount();
    TakeScript(sizeBound, [this](auto line) {
        TokenDiff.ForEachEdit(
            [&](CTokenDiff::EditType type, QStringView token) { line(Mark(type), token); });
    });
    return MissingRuns.isEmpty() && ExtraRuns.isEmpty();
}

bool CExamineDiff::ComparePlain(QString exerciseText, QString typedText, bool wordMode)
{
    const int textSize = exerciseText.size() + typedText.size();
    const QStringList exerciseTokens = SplitTokens(std::move(exerciseText), wordMode);
    const QStringList typedTokens = SplitTokens(std::move(typedText), wordMode);
    using Tokens = std::vector<QString>;
    dtl::Diff<QString, Tokens> diff(Tokens(exerciseTokens.cbegin(), exerciseTokens.cend()),
                                    Tokens(typedTokens.cbegin(), typedTokens.cend()));
    diff.compose();
    const auto elements = diff.getSes().getSequence();
    TakeScript(textSize + 2 * int(elements.size()), [&elements](auto line) {
        for (const auto &element : elements)
            line(Mark(element.second.type), QStringView(element.first));
    });
    return MissingRuns.isEmpty() && ExtraRuns.isEmpty();
}

void CExamineDiff::SetScript(const std::vector<std::pair<QChar, QStringView>> &lines)
{
    int sizeBound = 0;
    for (const auto &line : lines)
        sizeBound += line.second.size() + 2;
    TakeScript(sizeBound, [&lines](auto line) {
        for (const auto &[mark, token] : lines)
            line(mark, token);
    });
}

template <typename ForEachLine>
void CExamineDiff::TakeScript(int sizeBound, ForEachLine forEachLine)
{
    // The change printer's form: one line per token, its mark, the token as it stands and a line
    // feed. Written into the memory of the last script, and read at the same time. When someone
    // keeps the last script, fresh memory spares copying it.
    if (!SesText.isDetached())
        SesText = QString();
    SesText.resize(sizeBound);
    QChar *out = SesText.data();
    ScriptReader reader(nullptr, &MissingRuns, &PosExercise, nullptr, &ExtraRuns, &PosInput);
    forEachLine([&](QChar mark, QStringView token) {
        *out++ = mark;
        std::memcpy(out, token.data(), size_t(token.size()) * sizeof(QChar));
        out += token.size();
        *out++ = LineFeed;
        reader.Line(mark, token);
    });
    SesText.truncate(int(out - SesText.constData()));
    reader.Finish();
}

QStringList CExamineDiff::SplitTokens(QString text, bool wordMode)
{
    // No token may hold a line feed: the script has one line per token.
    text.replace(LineFeed, LineSeparator);
    return text.split(QRegExp(wordMode ? QStringLiteral("\\b") : QString()), Qt::SkipEmptyParts);
}

void CExamineDiff::ParseSes(const QString &ses, QString *exerciseText, QList<CDiffRun> *missingRuns,
                            int *posExercise, QString *typedText, QList<CDiffRun> *extraRuns,
                            int *posInput)
{
    ScriptReader reader(exerciseText, missingRuns, posExercise, typedText, extraRuns, posInput);
    // Line by line in place: a script has a line for every token of both texts.
    for (int from = 0, end = 0; from < ses.size(); from = end + 1) {
        end = ses.indexOf(LineFeed, from);
        if (end < 0)
            end = ses.size();
        if (end > from)
            reader.Line(ses.at(from), QStringView(ses).mid(from + 1, end - from - 1));
    }
    reader.Finish();
}

int CExamineDiff::RunCount() const
{
    return MissingRuns.size() + ExtraRuns.size();
}
