/*
 * Builds the benchmark texts from the built-in exercises' vocabulary with seeded generators, so
 * each run yields the same strings. Items draws words with their separators, Joined turns them
 * into a string, and Typed copies an exercise's words with some altered through Typo, dropped or
 * preceded by another word. The number drills use their own seeds and no vocabulary. The word
 * generators need the constructor to have filled Words first.
 */
#include "benchtexts.h"

#include "builtinexercises.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

const int ParagraphSize = 2000;

// One word of a text and what follows it: a space, or a line feed at a paragraph's end.
struct Item
{
    QString Word;
    QChar Separator;
};

// The words of every text come from one sequence, so that a shorter text is the start of a
// longer one.
std::vector<Item> Items(const QStringList &words, int size, quint32 seed = 20240611u)
{
    // A fresh generator on a fixed seed repeats its picks, so a larger size gives a smaller one's
    // words first and then more.
    std::mt19937 random(seed);
    std::vector<Item> items;
    std::uniform_int_distribution<int> pick(0, words.size() - 1);
    int length = 0;
    int paragraph = 0;
    // Each word counts with its separator, and the loop stops once size is reached: with size 5
    // and words of two and three letters, the counts run 3 then 7, giving two items.
    while (length < size) {
        const QString &word = words.at(pick(random));
        paragraph += word.size() + 1;
        length += word.size() + 1;
        // The word that brings the paragraph to 2000 characters or more takes the line feed, and
        // the count starts again after it.
        const bool paragraphEnds = paragraph >= ParagraphSize;
        items.push_back({word, paragraphEnds ? QLatin1Char('\n') : QLatin1Char(' ')});
        if (paragraphEnds)
            paragraph = 0;
    }
    return items;
}

QString Joined(const std::vector<Item> &items)
{
    QString text;
    for (const Item &item : items)
        text += item.Word + item.Separator;
    // Drops the last separator; an empty sequence gives an empty string.
    text.chop(1);
    return text;
}

// The word with one letter turned into another.
QString Typo(const QString &word, std::mt19937 *random)
{
    std::vector<int> letters;
    for (int i = 0; i < word.size(); ++i) {
        if (word.at(i).isLetter())
            letters.push_back(i);
    }
    // A word without letters gets a trailing x, so it still differs from the original.
    if (letters.empty())
        return word + QLatin1Char('x');
    QString typo = word;
    const int at = letters[std::uniform_int_distribution<size_t>(0, letters.size() - 1)(*random)];
    const char letter = char('a' + std::uniform_int_distribution<int>(0, 25)(*random));
    const char other = letter == 'z' ? 'a' : char(letter + 1);
    // A letter equal to the present one is bumped to the next, z wrapping to a, so the word always
    // changes: drawing a for the a in cat gives cbt.
    typo[at] = QLatin1Char(typo.at(at) == QLatin1Char(letter) ? other : letter);
    return typo;
}

} // namespace

CBenchTexts::CBenchTexts()
{
    // The bodies, without the language line at the top of each text.
    for (const CBuiltInExercise &exercise : BuiltInExercises) {
        // Skips everything through the first line feed, then splits the rest on runs of
        // whitespace.
        const QString text = QString::fromLatin1(exercise.Text);
        Words << text.mid(text.indexOf(QLatin1Char('\n')) + 1)
                     .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }
}

QString CBenchTexts::Exercise(int size) const
{
    return Joined(Items(Words, size));
}

CBenchTexts::Typing CBenchTexts::TypedWithShare(int size, double changedShare) const
{
    // A negative count selects the per-word probability draw in Typed.
    return Typed(size, changedShare, -1);
}

CBenchTexts::Typing CBenchTexts::TypedWithCount(int size, int changedWords) const
{
    return Typed(size, 0.0, changedWords);
}

// The seed mixes all three arguments: size 18000, share 0 and 20 words give 19700101 + 18000 + 20
// = 19718121.
CBenchTexts::Typing CBenchTexts::Typed(int size, double changedShare, int changedWords) const
{
    // A seed of its own for each text, fixed.
    std::mt19937 random(19700101u + quint32(size) + quint32(changedShare * 1000) * 100000u
                        + quint32(changedWords));
    // The typing box compares the exercise text up to a word beyond the typed one.
    const std::vector<Item> exercise = Items(Words, size);
    // All but the exercise's last word; an exercise of a single word gives an empty typed text.
    const std::vector<Item> items(exercise.begin(), exercise.end() - 1);

    std::vector<bool> changed(items.size(), false);
    if (changedWords >= 0) {
        std::vector<size_t> order(items.size());
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        // Marks exactly min(count, word total) distinct words, taken from a shuffled order of
        // positions.
        for (size_t i = 0; i < std::min(order.size(), size_t(changedWords)); ++i)
            changed[order[i]] = true;
    } else {
        std::bernoulli_distribution change(changedShare);
        for (size_t i = 0; i < items.size(); ++i)
            changed[i] = change(random);
    }

    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> pick(0, Words.size() - 1);
    std::vector<Item> typed;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!changed[i]) {
            typed.push_back(items[i]);
            continue;
        }
        // Equal odds for a typo, a dropped word or an inserted word.
        switch (kind(random)) {
        case 0:
            typed.push_back({Typo(items[i].Word, &random), items[i].Separator});
            break;
        case 1: // dropped
            break;
        default: // another word before it
            typed.push_back({Words.at(pick(random)), QLatin1Char(' ')});
            typed.push_back(items[i]);
            break;
        }
    }
    return {Joined(exercise), Joined(typed)};
}

CBenchTexts::Typing CBenchTexts::SwappedHalves(int size) const
{
    std::mt19937 random(20261220u);
    std::uniform_int_distribution<int> number(0, 99);
    QStringList numbers;
    for (int length = 0; length < size; length += numbers.last().size() + 1)
        numbers << QString::number(number(random));
    // With five numbers half is 2, so a b c d e is typed as c d e a b.
    const int half = numbers.size() / 2;
    return {numbers.join(QLatin1Char(' ')),
            (numbers.mid(half) + numbers.mid(0, half)).join(QLatin1Char(' '))};
}

CBenchTexts::Typing CBenchTexts::Unrelated(int size) const
{
    return {Joined(Items(Words, size)), Joined(Items(Words, size, 19991231u))};
}

CBenchTexts::Typing CBenchTexts::LookAlikeNumbers(int count) const
{
    std::mt19937 random(20261219u);
    std::uniform_int_distribution<int> digit(0, 9);
    std::bernoulli_distribution mistyped(0.01);
    QStringList numbers;
    QStringList typed;
    for (int i = 0; i < count; ++i) {
        QString number = QStringLiteral("12ddd5dd89");
        for (const int at : {2, 3, 4, 6, 7})
            number[at] = QChar('0' + digit(random));
        numbers << number;
        // The list took number before this change, so only the typed copy gets the x, at one of
        // the ten positions.
        if (mistyped(random))
            number[digit(random)] = QLatin1Char('x');
        typed << number;
    }
    return {numbers.join(QLatin1Char(' ')), typed.join(QLatin1Char(' '))};
}

QString CBenchTexts::WordList(QString text)
{
    return text.replace(QLatin1Char(' '), QLatin1Char('\n'));
}

QString CBenchTexts::OneParagraph(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}
