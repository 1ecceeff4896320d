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

private:
    Typing Typed(int size, double changedShare, int changedWords) const;

    QStringList Words;
};

#endif // BENCHTEXTS_H
