#include "tokendiff.h"

#include "textbreaks.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

using TextBreaks::LineFeed;
using TextBreaks::LineSeparator;

// QRegExp's \b lies between a word character and any other one (or a text's end).
bool IsWordCharacterByProperties(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

// Most text is Latin-1: its answers are looked up.
const std::array<bool, 256> Latin1WordCharacters = [] {
    std::array<bool, 256> table{};
    for (int unit = 0; unit < 256; ++unit)
        table[size_t(unit)] = IsWordCharacterByProperties(QChar(unit));
    return table;
}();

inline bool IsWordUnit(QChar c)
{
    return c.unicode() < 256 ? Latin1WordCharacters[c.unicode()] : IsWordCharacterByProperties(c);
}

// Code units readable past a token's end: the texts are kept with as many more after them.
constexpr int HashPadding = 7;

// Of a token of two code units or more: every code unit counts, so that tokens which agree on
// a few of them (numbers of one pattern, say) do not crowd one part of the table. Four units
// at a time, the first eight always, those past the token's end masked off: the work varies
// only with tokens longer than eight units, which are few in most text.
inline unsigned Hash(QStringView token)
{
    static constexpr std::uint64_t Masks[] = {0, 0xffff, 0xffffffff, 0xffffffffffff,
                                              ~std::uint64_t(0)};
    const int length = token.size();
    std::uint64_t hash = std::uint64_t(length);
    const auto mix = [&hash](const QChar *units, int count) {
        std::uint64_t chunk;
        std::memcpy(&chunk, units, sizeof chunk);
        hash = (hash ^ (chunk & Masks[count])) * 0x9e3779b97f4a7c15u;
        hash ^= hash >> 29;
    };
    mix(token.data(), std::min(length, 4));
    mix(token.data() + 4, std::clamp(length - 4, 0, 4));
    for (int i = 8; i < length; i += 4)
        mix(token.data() + i, std::min(length - i, 4));
    return unsigned(hash ^ (hash >> 32));
}

} // namespace

void CTokenDiff::Compose(const QString &first, const QString &second, bool wordMode)
{
    if (++Generation == 0) { // after 2^32 comparisons: no slot may look filled
        std::fill(Slots.begin(), Slots.end(), Slot());
        Generation = 1;
    }
    if (Slots.empty())
        Slots.resize(1024);
    LongTokenCount = 0;
    Tokenize(first, wordMode, &First);
    Tokenize(second, wordMode, &Second);

    Edits.clear();
    // dtl runs over the shorter sequence, and over the second one when both are as long.
    const bool swapped = !(First.Numbers.size() < Second.Numbers.size());
    const int lastRound = swapped ? FindPath(Second.Numbers, First.Numbers)
                                  : FindPath(First.Numbers, Second.Numbers);
    if (lastRound >= 0)
        RecordPath(lastRound, swapped);
    else
        ComposeShortest(!swapped);
}

bool CTokenDiff::IsWordCharacter(QChar c)
{
    return IsWordUnit(c);
}

void CTokenDiff::TokenEnds(QStringView text, bool wordMode, std::vector<int> *ends)
{
    // Every character may end a token; the count grows only where one does.
    const int size = text.size();
    ends->resize(size_t(size));
    if (size == 0)
        return;
    int *end = ends->data();
    bool inWord = IsWordUnit(text[0]);
    for (int i = 1; i < size; ++i) {
        const bool word = IsWordUnit(text[i]);
        *end = i;
        end += !wordMode || word != inWord;
        inWord = word;
    }
    *end++ = size;
    ends->resize(size_t(end - ends->data()));
}

void CTokenDiff::Tokenize(const QString &text, bool wordMode, Tokens *tokens)
{
    tokens->Text.resize(text.size() + HashPadding);
    std::replace_copy(text.cbegin(), text.cend(), tokens->Text.begin(), LineFeed, LineSeparator);
    std::fill(tokens->Text.end() - HashPadding, tokens->Text.end(), QChar());
    TokenEnds(QStringView(tokens->Text).left(text.size()), wordMode, &tokens->Ends);
    tokens->Numbers.resize(tokens->Ends.size());
    for (size_t i = 0; i < tokens->Ends.size(); ++i)
        tokens->Numbers[i] = NumberOf(tokens->Token(i));
}

// A token of one code unit is numbered by it; longer ones get numbers above every code unit.
int CTokenDiff::NumberOf(QStringView token)
{
    if (token.size() == 1)
        return token.front().unicode();
    const unsigned hash = Hash(token);
    for (size_t i = hash & (Slots.size() - 1);; i = (i + 1) & (Slots.size() - 1)) {
        Slot &slot = Slots[i];
        if (slot.Generation != Generation) {
            slot = {token.data(), int(token.size()), hash, 0x10000 + LongTokenCount++, Generation};
            if (2 * LongTokenCount > int(Slots.size()))
                Grow();
            return 0x10000 + LongTokenCount - 1;
        }
        if (slot.Hash == hash && slot.Length == token.size()
            && std::memcmp(slot.Data, token.data(), size_t(token.size()) * sizeof(QChar)) == 0)
            return slot.Number;
    }
}

void CTokenDiff::Grow()
{
    std::vector<Slot> old(Slots.size() * 2);
    old.swap(Slots);
    for (const Slot &slot : old) {
        if (slot.Generation != Generation)
            continue;
        size_t i = slot.Hash & (Slots.size() - 1);
        while (Slots[i].Generation == Generation)
            i = (i + 1) & (Slots.size() - 1);
        Slots[i] = slot;
    }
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
    Lcs.Find(First.Numbers, Second.Numbers, &Matches);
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
    change(First.Numbers.size(), Second.Numbers.size());
}
