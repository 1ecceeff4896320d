#ifndef TYPISTPLACE_H
#define TYPISTPLACE_H

#include "tokenlist.h"
#include "tokentable.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

class CExamineDiff;

// Where the typist stands in an exercise text, and how the typed text got there: of all the
// ways to read the typed text against the start of the exercise text, the one with the fewest
// mistakes, weighed as a typist weighs them; of equally good ones, the one that places the
// typist earliest in the exercise, for what the typist has not reached is not missing. The
// weights, on tokens (words and the separators between them), in mistakes:
// - a token typed as the exercise has it: none;
// - a word typed for one it resembles (the same but for case, accents or one letter changed,
//   added, left out or two letters swapped), or a separator for another separator: 1;
// - two or more words typed as one, or one word typed in parts with spaces between: 1;
// - a word typed for another, unlike, word: 3;
// - an extra word: 2, and an extra separator half a mistake;
// - exercise text left out: 1 for each word, but 3 at most for one passage, however long: a
//   skipped passage is one run of missing words, which scattered matches in it would only
//   make dearer.
// Typed last, a beginning of the exercise token at its place costs nothing: the typist is still
// typing it. The last word typed costs 4 as an extra word, so that it is read as a changed word
// where nothing after it shows that it is extra. At the end of the exercise, typed text past it
// is extra, the last mark may be typed with white space after it, and the exercise's last token
// typed as it stands takes half a mistake off: the typist has come to the end. The exercise
// text is read into tokens once; each reading then costs about as much as the typed text is
// long, and more only where the typed text leaves its place in the exercise.
class CTypistPlace
{
public:
    // The exercise text, or its first part (endsExercise false), that typed texts are placed in.
    // At the end of the exercise its trailing white space is left out: the typist need not
    // type it.
    void SetExercise(const QString &exercise, bool endsExercise);
    // The text placed in: the exercise text given, without its trailing white space at the end
    // of the exercise.
    const QString &Exercise() const { return ExerciseText; }

    // Replaces the comparison state with the explanation of the typed text. Of an examination
    // during the run (finished false) the confirmed positions are the ends of the last common
    // token, and the exercise text not reached stands in the script as left out; of a finished
    // run they are the typist's place in the exercise and the end of what was typed, but for
    // separators typed last and a word begun, so that every difference before them counts.
    void Explain(const QString &typed, bool finished, CExamineDiff *diff);

    // Finds where each word of the exercise text stands, which a reading needs once the typed
    // text leaves its place in the exercise: when first needed, or now, so that no reading waits
    // for it later.
    void IndexWords();

private:
    enum Move : std::uint8_t {
        Start,
        Common,   // the exercise token as typed
        Changed,  // a token typed for one it resembles
        Replaced, // a word typed for an unlike one
        Inserted, // a typed token the exercise does not have here
        Joined,   // one typed word for several exercise words with spaces between
        Split,    // several typed words with spaces between for one exercise word
        Begun,    // the last typed token, a beginning of the exercise token
        Ended     // the exercise's last mark, typed with white space after it
    };

    // One state of the reading: the first I exercise tokens and the first T typed tokens read,
    // at a cost. The move that led here began at exercise token Via, after the tokens from the
    // state From's I up to Via were left out.
    struct Cell
    {
        int I;
        int T;
        int Cost;
        Move How;
        int From;
        int Via;
    };

    // Words and separators take turns, so whether a token is a word, and the words before it,
    // follow from its index.
    bool IsExerciseWord(int index) const { return (index % 2 == 0) == ExerciseStartsWithWord; }
    bool IsTypedWord(int index) const { return (index % 2 == 0) == TypedStartsWithWord; }
    int WordsBetween(int from, int to) const
    {
        return ExerciseStartsWithWord ? (to + 1) / 2 - (from + 1) / 2 : to / 2 - from / 2;
    }
    int LeftOutCost(int from, int to) const;
    int InsertCost(int typedIndex, int place) const;

    void ReadTyped(const QString &typed);
    void Expand(int cellIndex, bool nearCheapest);
    void MovesAt(int cellIndex, int via, int leftOut, bool direct);
    void Offer(int cellIndex, int i, int t, int cost, Move how, int via);
    void SkipTo(int typedIndex, const std::vector<int> &column, int nearLeast);
    bool NextWordsFollow(int typedIndex, int place) const;
    void Keep(std::vector<int> *column);
    int Best(const std::vector<int> &column) const;
    void WriteScript(int last, bool finished, CExamineDiff *diff);

    QString ExerciseText;
    bool EndsExercise = false;
    CTokenTable Table;
    CTokenList ExerciseTokens;
    CTokenList TypedTokens;
    bool ExerciseStartsWithWord = false;
    bool TypedStartsWithWord = false;
    int LastWord = -1; // the last word typed, -1 for none
    std::vector<int> InsertCostAfter; // per typed token: extra typed from it on, at most

    // Where each word of the exercise stands, by number: built when first needed.
    bool WordsIndexed = false;
    std::vector<std::pair<int, int>> WordPlaces; // number and token index, in that order

    std::vector<Cell> Cells;          // every state kept, the first one the start
    std::vector<Cell> Offers;         // of the column being made
    std::vector<std::vector<Cell>> Later; // states reached further on, per column
    std::vector<std::pair<int, int>> Passing; // per column: the cheapest run of common tokens
                                              // through it, its cost and place
    std::vector<std::pair<QChar, QStringView>> Lines;
};

#endif // TYPISTPLACE_H
