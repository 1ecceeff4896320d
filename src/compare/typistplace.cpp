#include "typistplace.h"

#include "examinediff.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <climits>

namespace {

// In halves of a mistake, so that an extra separator can cost less than a mistake.
constexpr int ResemblingCost = 2;
constexpr int JoinOrSplitCost = 2;
constexpr int ReplacedCost = 6;
constexpr int ExtraWordCost = 4;
constexpr int LastExtraWordCost = 8;
constexpr int ExtraSeparatorCost = 1;
constexpr int LeftOutWordCost = 2;
constexpr int LeftOutWords = 3;                          // the most that one passage costs...
constexpr int PassageCost = LeftOutWordCost * LeftOutWords; // ...in words, and in all
constexpr int EndReachedCost = -1;
// A reading that costs this much more than the cheapest one of its column is dropped: it
// would have to read the typed text after it better than the cheapest one does by as much,
// which only a typist who went back in the exercise gives it.
constexpr int Band = 8 * ResemblingCost;

const QChar MarkDelete = QLatin1Char('-');
const QChar MarkAdd = QLatin1Char('+');
const QChar MarkCommon = QLatin1Char(' ');

// A character without case and accents: its case-folded form's first decomposed character.
QChar PlainUnit(QChar c)
{
    const QChar folded = c.toCaseFolded();
    const QString decomposition = folded.decomposition();
    return decomposition.isEmpty() ? folded : decomposition.at(0).toCaseFolded();
}

const std::array<char16_t, 256> Latin1PlainUnits = [] {
    std::array<char16_t, 256> table{};
    for (int unit = 0; unit < 256; ++unit)
        table[size_t(unit)] = PlainUnit(QChar(unit)).unicode();
    return table;
}();

using PlainWord = QVarLengthArray<QChar, 32>;

PlainWord Plain(QStringView word)
{
    PlainWord plain;
    plain.reserve(word.size());
    for (const QChar c : word)
        plain.append(c.unicode() < 256 ? QChar(Latin1PlainUnits[c.unicode()]) : PlainUnit(c));
    return plain;
}

bool SameFrom(const PlainWord &a, int i, const PlainWord &b, int j)
{
    return a.size() - i == b.size() - j && std::equal(a.begin() + i, a.end(), b.begin() + j);
}

// The same but for case and accents, or then one letter changed, added or left out, or two
// neighbours swapped.
bool Resembles(QStringView a, QStringView b)
{
    if (qAbs(a.size() - b.size()) > 1)
        return false;
    const PlainWord x = Plain(a);
    const PlainWord y = Plain(b);
    int i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i])
        ++i;
    if (i == x.size() && i == y.size())
        return true;
    return SameFrom(x, i + 1, y, i + 1) || SameFrom(x, i, y, i + 1) || SameFrom(x, i + 1, y, i)
           || (i + 1 < x.size() && i + 1 < y.size() && x[i] == y[i + 1] && x[i + 1] == y[i]
               && SameFrom(x, i + 2, y, i + 2));
}

