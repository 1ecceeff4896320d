/*
 * Finds the matched element pairs of a longest common subsequence of two integer sequences. Find
 * stores the inputs and the output, Prepare indexes the first sequence, and Solve recursively
 * peels off the common ends of each piece and then either traces it back or splits it. Step is the
 * shared kernel: it advances one bit row by one element of the second sequence and serves both
 * Trace and the two RunRow passes of Split. All scratch buffers are members and are reused from
 * piece to piece, so Prepare must run before any Solve.
 */
#include "bitparallellcs.h"

#include <algorithm>

namespace {

constexpr int WordBits = 64;

int WordsFor(int bits)
{
    // Rounds up: 64 bits need 1 word, 65 need 2, and 0 needs 0.
    return (bits + WordBits - 1) / WordBits;
}

} // namespace

CBitParallelLcs::CBitParallelLcs(size_t traceWords, int rareCount)
    : TraceWords(traceWords)
    , RareCount(rareCount)
{
}

void CBitParallelLcs::Find(const std::vector<int> &first, const std::vector<int> &second,
                           std::vector<Match> *matches)
{
    // Solve and its helpers read the inputs and append to the output through these pointers during
    // this call only.
    First = &first;
    Second = &second;
    Matches = matches;
    matches->clear();
    Prepare();
    Solve(0, int(first.size()), 0, int(second.size()));
}

// The numbers of the first sequence get indices; each index its places there, and a frequent
// one its bit masks in both directions.
void CBitParallelLcs::Prepare()
{
    const std::vector<int> &first = *First;
    const int m = int(first.size());
    int largest = -1;
    for (const int number : first)
        largest = std::max(largest, number);
    for (const int number : *Second)
        largest = std::max(largest, number);
    // Ids is indexed by the number's value, so its size follows the largest number of either
    // sequence, not the number of elements.
    Ids.assign(size_t(largest + 1), -1);
    // A counting sort. For first = {5, 3, 5}, Ids[5] = 0 and Ids[3] = 1, PlaceFrom becomes {0, 2,
    // 3} after the prefix sums, and Places becomes {0, 2, 1}. Each index's places therefore come
    // out in ascending order, which the binary searches in Step rely on.
    PlaceFrom.assign(1, 0);
    for (const int number : first) {
        int &id = Ids[size_t(number)];
        if (id < 0) {
            id = int(PlaceFrom.size()) - 1;
            PlaceFrom.push_back(0);
        }
        ++PlaceFrom[size_t(id) + 1];
    }
    const size_t idCount = PlaceFrom.size() - 1;
    for (size_t id = 0; id < idCount; ++id)
        PlaceFrom[id + 1] += PlaceFrom[id];
    Places.resize(size_t(m));
    std::vector<int> next(PlaceFrom.begin(), PlaceFrom.end() - 1);
    for (int i = 0; i < m; ++i)
        Places[size_t(next[size_t(Ids[size_t(first[size_t(i)])])]++)] = i;

    MaskWords = size_t(WordsFor(m)) + 1; // the extra word lets a mask be read from any bit on
    DenseOf.assign(idCount, -1);
    int denseCount = 0;
    for (size_t id = 0; id < idCount; ++id) {
        // Only a number that occurs more than RareCount times gets full masks; a rarer one is
        // rebuilt from its places in each step.
        if (PlaceFrom[id + 1] - PlaceFrom[id] > RareCount)
            DenseOf[id] = denseCount++;
    }
    Forward.assign(size_t(denseCount) * MaskWords, 0);
    Backward.assign(size_t(denseCount) * MaskWords, 0);
    for (int i = 0; i < m; ++i) {
        const int dense = DenseOf[size_t(Ids[size_t(first[size_t(i)])])];
        if (dense < 0)
            continue;
        Word *forward = &Forward[size_t(dense) * MaskWords];
        Word *backward = &Backward[size_t(dense) * MaskWords];
        forward[i / WordBits] |= Word(1) << (i % WordBits);
        // The backward mask numbers elements from the end, so a reversed run can read the mask at
        // a fixed offset in the same way.
        const int j = m - 1 - i;
        backward[j / WordBits] |= Word(1) << (j % WordBits);
    }
    Mask.assign(MaskWords, 0);
    Row.resize(MaskWords);
}

