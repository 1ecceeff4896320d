#ifndef BITPARALLELLCS_H
#define BITPARALLELLCS_H

#include <cstddef>
#include <cstdint>
#include <vector>

// A longest common subsequence of two sequences of numbers, in time about m * n / 32 word steps
// and in memory that grows with m + n only, however different the sequences are.
//
// One row of the table of longest common subsequences lives in machine words, one bit for each
// element of the first sequence (the bit-vector algorithm of Allison and Dix in Hyyro's form): a
// step over one element of the second sequence updates 64 elements at once. Hirschberg's divide
// and conquer finds the path in linear memory: the first half of the second sequence runs
// forwards and the second half backwards against the first sequence, which is cut where the two
// lengths together are greatest, and both pieces are solved the same way. A piece whose rows fit
// the trace budget keeps all of them and is traced back.
class CBitParallelLcs
{
public:
    struct Match
    {
        int First;  // index in the first sequence
        int Second; // index in the second
    };

    // traceWords: the largest piece that keeps all its rows, in 64-bit words. rareCount: a number
    // that the first sequence holds at most this often keeps only its places, not a bit mask.
    explicit CBitParallelLcs(size_t traceWords = size_t(1) << 18, int rareCount = 64);

    // Replaces *matches with the element pairs of a longest common subsequence, in order. The
    // numbers must not be negative.
    void Find(const std::vector<int> &first, const std::vector<int> &second,
              std::vector<Match> *matches);

private:
    using Word = std::uint64_t;

    void Prepare();
    void Solve(int firstBegin, int firstEnd, int secondBegin, int secondEnd);
    void Split(int firstBegin, int firstEnd, int secondBegin, int secondEnd);
    void Trace(int firstBegin, int firstEnd, int secondBegin, int secondEnd);
    // Runs the row over second[from, to) (backwards when reversed) against first[begin, end).
    void RunRow(int begin, int end, int from, int to, bool reversed, Word *row);
    // One step of the row with the mask of a number: false when the number does not occur in
    // first[begin, end), which leaves the row as it is.
    bool Step(int number, int begin, int end, bool reversed, Word *row);
    // The longest common subsequence of each prefix of the row's bits, into counts[0..length].
    static void PrefixZeros(const Word *row, int length, std::vector<int> *counts);

    size_t TraceWords;
    int RareCount;

    const std::vector<int> *First = nullptr;
    const std::vector<int> *Second = nullptr;
    std::vector<Match> *Matches = nullptr;

    std::vector<int> Ids;       // per number: its index among the first sequence's numbers, or -1
    std::vector<int> PlaceFrom; // per index: where its places in the first sequence start
    std::vector<int> Places;    // the places of every index, in order
    std::vector<int> DenseOf;   // per index: its mask, or -1 for a rare one
    size_t MaskWords = 0;       // per mask: one word more than the first sequence needs
    std::vector<Word> Forward;  // the dense masks, bit i for element i
    std::vector<Word> Backward; // the same with bit i for element m - 1 - i
    std::vector<Word> Mask;     // the mask of one step, zero between steps
    std::vector<Word> Row;
    std::vector<Word> Rows;     // of a piece being traced back
    std::vector<int> Before;    // per cut: the length of the first half's subsequence
    std::vector<int> After;     // and of the second half's
};

#endif // BITPARALLELLCS_H
