#ifndef EXAMINEDIFF_H
#define EXAMINEDIFF_H

#include "diffrun.h"
#include "tokendiff.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>
#include <vector>

// The result of comparing a typed text with an exercise text token by token: the printed edit
// script, the runs each side has on its own, and where the last common token ends in both texts.
class CExamineDiff
{
public:
    // Replaces the whole state; true when the texts have no difference runs at all.
    bool Compare(QString exerciseText, QString typedText, bool wordMode);
    // The same comparison the plain way: the regular-expression split and a diff over the token
    // strings. Compare must give exactly its results; tests and benchmarks hold it against them.
    bool ComparePlain(QString exerciseText, QString typedText, bool wordMode);

    // Reads a printed edit script back into runs and confirmed positions. Every output may be
    // null; runs are paired only when both run lists are asked for.
    static void ParseSes(const QString &ses, QString *exerciseText, QList<CDiffRun> *missingRuns,
                         int *posExercise, QString *typedText, QList<CDiffRun> *extraRuns,
                         int *posInput);

    // The tokens compared: words and the separators between them (or single characters when
    // wordMode is false), with every line feed turned into U+2028. This is the plain split by a
    // regular expression that ComparePlain uses; Compare finds the same tokens by a scan.
    static QStringList SplitTokens(QString text, bool wordMode);

    // Takes a script made elsewhere, given as its lines (a mark and a token each), as Compare
    // takes its own: the printed script, the runs and the confirmed positions.
    void SetScript(const std::vector<std::pair<QChar, QStringView>> &lines);

    int RunCount() const;

    QString SesText;
    QList<CDiffRun> MissingRuns;
    QList<CDiffRun> ExtraRuns;
    int PosExercise = 0;
    int PosInput = 0;

private:
    // Prints the script given as its lines (a mark and a token each) into SesText and reads the
    // runs and positions out of it. sizeBound: at least the printed length.
    template <typename ForEachLine>
    void TakeScript(int sizeBound, ForEachLine forEachLine);

    CTokenDiff TokenDiff; // the working memory of Compare
};

#endif // EXAMINEDIFF_H