void CBitParallelLcs::Solve(int firstBegin, int firstEnd, int secondBegin, int secondEnd)
{
    const std::vector<int> &first = *First;
    const std::vector<int> &second = *Second;
    // A common start and end belong to some longest common subsequence.
    while (firstBegin < firstEnd && secondBegin < secondEnd
           && first[size_t(firstBegin)] == second[size_t(secondBegin)])
        Matches->push_back({firstBegin++, secondBegin++});
    int common = 0;
    // The bounds stop short of the elements already matched at the start, so no element is counted
    // in both loops.
    while (firstBegin < firstEnd - common && secondBegin < secondEnd - common
           && first[size_t(firstEnd - common - 1)] == second[size_t(secondEnd - common - 1)])
        ++common;
    firstEnd -= common;
    secondEnd -= common;

    if (firstBegin < firstEnd && secondBegin < secondEnd) {
        const size_t words = size_t(WordsFor(firstEnd - firstBegin));
        // With a single element of the second sequence, middle in Split would equal secondBegin
        // and Solve would get the same range again, so such a piece is always traced.
        if (words * size_t(secondEnd - secondBegin + 1) <= TraceWords
            || secondEnd - secondBegin == 1)
            Trace(firstBegin, firstEnd, secondBegin, secondEnd);
        else
            Split(firstBegin, firstEnd, secondBegin, secondEnd);
    }
    // The common end is appended after the middle's matches so that Matches stays in ascending
    // order.
    for (int i = 0; i < common; ++i)
        Matches->push_back({firstEnd + i, secondEnd + i});
}

void CBitParallelLcs::Split(int firstBegin, int firstEnd, int secondBegin, int secondEnd)
{
    const int length = firstEnd - firstBegin;
    const int middle = secondBegin + (secondEnd - secondBegin) / 2;
    // Each zero bit in the row adds one to the subsequence length, so the prefix counts of zeros
    // give the length for every prefix of the piece.
    RunRow(firstBegin, firstEnd, secondBegin, middle, false, Row.data());
    PrefixZeros(Row.data(), length, &Before);
    RunRow(firstBegin, firstEnd, middle, secondEnd, true, Row.data());
    PrefixZeros(Row.data(), length, &After);
    // Before[i]: first[begin, begin + i) against the first half; After[k]: the last k elements
    // against the second half.
    int cut = 0;
    int best = -1;
    for (int i = 0; i <= length; ++i) {
        const int total = Before[size_t(i)] + After[size_t(length - i)];
        // The strict comparison keeps the smallest cut among equal totals.
        if (total > best) {
            best = total;
            cut = i;
        }
    }
    // Solving the left piece first keeps the appended matches in order.
    Solve(firstBegin, firstBegin + cut, secondBegin, middle);
    Solve(firstBegin + cut, firstEnd, middle, secondEnd);
}

void CBitParallelLcs::Trace(int firstBegin, int firstEnd, int secondBegin, int secondEnd)
{
    const std::vector<int> &first = *First;
    const std::vector<int> &second = *Second;
    const size_t words = size_t(WordsFor(firstEnd - firstBegin));
    const int count = secondEnd - secondBegin;
    // Row 0 is all ones, which stands for the empty prefix of the second sequence; row j + 1 is
    // row j advanced by element j.
    Rows.assign(words * size_t(count + 1), ~Word(0));
    for (int j = 0; j < count; ++j) {
        Word *row = &Rows[words * size_t(j + 1)];
        std::copy_n(row - words, words, row);
        Step(second[size_t(secondBegin + j)], firstBegin, firstEnd, false, row);
    }
    // From the end: a common element is always taken (a longest common subsequence of the
    // prefixes ends in it); else a bit set in the row says the element of the first sequence
    // adds nothing to the length and is left out; else the one of the second is.
    const size_t from = Matches->size();
    int i = firstEnd - firstBegin;
    int j = count;
    while (i > 0 && j > 0) {
        if (first[size_t(firstBegin + i - 1)] == second[size_t(secondBegin + j - 1)]) {
            --i;
            --j;
            Matches->push_back({firstBegin + i, secondBegin + j});
        } else if ((Rows[words * size_t(j) + size_t((i - 1) / WordBits)] >> ((i - 1) % WordBits))
                   & 1) {
            --i;
        } else {
            --j;
        }
    }
    // The trace-back appends from the end, so only this piece's matches, from the position
    // recorded in from on, are reversed into order.
    std::reverse(Matches->begin() + std::ptrdiff_t(from), Matches->end());
}

