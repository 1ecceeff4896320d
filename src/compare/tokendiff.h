#ifndef TOKENDIFF_H
#define TOKENDIFF_H

#include "bitparallellcs.h"
#include "tokenlist.h"
#include "tokentable.h"

#include <QString>
#include <QStringView>

#include <vector>

// Two texts compared token by token, with the shortest edit script found the way dtl finds it
// (the O(NP) algorithm of Wu, Manber and Myers, with dtl's choice among equally short scripts),
// so that the script is exactly dtl's. Past dtl's limit of path points, where dtl itself would
// give up the shortest script, a longest common subsequence found in linear memory takes its
// place. The tokens are numbered, equal numbers for equal tokens, and the diff runs over the
// numbers. The working memory stays for the next comparison: one runs every second, and fresh
// memory is costly. Loops over characters and tokens avoid branches that depend on the text,
// which the processor cannot foresee in a long one.
class CTokenDiff
{
public:
    enum EditType : char { Delete, Common, Add };

    // Replaces the script with the one from the first text's tokens to the second's. Tokens hold
    // no line feed: every one is turned into U+2028 first.
    void Compose(const QString &first, const QString &second, bool wordMode);

    // Calls line(type, token) for every edit of the script in order: the deleted and common
    // tokens are those of the first text, the added ones those of the second.
    template <typename Line>
    void ForEachEdit(Line line) const
    {
        size_t first = 0;
        size_t second = 0;
        for (const EditType type : Edits) {
            if (type == Add) {
                line(type, Second.Token(int(second++)));
            } else {
                line(type, First.Token(int(first++)));
                second += type == Common;
            }
        }
    }

    int EditCount() const { return int(Edits.size()); }

private:
    struct Point
    {
        int X;
        int Y;
    };

    int FindPath(const std::vector<int> &a, const std::vector<int> &b);
    size_t SnakeIndex(int p, int k) const;
    int SeenRound(int p, int k, int j) const;
    void RecordPath(int lastRound, bool swapped);
    void ComposeShortest(bool addsFirst);

    CTokenTable Table;
    CTokenList First;
    CTokenList Second;
    int Delta = 0;             // of the sequences being compared
    std::vector<int> Furthest; // per diagonal: the furthest row reached
    std::vector<int> Rows;     // the row each snake reached, in the order they ran
    std::vector<Point> Route;
    std::vector<EditType> Edits;
    CBitParallelLcs Lcs;
    std::vector<CBitParallelLcs::Match> Matches;
};

#endif // TOKENDIFF_H
