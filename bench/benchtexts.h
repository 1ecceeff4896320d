#ifndef BENCHTEXTS_H
#define BENCHTEXTS_H

#include <QString>
#include <QStringList>

// Texts for the benchmarks, made of the words of the built-in exercises with fixed seeds, so that
// every run measures the same texts.
class CBenchTexts
{
public:
    // An exercise text and a typed text that follows it with some words changed.
    struct Typing
    {
        QString Exercise; // the part the typing box compares: what was typed and one word more
        QString Typed;
    };

    CBenchTexts();

    // About size characters in paragraphs of about 2000, separated by line feeds. Every text
    // here begins like the longer ones.
    QString Exercise(int size) const;
    // About size typed characters of the exercise text; each word is changed (a typo, dropped,
    // or another word put before it) with the given probability.
    Typing TypedWithShare(int size, double changedShare) const;
    // The same with exactly that many words changed.
    Typing TypedWithCount(int size, int changedWords) const;
    // A drill of about size characters of numbers up to 99, and the same typed with its two
    // halves swapped: short tokens, so that the texts differ past dtl's limit of path points.
    Typing SwappedHalves(int size) const;
    // Two texts of about size characters each, of the same words in another order.
    Typing Unrelated(int size) const;
    // count numbers of ten digits that agree on five of them ("12ddd5dd89"), and the same
    // typed with one in a hundred mistyped.
    Typing LookAlikeNumbers(int count) const;
    // The text with a line feed after each word instead of a space: a word list.
    static QString WordList(QString text);
    // The text with a space in place of each line feed: one paragraph.
    static QString OneParagraph(QString text);

private:
    Typing Typed(int size, double changedShare, int changedWords) const;

    QStringList Words;
};

#endif // BENCHTEXTS_H