bool IsSpaces(QStringView token)
{
    return std::all_of(token.cbegin(), token.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

bool IsWhiteSpace(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

void CTypistPlace::SetExercise(const QString &exercise, bool endsExercise)
{
    ExerciseText = exercise;
    EndsExercise = endsExercise;
    if (endsExercise) {
        int end = ExerciseText.size();
        while (end > 0 && ExerciseText.at(end - 1).isSpace())
            --end;
        ExerciseText.truncate(end);
    }
    Table.Clear();
    ExerciseTokens.Read(ExerciseText, true, &Table);
    ExerciseStartsWithWord =
        !ExerciseText.isEmpty() && CTokenList::IsWordCharacter(ExerciseText.at(0));
    WordsIndexed = false;
}

int CTypistPlace::LeftOutCost(int from, int to) const
{
    return from == to ? 0 : LeftOutWordCost * std::clamp(WordsBetween(from, to), 1, LeftOutWords);
}

// The last word typed is not followed by anything that shows where the typist is: as an extra
// word it costs more than as a changed word, but for past the exercise text. Separators typed
// after the exercise's end cost nothing: they are not judged.
int CTypistPlace::InsertCost(int typedIndex, int place) const
{
    const bool past = place >= ExerciseTokens.Count();
    if (!IsTypedWord(typedIndex))
        return past && EndsExercise ? 0 : ExtraSeparatorCost;
    return typedIndex == LastWord && !past ? LastExtraWordCost : ExtraWordCost;
}

void CTypistPlace::ReadTyped(const QString &typed)
{
    TypedTokens.Look(typed, true, Table);
    const int count = TypedTokens.Count();
    TypedStartsWithWord = !typed.isEmpty() && CTokenList::IsWordCharacter(typed.at(0));
    LastWord = count - 1;
    if (LastWord >= 0 && !IsTypedWord(LastWord))
        --LastWord;
    InsertCostAfter.assign(size_t(count) + 1, 0);
    for (int t = count - 1; t >= 0; --t)
        InsertCostAfter[size_t(t)] = InsertCostAfter[size_t(t) + 1] + InsertCost(t, 0);
}

void CTypistPlace::Explain(const QString &typed, bool finished, CExamineDiff *diff)
{
    ReadTyped(typed);
    const int count = TypedTokens.Count();
    Cells.clear();
    Cells.push_back({0, 0, 0, Start, -1, 0});
    std::vector<int> column{0};
    for (std::vector<Cell> &later : Later)
        later.clear();
    if (int(Later.size()) < count + 1)
        Later.resize(size_t(count) + 1);
    Passing.assign(size_t(count) + 1, {INT_MAX, 0});

    for (int t = 0; t < count; ++t) {
        Offers.swap(Later[size_t(t) + 1]);
        Later[size_t(t) + 1].clear();
        int least = Passing[size_t(t)].first;
        for (const int cell : column)
            least = std::min(least, Cells[size_t(cell)].Cost);
        for (const int cell : column)
            Expand(cell, Cells[size_t(cell)].Cost <= least + ResemblingCost);
        int nearLeast = Passing[size_t(t) + 1].first;
        for (const Cell &offer : Offers)
            nearLeast = std::min(nearLeast, offer.Cost);
        // Only where reading the token here costs more than before may the typist have gone on
        // elsewhere in the exercise.
        if (IsTypedWord(t) && nearLeast > least)
            SkipTo(t, column, nearLeast);
        Keep(&column);
    }
    WriteScript(Best(column), finished, diff);
}

void CTypistPlace::Expand(int cellIndex, bool nearCheapest)
{
    const Cell cell = Cells[size_t(cellIndex)];
    const int m = ExerciseTokens.Count();
    const size_t offered = Offers.size();
    MovesAt(cellIndex, cell.I, 0, true);
    const bool matched = std::any_of(Offers.begin() + std::ptrdiff_t(offered), Offers.end(),
                                     [](const Cell &offer) { return offer.How == Common; });
    Offer(cellIndex, cell.I, cell.T + 1, cell.Cost + InsertCost(cell.T, cell.I), Inserted, cell.I);
    // A word or two left out: what follows them read here. Where the token is read as it stands,
    // leaving text out first costs more for the same, and so it does after a dearer reading.
    if (!matched && nearCheapest) {
        for (int via = cell.I + 1; via < m && WordsBetween(cell.I, via) <= 2; ++via)
            MovesAt(cellIndex, via, LeftOutCost(cell.I, via), false);
    }
}

// The moves that read the typed token at exercise token via, the tokens before it left out.
void CTypistPlace::MovesAt(int cellIndex, int via, int leftOut, bool direct)
{
    const Cell &cell = Cells[size_t(cellIndex)];
    const int t = cell.T;
    const int cost = cell.Cost + leftOut;
    const int m = ExerciseTokens.Count();
    const int n = TypedTokens.Count();
    if (via >= m)
        return;
    const QStringView typed = TypedTokens.Token(t);
    const QStringView exercise = ExerciseTokens.Token(via);
    const bool word = IsTypedWord(t);
    if (word != IsExerciseWord(via))
        return;
    if (TypedTokens.Number(t) == ExerciseTokens.Number(via)) {
        Offer(cellIndex, via + 1, t + 1, cost, Common, via);
        return;
    }
    if (t == n - 1 && typed.size() < exercise.size() && exercise.startsWith(typed))
        Offer(cellIndex, via, t + 1, cost, Begun, via);
    if (!word) {
        Offer(cellIndex, via + 1, t + 1, cost + ResemblingCost, Changed, via);
        if (EndsExercise && via == m - 1 && typed.startsWith(exercise)
            && IsWhiteSpace(typed.mid(exercise.size())))
            Offer(cellIndex, m, t + 1, cost, Ended, via);
        return;
    }
    if (Resembles(exercise, typed))
        Offer(cellIndex, via + 1, t + 1, cost + ResemblingCost, Changed, via);
    else if (direct)
        Offer(cellIndex, via + 1, t + 1, cost + ReplacedCost, Replaced, via);

    if (typed.size() > exercise.size() && typed.startsWith(exercise)) {
        // Exercise words typed as one.
        int read = exercise.size();
        for (int k = via; k + 2 < m && IsSpaces(ExerciseTokens.Token(k + 1)); k += 2) {
            const QStringView next = ExerciseTokens.Token(k + 2);
            if (!typed.mid(read).startsWith(next))
                break;
            read += next.size();
            if (read == typed.size()) {
                Offer(cellIndex, k + 3, t + 1, cost + JoinOrSplitCost, Joined, via);
                break;
            }
        }
    } else if (exercise.size() > typed.size() && exercise.startsWith(typed)) {
        // An exercise word typed in parts.
        int read = typed.size();
        for (int u = t; u + 2 < n && IsSpaces(TypedTokens.Token(u + 1)); u += 2) {
            const QStringView next = TypedTokens.Token(u + 2);
            if (!exercise.mid(read).startsWith(next))
                break;
            read += next.size();
            if (read == exercise.size()) {
                Offer(cellIndex, via + 1, u + 3, cost + JoinOrSplitCost, Split, via);
                break;
            }
        }
    }
}

// A common token is followed along the tokens that both texts have next, as far as they go,
// as one move: readings that leave such a run are dearer, or no cheaper, than the one that
// follows it. The states it passes stand in Passing for the columns it skips.
void CTypistPlace::Offer(int cellIndex, int i, int t, int cost, Move how, int via)
{
    const int fromT = Cells[size_t(cellIndex)].T;
    if (how == Common) {
        const int m = ExerciseTokens.Count();
        const int n = TypedTokens.Count();
        while (i < m && t < n && ExerciseTokens.Number(i) == TypedTokens.Number(t)) {
            std::pair<int, int> &passing = Passing[size_t(t)];
            if (cost < passing.first || (cost == passing.first && i < passing.second))
                passing = {cost, i};
            ++i;
            ++t;
        }
    }
    const Cell offer{i, t, cost, how, cellIndex, via};
    if (t == fromT + 1)
        Offers.push_back(offer);
    else
        Later[size_t(t)].push_back(offer);
}

// The typist may have left a passage out: the typed word read where the exercise has it
// further on, however far, after the cheapest state before that place.
void CTypistPlace::SkipTo(int typedIndex, const std::vector<int> &column, int nearLeast)
{
    const int number = TypedTokens.Number(typedIndex);
    if (number < 0)
        return;
    IndexWords();
    const auto [passingCost, passingPlace] = Passing[size_t(typedIndex) + 1];
    int nearLeastPlace = passingCost == nearLeast ? passingPlace : INT_MAX;
    for (const Cell &offer : Offers) {
        if (offer.Cost == nearLeast)
            nearLeastPlace = std::min(nearLeastPlace, offer.I);
    }
    size_t next = 0;
    int best = -1;
    const auto byNumber = [](const auto &a, const auto &b) { return a.first < b.first; };
    const auto places = std::equal_range(WordPlaces.begin(), WordPlaces.end(),
                                         std::make_pair(number, 0), byNumber);
    for (auto k = places.first; k != places.second; ++k) {
        const int place = k->second;
        for (; next < column.size() && Cells[size_t(column[next])].I < place; ++next) {
            const int cell = column[next];
            if (best < 0 || Cells[size_t(cell)].Cost <= Cells[size_t(best)].Cost)
                best = cell;
        }
        if (best < 0)
            continue;
        const int cost = Cells[size_t(best)].Cost + LeftOutCost(Cells[size_t(best)].I, place);
        // Text left out costs at most this: what the near states reach for less is cheaper.
        if (place + 1 > nearLeastPlace && cost >= nearLeast + PassageCost)
            continue;
        // A passage is left out for a place where the next typed words follow as well: a word
        // or two found somewhere in a long text tell nothing, and there are many of them.
        if (cost >= nearLeast && !NextWordsFollow(typedIndex, place))
            continue;
        Offer(best, place + 1, typedIndex + 1, cost, Common, place);
    }
}

// The two typed words after the one at typedIndex, as far as there are any, follow the
// exercise word at place as they stand or as words that resemble them, after the same
// separators.
bool CTypistPlace::NextWordsFollow(int typedIndex, int place) const
{
    for (int k = 1; k <= 2; ++k) {
        const int typed = typedIndex + 2 * k;
        const int exercise = place + 2 * k;
        if (typed >= TypedTokens.Count())
            return true;
        if (exercise >= ExerciseTokens.Count()
            || TypedTokens.Number(typed - 1) != ExerciseTokens.Number(exercise - 1))
            return false;
        if (TypedTokens.Number(typed) != ExerciseTokens.Number(exercise)
            && !Resembles(ExerciseTokens.Token(exercise), TypedTokens.Token(typed)))
            return false;
    }
    return true;
}

void CTypistPlace::IndexWords()
{
    if (WordsIndexed)
        return;
    WordsIndexed = true;
    WordPlaces.clear();
    for (int i = ExerciseStartsWithWord ? 0 : 1; i < ExerciseTokens.Count(); i += 2)
        WordPlaces.push_back({ExerciseTokens.Number(i), i});
    std::sort(WordPlaces.begin(), WordPlaces.end());
}

// The offers of one column, each state once, less those that a state before them reaches as
// cheaply by leaving text out, and those that cost more than typing the rest as extra from
// another state would.
void CTypistPlace::Keep(std::vector<int> *column)
{
    std::sort(Offers.begin(), Offers.end(), [this](const Cell &a, const Cell &b) {
        if (a.I != b.I)
            return a.I < b.I;
        if (a.Cost != b.Cost)
            return a.Cost < b.Cost;
        // The reading that takes the exercise tokens earlier: tokens are matched where they
        // first can be.
        return Cells[size_t(a.From)].I > Cells[size_t(b.From)].I;
    });
    column->clear();
    const int t = Offers.empty() ? 0 : Offers.front().T;
    const auto [passingCost, passingPlace] = Passing[size_t(t)];
    bool passed = false;
    int least = INT_MAX;
    for (const Cell &offer : Offers) {
        if (!column->empty() && Cells[size_t(column->back())].I == offer.I)
            continue;
        if (!passed && offer.I >= passingPlace) {
            passed = true;
            least = std::min(least, passingCost);
            if (offer.I == passingPlace && offer.Cost > passingCost)
                continue;
        }
        if (least != INT_MAX && least + PassageCost <= offer.Cost)
            continue;
        bool reached = false;
        for (auto kept = column->rbegin(); kept != column->rend(); ++kept) {
            const Cell &before = Cells[size_t(*kept)];
            if (WordsBetween(before.I, offer.I) > 2)
                break;
            if (before.Cost + LeftOutCost(before.I, offer.I) < offer.Cost) {
                reached = true;
                break;
            }
        }
        if (reached)
            continue;
        least = std::min(least, offer.Cost);
        column->push_back(int(Cells.size()));
        Cells.push_back(offer);
    }
    Offers.clear();
    if (column->empty())
        return;
    const int rest = std::min(InsertCostAfter[size_t(t)], Band);
    int bound = passingCost == INT_MAX ? INT_MAX : passingCost + rest;
    for (const int cell : *column)
        bound = std::min(bound, Cells[size_t(cell)].Cost + rest);
    // Behind the cheapest reading, a dearer one would have to find typed text again in the
    // exercise text that the cheapest one has passed: a typist who went back.
    int cheapestPlace = passingPlace;
    int cheapest = passingCost;
    for (const int cell : *column) {
        if (Cells[size_t(cell)].Cost < cheapest) {
            cheapest = Cells[size_t(cell)].Cost;
            cheapestPlace = Cells[size_t(cell)].I;
        }
    }
    column->erase(std::remove_if(column->begin(), column->end(),
                                 [&](int index) {
                                     const Cell &cell = Cells[size_t(index)];
                                     return cell.Cost > bound
                                            || (cell.I < cheapestPlace
                                                && cell.Cost > cheapest + PassageCost);
                                 }),
                  column->end());
}

// The cheapest state, then the earliest place. A typist who typed the exercise's last token as
// it stands has come to its end: that reading costs half a mistake less.
int CTypistPlace::Best(const std::vector<int> &column) const
{
    const auto cost = [this](int index) {
        int cell = index;
        while (Cells[size_t(cell)].How == Inserted)
            cell = Cells[size_t(cell)].From;
        const Cell &read = Cells[size_t(cell)];
        const bool atEnd = EndsExercise && read.I == ExerciseTokens.Count() && read.I > 0
                           && (read.How == Common || read.How == Ended);
        return Cells[size_t(index)].Cost + (atEnd ? EndReachedCost : 0);
    };
    return *std::min_element(column.begin(), column.end(), [&](int a, int b) {
        const int x = cost(a);
        const int y = cost(b);
        return x < y || (x == y && Cells[size_t(a)].I < Cells[size_t(b)].I);
    });
}

// The script of the reading that ends in state last, one change between two common tokens as
// one block of left-out tokens and one of added ones.
void CTypistPlace::WriteScript(int last, bool finished, CExamineDiff *diff)
{
    std::vector<int> path;
    for (int cell = last; cell >= 0; cell = Cells[size_t(cell)].From)
        path.push_back(cell);
    std::reverse(path.begin(), path.end());

    Lines.clear();
    std::vector<QStringView> deleted;
    std::vector<QStringView> added;
    const auto flush = [&] {
        for (const QStringView token : deleted)
            Lines.emplace_back(MarkDelete, token);
        for (const QStringView token : added)
            Lines.emplace_back(MarkAdd, token);
        deleted.clear();
        added.clear();
    };
    const auto deleteUpTo = [&](int from, int to) {
        for (int k = from; k < to; ++k)
            deleted.push_back(ExerciseTokens.Token(k));
    };
    for (size_t step = 1; step < path.size(); ++step) {
        const Cell &from = Cells[size_t(path[step - 1])];
        const Cell &cell = Cells[size_t(path[step])];
        deleteUpTo(from.I, cell.Via);
        const QStringView typed = TypedTokens.Token(from.T);
        switch (cell.How) {
        case Common:
            flush();
            for (int u = from.T; u < cell.T; ++u)
                Lines.emplace_back(MarkCommon, TypedTokens.Token(u));
            break;
        case Ended: {
            flush();
            const QStringView mark = ExerciseTokens.Token(cell.Via);
            Lines.emplace_back(MarkCommon, mark);
            added.push_back(typed.mid(mark.size()));
            break;
        }
        case Changed:
        case Replaced:
        case Joined:
        case Split:
            deleteUpTo(cell.Via, cell.I);
            for (int u = from.T; u < cell.T; ++u)
                added.push_back(TypedTokens.Token(u));
            break;
        case Inserted:
        case Begun:
        case Start:
            added.push_back(typed);
            break;
        }
    }
    const Cell &end = Cells[size_t(last)];
    if (!finished)
        deleteUpTo(end.I, ExerciseTokens.Count());
    flush();
    diff->SetScript(Lines);
    if (!finished)
        return;

    // Separators typed last and a word begun are not judged.
    int judged = TypedTokens.Count() > 0 ? TypedTokens.End(TypedTokens.Count() - 1) : 0;
    for (size_t step = path.size() - 1; step > 0; --step) {
        const Cell &from = Cells[size_t(path[step - 1])];
        const Cell &cell = Cells[size_t(path[step])];
        if (cell.How == Ended) {
            judged = TypedTokens.Start(from.T) + ExerciseTokens.Token(cell.Via).size();
            break;
        }
        if (cell.How == Begun || (cell.How == Inserted && !IsTypedWord(from.T)))
            judged = TypedTokens.Start(from.T);
        else
            break;
    }
    diff->PosExercise = ExerciseTokens.Start(end.I);
    diff->PosInput = judged;
}
