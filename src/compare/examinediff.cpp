#include "examinediff.h"

#include <QRegExp>

#include <dtl/dtl.hpp>

#include <vector>

namespace {

const QChar LineFeed = QLatin1Char('\n');
const QChar LineSeparator = QChar(QChar::LineSeparator);

const QChar MarkDelete = QLatin1Char('-');
const QChar MarkAdd = QLatin1Char('+');
const QChar MarkCommon = QLatin1Char(' ');

// The shortest edit script in the change printer's form: one line per token, its mark, the
// token as it stands and a line feed. Tokens match by their exact code units.
QString EditScript(const QStringList &exerciseTokens, const QStringList &typedTokens)
{
    using Tokens = std::vector<QString>;
    dtl::Diff<QString, Tokens> diff(Tokens(exerciseTokens.cbegin(), exerciseTokens.cend()),
                                    Tokens(typedTokens.cbegin(), typedTokens.cend()));
    diff.compose();

    QString script;
    const auto elements = diff.getSes().getSequence();
    for (const auto &element : elements) {
        switch (element.second.type) {
        case dtl::SES_DELETE:
            script += MarkDelete;
            break;
        case dtl::SES_ADD:
            script += MarkAdd;
            break;
        default:
            script += MarkCommon;
            break;
        }
        script += element.first;
        script += LineFeed;
    }
    return script;
}

// One side of a script being read: the text rebuilt so far and the run open on it.
struct ScriptSide
{
    QChar OwnMark;                   // the mark of tokens only this side has
    QList<CDiffRun> *Runs = nullptr; // null when the caller did not ask for them
    QString Text;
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
                Open = CDiffRun{Text.size(), tokenLength, otherLength, pairIndex};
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
};

} // namespace

bool CExamineDiff::Compare(QString exerciseText, QString typedText, bool wordMode)
{
    SesText = EditScript(SplitTokens(std::move(exerciseText), wordMode),
                         SplitTokens(std::move(typedText), wordMode));
    ParseSes(SesText, nullptr, &MissingRuns, &PosExercise, nullptr, &ExtraRuns, &PosInput);
    return MissingRuns.isEmpty() && ExtraRuns.isEmpty();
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
    if (missingRuns)
        missingRuns->clear();
    if (extraRuns)
        extraRuns->clear();
    if (posExercise)
        *posExercise = 0;
    if (posInput)
        *posInput = 0;
    const bool pairing = missingRuns && extraRuns;

    ScriptSide exercise{MarkDelete, missingRuns, QString(), CDiffRun()};
    ScriptSide typed{MarkAdd, extraRuns, QString(), CDiffRun()};

    const QStringList lines = ses.split(LineFeed);
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        const QChar mark = line.at(0);
        const QStringRef token = line.midRef(1);

        // Where a run of one side ends directly in a run of the other (no common token between
        // them), the run that closes and the run that opens point at each other. A later such
        // meeting replaces the pairing a run got when it opened.
        const bool sidesMeet = pairing
                               && ((exercise.IsOpen() && mark == MarkAdd)
                                   || (typed.IsOpen() && mark == MarkDelete));
        const int missingIndex = sidesMeet ? missingRuns->size() : -1;
        const int extraIndex = sidesMeet ? extraRuns->size() : -1;
        exercise.Advance(mark, token.size(), typed.Text.size(), extraIndex);
        typed.Advance(mark, token.size(), exercise.Text.size(), missingIndex);

        if (mark != MarkAdd)
            exercise.Text += token;
        if (mark != MarkDelete)
            typed.Text += token;
        if (mark == MarkCommon) {
            if (posExercise)
                *posExercise = exercise.Text.size();
            if (posInput)
                *posInput = typed.Text.size();
        }
    }
    for (ScriptSide *side : {&exercise, &typed}) {
        if (side->Runs && side->IsOpen())
            side->CloseOpenRun();
    }

    if (exerciseText)
        *exerciseText = exercise.Text.replace(LineSeparator, LineFeed);
    if (typedText)
        *typedText = typed.Text.replace(LineSeparator, LineFeed);
}

int CExamineDiff::RunCount() const
{
    return MissingRuns.size() + ExtraRuns.size();
}
