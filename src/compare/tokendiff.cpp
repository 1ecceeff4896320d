#include "tokendiff.h"

#include <dtl/dtl.hpp>

#include <algorithm>

void CTokenDiff::Compose(const QString &first, const QString &second, bool wordMode)
{
    Table.Clear();
    First.Read(first, wordMode, &Table);
    Second.Read(second, wordMode, &Table);

    Edits.clear();
    // dtl runs over the shorter sequence, and over the second one when both are as long.
    const bool swapped = !(First.Count() < Second.Count());
    const int lastRound = swapped ? FindPath(Second.AllNumbers(), First.AllNumbers())
                                  : FindPath(First.AllNumbers(), Second.AllNumbers());
    if (lastRound >= 0)
        RecordPath(lastRound, swapped);
    else
        ComposeShortest(!swapped);
}

// dtl's compose and snake, step for step, with the same tie-breaks. Only the row each snake
// reaches is kept: the path through them is worked out afterwards (RecordPath). Gives the last
// round, or -1 when dtl would stop at its limit of path points.
int CTokenDiff::FindPath(const std::vector<int> &a, const std::vector<int> &b)
{
    const int m = int(a.size());
    const int n = int(b.size());
    Delta = n - m;
    const int offset = m + 1;
    // Only the diagonals a round reaches are read: each round is given its two new outer ones.
    Furthest.resize(size_t(m + n + 3));
    std::fill(Furthest.begin() + offset - 1, Furthest.begin() + offset + Delta + 2, -1);
    Rows.clear();

    const auto snake = [&](int k) {
        int y = std::max(Furthest[size_t(k - 1 + offset)] + 1, Furthest[size_t(k + 1 + offset)]);
        int x = y - k;
        while (unsigned(x) < unsigned(m) && unsigned(y) < unsigned(n)
               && a[size_t(x)] == b[size_t(y)]) {
            ++x;
            ++y;
        }
        Rows.push_back(y);
        Furthest[size_t(k + offset)] = y;
    };

    int p = -1;
    do {
        ++p;
        if (p > 0) {
            Furthest[size_t(-p - 1 + offset)] = -1;
            Furthest[size_t(Delta + p + 1 + offset)] = -1;
        }
        for (int k = -p; k <= Delta - 1; ++k)
            snake(k);
        for (int k = Delta + p; k >= Delta + 1; --k)
            snake(k);
        snake(Delta);
    } while (Furthest[size_t(Delta + offset)] != n && Rows.size() < dtl::MAX_CORDINATES_SIZE);
    return Furthest[size_t(Delta + offset)] == n ? p : -1;
}

// Round p runs the snakes of diagonals -p to Delta - 1 upwards, then Delta + p down to Delta + 1,
// then Delta: Delta + 2p + 1 snakes after the p (Delta + p) of the rounds before.
size_t CTokenDiff::SnakeIndex(int p, int k) const
{
    const int start = p * (Delta + p);
    if (k < Delta)
        return size_t(start + k + p);
    if (k > Delta)
        return size_t(start + 2 * (Delta + p) - k);
    return size_t(start + Delta + 2 * p);
}

// The round of the snake on diagonal j that the snake of round p on diagonal k (next to j) found
// there, or -1 when none had run on j yet. Below Delta a round reaches k - 1 before k, above it
// k + 1 before k, and both before Delta.
int CTokenDiff::SeenRound(int p, int k, int j) const
{
    if ((j < Delta && j >= -p && j < k) || (j > Delta && j <= Delta + p && j > k))
        return p;
    return p >= 1 && j >= 1 - p && j <= Delta + p - 1 ? p - 1 : -1;
}

// The path ends at the last snake on diagonal Delta; each snake came from the neighbour diagonal
// that dtl's snake chose: the one above when its row + 1 is greater, else the one below. Then,
// like dtl's recordSequence, each point of the path is reached from the start by single steps:
// an edit while the diagonal differs from the point's, common tokens after.
void CTokenDiff::RecordPath(int lastRound, bool swapped)
{
    Route.clear();
    int p = lastRound;
    int k = Delta;
    while (p >= 0) {
        const int y = Rows[SnakeIndex(p, k)];
        Route.push_back({y - k, y});
        const int aboveRound = SeenRound(p, k, k - 1);
        const int belowRound = SeenRound(p, k, k + 1);
        const int above = (aboveRound >= 0 ? Rows[SnakeIndex(aboveRound, k - 1)] : -1) + 1;
        const int below = belowRound >= 0 ? Rows[SnakeIndex(belowRound, k + 1)] : -1;
        if (above > below) {
            p = aboveRound;
            --k;
        } else {
            p = belowRound;
            ++k;
        }
    }

    int x = 0;
    int y = 0;
    for (auto point = Route.crbegin(); point != Route.crend(); ++point) {
        const int diagonal = point->Y - point->X;
        while (x < point->X || y < point->Y) {
            if (diagonal > y - x) {
                Edits.push_back(swapped ? Delete : Add);
                ++y;
            } else if (diagonal < y - x) {
                Edits.push_back(swapped ? Add : Delete);
                ++x;
            } else {
                Edits.push_back(Common);
                ++x;
                ++y;
            }
        }
    }
}

// Past dtl's limit: a longest common subsequence found in linear memory, and between two of its
// tokens all deleted tokens as one block and all added ones as another, in dtl's order.
void CTokenDiff::ComposeShortest(bool addsFirst)
{
    Lcs.Find(First.AllNumbers(), Second.AllNumbers(), &Matches);
    size_t first = 0;
    size_t second = 0;
    const auto change = [&](size_t firstEnd, size_t secondEnd) {
        const EditType blocks[] = {addsFirst ? Add : Delete, addsFirst ? Delete : Add};
        for (const EditType type : blocks)
            Edits.insert(Edits.end(), type == Add ? secondEnd - second : firstEnd - first, type);
        first = firstEnd;
        second = secondEnd;
    };
    for (const CBitParallelLcs::Match &match : Matches) {
        change(size_t(match.First), size_t(match.Second));
        Edits.push_back(Common);
        ++first;
        ++second;
    }
    change(size_t(First.Count()), size_t(Second.Count()));
}