void CBitParallelLcs::RunRow(int begin, int end, int from, int to, bool reversed, Word *row)
{
    // An all-ones row means a length of 0. Only the words the piece needs are reset.
    std::fill_n(row, WordsFor(end - begin), ~Word(0));
    const std::vector<int> &second = *Second;
    if (reversed) {
        for (int j = to - 1; j >= from; --j)
            Step(second[size_t(j)], begin, end, true, row);
    } else {
        for (int j = from; j < to; ++j)
            Step(second[size_t(j)], begin, end, false, row);
    }
}

bool CBitParallelLcs::Step(int number, int begin, int end, bool reversed, Word *row)
{
    if (size_t(number) >= Ids.size() || Ids[size_t(number)] < 0)
        return false;
    const int id = Ids[size_t(number)];
    const int length = end - begin;
    const int words = WordsFor(length);
    const int m = int(First->size());
    // Bit k of the mask stands for element begin + k, or end - 1 - k when reversed.
    const auto bitOf = [&](int place) { return reversed ? end - 1 - place : place - begin; };
    const int *placeBegin = Places.data() + PlaceFrom[size_t(id)];
    const int *placeEnd = Places.data() + PlaceFrom[size_t(id) + 1];
    // Because the places are ascending, two binary searches narrow them to those inside [begin,
    // end).
    const int *inRange = std::lower_bound(placeBegin, placeEnd, begin);
    const int *rangeEnd = std::lower_bound(inRange, placeEnd, end);
    if (inRange == rangeEnd)
        return false;

    const int dense = DenseOf[size_t(id)];
    const Word *mask = Mask.data();
    if (dense >= 0) {
        // Read from the whole sequence's mask, shifted to the piece's first element.
        const Word *whole = &(reversed ? Backward : Forward)[size_t(dense) * MaskWords];
        // For the backward mask, element end - 1 sits at bit m - end. For example, m = 10 and end
        // = 7 give offset 3, whose bit stands for element 6.
        const int offset = reversed ? m - end : begin;
        const Word *source = whole + offset / WordBits;
        const int shift = offset % WordBits;
        for (int w = 0; w < words; ++w) {
            // A shift by 64 is undefined in C++, so a word-aligned offset is copied without
            // shifting.
            Mask[size_t(w)] = shift == 0 ? source[w]
                                         : (source[w] >> shift)
                                               | (source[w + 1] << (WordBits - shift));
        }
        // Clears the bits past the piece, which belong to elements after it.
        if (length % WordBits != 0)
            Mask[size_t(words - 1)] &= (Word(1) << (length % WordBits)) - 1;
    } else {
        for (const int *place = inRange; place != rangeEnd; ++place)
            Mask[size_t(bitOf(*place) / WordBits)] |= Word(1) << (bitOf(*place) % WordBits);
    }

    // V' = (V + U) | (V - U) with U = V & mask; U lies within V, so V - U never borrows.
    Word carry = 0;
    // The addition runs across words with a carry. For example, v = all ones and u = 1 give sum 0
    // and carry 1 into the next word.
    for (int w = 0; w < words; ++w) {
        const Word v = row[w];
        const Word u = v & mask[w];
        Word sum = v + u;
        const Word carryOut = sum < v;
        sum += carry;
        carry = carryOut | (sum < carry);
        // Because u lies within v, v & ~u equals v - u.
        row[w] = sum | (v & ~u);
    }

    if (dense >= 0) {
        // A dense mask may have set any word, so all of them are cleared; a rare mask only set the
        // words of its places.
        std::fill_n(Mask.begin(), words, 0);
    } else {
        for (const int *place = inRange; place != rangeEnd; ++place)
            Mask[size_t(bitOf(*place) / WordBits)] = 0;
    }
    return true;
}

void CBitParallelLcs::PrefixZeros(const Word *row, int length, std::vector<int> *counts)
{
    counts->resize(size_t(length) + 1);
    int zeros = 0;
    (*counts)[0] = 0;
    for (int i = 0; i < length; ++i) {
        // A zero bit at place i counts toward every prefix longer than i.
        zeros += int(~(row[i / WordBits] >> (i % WordBits)) & 1);
        (*counts)[size_t(i) + 1] = zeros;
    }
}
