/*
 * Builds typing exercises from fixed prose and a typed answer for each, holding a known set of
 * mistakes and the counts the results page should give for them. CGenerator::Make joins one to
 * three paragraphs, splits the text into word-and-space items, then copies items into the typed
 * text and calls Mistake at chosen places. Each kind of mistake appends what the typist typed,
 * raises its own count in Counts and adds a line to the story. Make resets the generator's state,
 * the items and their plain forms, on each call, and the helpers read that state, so they only
 * make sense during Make. A given seed always gives the same run.
 */
#ifndef TYPISTRUNS_H
#define TYPISTRUNS_H

// A model of typists: runs over prose with quotes, numbers and line ends, each typed with a few
// known mistakes at least three words apart and stopped at the end, halfway after a space or
// inside a word. Each kind of mistake says once what the results page shows for it.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <random>

namespace TypistRuns {

// What the results page shows: typos, case faults, missing words, extra words, no space.
struct Counts
{
    // The fields are in the order in which the tests build Counts from the results page; all start
    // at zero.
    int Typos = 0;
    int CaseFaults = 0;
    int Missing = 0;
    int Extra = 0;
    int Nospace = 0;

    // A run counts as shown exactly only if all five counts match, so one typo too many is a
    // failure even when another count is one short.
    bool operator==(const Counts &other) const
    {
        return Typos == other.Typos && CaseFaults == other.CaseFaults && Missing == other.Missing
               && Extra == other.Extra && Nospace == other.Nospace;
    }
    QString ToString() const
    {
        return QStringLiteral("%1 typos, %2 case, %3 missing, %4 extra, %5 no space")
            .arg(Typos)
            .arg(CaseFaults)
            .arg(Missing)
            .arg(Extra)
            .arg(Nospace);
    }
};

// Mistakes counts the mistakes actually made, which can be fewer than asked for when there is no
// room for more; Story joins one note per mistake, and the stop, with "; ".
struct Run
{
    QString Exercise;
    QString Typed;
    Counts Expected;
    int Mistakes = 0;
    QString Story; // what the typist did
};

inline const QStringList &Paragraphs()
{
    // Built once on first use and shared by all generators. Make wraps around this list, so a run
    // of three paragraphs that starts at the last one goes on with the first two.
    static const QStringList paragraphs = {
        QStringLiteral(
            "Op een grijze dinsdag in maart stond Anna om kwart over zeven bij de bushalte. De "
            "bus van 7.20 uur was te laat, zoals altijd. Naast haar wachtte een oude man met een "
            "hoed en een krant onder zijn arm. \"Het gaat vandaag weer regenen,\" zei hij, zonder "
            "op te kijken. Anna knikte en trok haar sjaal wat hoger. Ze dacht aan het verslag van "
            "14 pagina's dat ze voor tien uur moest inleveren.\nToen de bus eindelijk kwam, was "
            "hij vol. Ze vond een plekje bij het raam en keek naar de natte straten, de fietsers "
            "met hun capuchons en de lichtjes van de winkels die net opengingen."),
        QStringLiteral(
            "Mijn buurman heeft een moestuin van ongeveer 30 vierkante meter. Hij kweekt er "
            "tomaten, bonen, sla en, als het weer meezit, zelfs een paar meloenen. Elke zaterdag "
            "om negen uur staat hij tussen de bedden. \"Onkruid wacht niet,\" zegt hij dan, en hij "
            "lacht erbij. Vorig jaar won hij de tweede prijs op de tuinmarkt met een pompoen van "
            "12 kilo.\nDe kinderen uit de straat komen graag kijken. Ze mogen aardbeien plukken, "
            "maar alleen de rode. Wie een groene plukt, moet hem zelf opeten, en dat gebeurt maar "
            "één keer."),
        QStringLiteral(
            "The old lighthouse on the northern cape was built in 1873 and stood empty for almost "
            "forty years. Then a young couple from the city bought it for the price of a small "
            "car. \"We wanted a quiet place,\" said Mara, \"but we did not expect the wind.\" In "
            "the first winter the storms broke two windows and carried away the garden shed.\n"
            "They stayed anyway. Today the lighthouse is a small museum with a café on the ground "
            "floor, and on clear evenings the lamp is lit again for the visitors who walk up the "
            "118 steps."),
        QStringLiteral(
            "Learning to type without looking is a bit like learning to swim. At first every "
            "movement feels strange, and you are sure that you will never get it right. You count "
            "the keys, you look down, you make the same mistake three times in a row. Then, one "
            "morning, your fingers find the letters before you have even thought of them. \"It "
            "just happened,\" my sister told me when she passed her exam with 62 words per "
            "minute.\nThe secret is patience. Ten minutes a day is better than two hours on "
            "Sunday, and a short break is better than a long list of errors."),
        QStringLiteral(
            "Am Rande des kleinen Dorfes liegt ein See, der im Sommer voller Kinder ist. Morgens "
            "kommen die Fischer mit ihren Booten zurück, und um 8 Uhr öffnet der Bäcker seinen "
            "Laden. \"Frische Brötchen gibt es nur bis zehn,\" ruft er jeden Tag, und jeden Tag "
            "kommen trotzdem einige zu spät.\nIm Herbst wird es still. Die Touristen fahren nach "
            "Hause, die Boote liegen am Ufer, und nur der alte Hund des Bäckers läuft noch am "
            "Wasser entlang."),
        QStringLiteral(
            "Meine Großmutter hatte ein Notizbuch mit 200 Rezepten, alle mit der Hand "
            "geschrieben. Manche Seiten waren voller Flecken von Butter und Schokolade. \"Ein "
            "gutes Rezept erkennt man an den Flecken,\" sagte sie oft. Als Kind durfte ich die "
            "Eier schlagen und den Teig probieren.\nHeute koche ich selbst nach diesem Buch. Der "
            "Apfelkuchen gelingt mir fast immer, aber die Zimtsterne sind noch nie so geworden "
            "wie bei ihr."),
        QStringLiteral(
            "Op de markt kost een kilo appels € 2,50 en een bos bloemen € 4. De groenteman roept "
            "zijn prijzen over het plein – zo hard dat je hem tot aan de kerk kunt horen. Wie "
            "vroeg komt, krijgt er een peer bij. \"Dat is voor de vaste klanten,\" zegt hij met "
            "een knipoog.\nRond het middaguur is het stil. De kramen worden afgebroken en de "
            "duiven zoeken tussen de stenen naar kruimels."),
        QStringLiteral(
            "On Friday evening the whole street gathered for the summer party. Somebody brought a "
            "long table, somebody else brought 24 chairs, and the children painted a banner that "
            "said \"Welcome, neighbours!\" in big yellow letters. There was soup, bread, three "
            "kinds of cake and far too much lemonade.\nAt ten o'clock the music stopped. People "
            "stacked the chairs, folded the table and promised each other to do it again next "
            "year."),
    };
    return paragraphs;
}

// One part of a text between white space, and the white space after it.
struct Item
{
    QString Word;
    QString Space;
};

inline QVector<Item> Items(const QString &text)
{
    QVector<Item> items;
    // Each match is a run of non-space characters and the white space after it, so "a  b\n" gives
    // {"a", "  "} and {"b", "\n"}. White space before the first word is dropped, and an empty text
    // gives no items.
    QRegularExpressionMatchIterator parts =
        QRegularExpression(QStringLiteral("(\\S+)(\\s*)")).globalMatch(text);
    while (parts.hasNext()) {
        const QRegularExpressionMatch part = parts.next();
        items.append({part.captured(1), part.captured(2)});
    }
    return items;
}

// Undoes Items for any text that has no white space at its start.
inline QString Joined(const QVector<Item> &items)
{
    QString text;
    for (const Item &item : items)
        text += item.Word + item.Space;
    return text;
}

inline int Letters(const QString &word)
{
    // Counts only letters, so "pagina's" has 7 of its 8 characters counted and "7.20" has 0.
    return int(std::count_if(word.cbegin(), word.cend(), [](QChar c) { return c.isLetter(); }));
}

inline bool IsLetters(const QString &word)
{
    // True only when the word is not empty and every character is a letter, so "pagina's", "arm."
    // and "7.20" all fail.
    return !word.isEmpty() && Letters(word) == word.size();
}

inline bool HoldsWord(const QString &part)
{
    // Punctuation alone, such as "–" or "€", holds no word; a skip or left-out quote counts a
    // missing word only for items that do.
    return std::any_of(part.cbegin(), part.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Letters without case and accents, to tell a typo from a case fault or another word.
inline QString Plain(const QString &word)
{
    QString plain;
    for (const QChar c : word) {
        if (!c.isLetterOrNumber())
            continue;
        // An accented letter decomposes into its base letter first, so "é" becomes "e". A letter
        // with no decomposition, such as "ß", is kept as it stands and then lowered.
        const QString decomposition = c.decomposition();
        plain += (decomposition.isEmpty() ? c : decomposition.at(0)).toLower();
    }
    return plain;
}

class CGenerator
{
public:
    // The Mersenne Twister is seeded here, so the same seed repeats every pick that Make takes.
    explicit CGenerator(quint32 seed)
        : Random(seed)
    {
    }

    // A run with the given number of mistakes; stop: 0 at the end, 1 halfway after a space,
    // 2 inside a word.
    Run Make(int mistakes, int stop)
    {
        const QStringList &paragraphs = Paragraphs();
        // Any paragraph can come first, and one to three paragraphs follow in list order, joined
        // by a line end.
        const int first = Pick(0, paragraphs.size() - 1);
        const int count = Pick(1, 3);
        QStringList chosen;
        for (int i = 0; i < count; ++i)
            chosen << paragraphs.at((first + i) % paragraphs.size());
        Run run;
        run.Exercise = chosen.join(QLatin1Char('\n'));
        Exercise = Items(run.Exercise);
        // Vocabulary is cleared so that Typo rejects only words of this exercise.
        Vocabulary.clear();
        for (const Item &item : qAsConst(Exercise))
            Vocabulary << Plain(item.Word);

        // The stop, and room for the mistakes before it.
        const int size = Exercise.size();
        // A run that stops at the end takes every item. Any other stop lands between a third of
        // the items and the second-to-last one, so Exercise.at(end) exists for a stop inside a
        // word: with 90 items, end lies in 30..88.
        int end = size;
        if (stop > 0)
            end = Pick(size / 3, size - 2);
        QVector<Item> typed;
        Counts expected;
        QStringList story;
        // Mistakes at least three words apart, followed by a word typed as it stands (two after
        // a skip) before the stop; at the end the last word may be mistyped too.
        int next = 0;
        int made = 0;
        // One in four runs that stop at the end keeps one of its mistakes for the last word. The
        // limit then leaves that word out, so no other mistake touches it.
        const bool lastWord = stop == 0 && Pick(0, 3) == 0;
        if (lastWord)
            --mistakes;
        const int limit = end - 1 - (lastWord ? 1 : 0);
        for (int left = mistakes; left > 0; --left) {
            // Leaves three items for each mistake still to come. With limit 60, next 0 and 3 left,
            // room is 54 and the mistake falls on item 0 to 12; when room runs out, fewer mistakes
            // are made.
            const int room = limit - next - 3 * (left - 1);
            if (room <= 0)
                break;
            const int at = next + Pick(0, std::min(room - 1, 12));
            for (int i = next; i < at; ++i)
                typed.append(Exercise.at(i));
            // Mistake appends the items it touches and returns the first one it left alone. The
            // next three items are copied as they stand, which keeps mistakes apart.
            const int after = Mistake(at, limit, &typed, &expected, &story);
            ++made;
            next = after + 3;
            for (int i = after; i < std::min(next, end); ++i)
                typed.append(Exercise.at(i));
        }
        for (int i = next; i < end; ++i)
            typed.append(Exercise.at(i));
        // The last typed item is the copy of the last word. It gets a typo half the time when Typo
        // finds one, and otherwise a case fault if it starts with a letter. If neither applies, no
        // mistake is made and made stays as it is.
        if (lastWord) {
            const Item &last = Exercise.at(end - 1);
            const QString typo = Typo(last.Word);
            if (!typo.isEmpty() && Pick(0, 1) == 0) {
                typed.last().Word = typo;
                ++expected.Typos;
                story << QStringLiteral("typo \"%1\" in the last word").arg(typo);
                ++made;
            } else if (last.Word.at(0).isLetter()) {
                QString word = last.Word;
                word[0] = word.at(0).isUpper() ? word.at(0).toLower() : word.at(0).toUpper();
                typed.last().Word = word;
                ++expected.CaseFaults;
                story << QStringLiteral("case \"%1\" in the last word").arg(word);
                ++made;
            }
        }
        run.Typed = Joined(typed);
        // trimmed drops the white space after the last word. One in four of these runs then ends
        // with a single space.
        if (stop == 0) {
            run.Typed = run.Typed.trimmed();
            if (Pick(0, 3) == 0)
                run.Typed += QLatin1Char(' ');
            story << QStringLiteral("stopped at the end");
        } else if (stop == 1) {
            story << QStringLiteral("stopped after \"%1\"").arg(Exercise.at(end - 1).Word);
        } else {
            const QString word = Exercise.at(end).Word;
            const int letters = Letters(word);
            // Adds 1 to letters - 1 characters of the next word: for "bushalte." (8 letters) that
            // is 1 to 7 characters. A word that is too short, or that starts with a quote or a
            // digit, turns this into a stop after the word before it.
            if (letters >= 2 && word.at(0).isLetter()) {
                run.Typed += word.left(Pick(1, std::min(letters, word.size()) - 1));
                story << QStringLiteral("stopped inside \"%1\"").arg(word);
            } else {
                story << QStringLiteral("stopped after \"%1\"").arg(Exercise.at(end - 1).Word);
            }
        }
        run.Expected = expected;
        run.Mistakes = made;
        run.Story = story.join(QStringLiteral("; "));
        return run;
    }

private:
    // Both bounds are included.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }

    // Compares plain forms, so a typo that only differs from some exercise word in case or accents
    // still counts as that word.
    bool IsExerciseWord(const QString &word) const { return Vocabulary.contains(Plain(word)); }

    // Makes one mistake at exercise item at, typing what it touches; gives the first item after
    // it. Falls back to a typo, which every word allows, where a kind does not fit.
    int Mistake(int at, int limit, QVector<Item> *typed, Counts *expected, QStringList *story)
    {
        const Item &item = Exercise.at(at);
        const bool hasNext = at + 1 < limit;
        // Each attempt draws one of ten kinds. A kind that does not fit the item moves on to the
        // next attempt. After twenty misses the item is typed unchanged, with nothing counted and
        // nothing added to the story.
        for (int attempt = 0; attempt < 20; ++attempt) {
            switch (Pick(0, 9)) {
            case 0: { // a letter changed, dropped, doubled, or two swapped
                const QString typo = Typo(item.Word);
                if (typo.isEmpty())
                    continue;
                typed->append({typo, item.Space});
                ++expected->Typos;
                *story << QStringLiteral("typo \"%1\" for \"%2\"").arg(typo, item.Word);
                return at + 1;
            }
            // Needs a first letter whose upper and lower case differ, and flips the case of only
            // that letter.
            case 1: { // a case fault
                if (!item.Word.at(0).isLetter()
                    || item.Word.at(0).toUpper() == item.Word.at(0).toLower())
                    continue;
                QString word = item.Word;
                word[0] = word.at(0).isUpper() ? word.at(0).toLower() : word.at(0).toUpper();
                typed->append({word, item.Space});
                ++expected->CaseFaults;
                *story << QStringLiteral("case \"%1\" for \"%2\"").arg(word, item.Word);
                return at + 1;
            }
            case 2: // a word left out
                // Item.Space is empty only for the last item of the text, so the final word is
                // never left out this way.
                if (!HoldsWord(item.Word) || item.Space.isEmpty())
                    continue;
                ++expected->Missing;
                *story << QStringLiteral("left out \"%1\"").arg(item.Word);
                return at + 1;
            case 3: { // an extra word before this one, or two
                // One or two lower-case words from elsewhere in the text, each followed by one
                // space. No word may be found empty, and two that are the same are rejected, so
                // Extra goes up by exactly the number of words typed.
                QStringList extras{ExtraWord(at)};
                if (Pick(0, 2) == 0)
                    extras << ExtraWord(at);
                if (extras.contains(QString()) || extras.removeDuplicates() > 0)
                    continue;
                for (const QString &extra : qAsConst(extras))
                    typed->append({extra, QStringLiteral(" ")});
                typed->append(item);
                expected->Extra += extras.size();
                *story << QStringLiteral("extra \"%1\" before \"%2\"")
                              .arg(extras.join(QLatin1Char(' ')), item.Word);
                return at + 1;
            }
            case 4: { // a space typed inside a word
                if (!IsLetters(item.Word) || item.Word.size() < 4)
                    continue;
                // The cut falls between 2 and size - 2, so both halves keep at least two letters:
                // "lighthouse" (10) is cut at 2 to 8.
                const int cut = Pick(2, item.Word.size() - 2);
                typed->append({item.Word.left(cut), QStringLiteral(" ")});
                typed->append({item.Word.mid(cut), item.Space});
                ++expected->Nospace;
                *story << QStringLiteral("split \"%1\" at %2").arg(item.Word).arg(cut);
                return at + 1;
            }
            case 5: { // two words run together
                if (!hasNext || !IsLetters(item.Word) || item.Space != QLatin1String(" ")
                    || !Exercise.at(at + 1).Word.at(0).isLetter())
                    continue;
                const Item &second = Exercise.at(at + 1);
                // The joined word keeps the space of the second word. It counts as one typo and
                // one missing word, and the two items it covers are both passed.
                typed->append({item.Word + second.Word, second.Space});
                ++expected->Typos;
                ++expected->Missing;
                *story << QStringLiteral("ran together \"%1 %2\"").arg(item.Word, second.Word);
                return at + 2;
            }
            case 6:
            case 7: { // a passage skipped: some words, or up to the end of a line
                const int length = Skip(at, limit);
                if (length == 0)
                    continue;
                QStringList words;
                for (int i = at; i < at + length; ++i) {
                    // Only items that hold a word add to Missing, so a skipped "–" or "€" adds
                    // nothing.
                    expected->Missing += HoldsWord(Exercise.at(i).Word);
                    words << Exercise.at(i).Word;
                }
                *story << QStringLiteral("skipped \"%1\"").arg(words.join(QLatin1Char(' ')));
                return at + length;
            }
            case 8: { // a quoted sentence left out, or an extra word before a quote
                const int quote = QuoteFrom(at, limit);
                if (quote < 0)
                    continue;
                const auto typeUpToQuote = [&] {
                    for (int i = at; i < quote; ++i)
                        typed->append(Exercise.at(i));
                };
                // Half the time an extra word goes just before the opening quote. The items from
                // at up to the quote are typed as they stand.
                if (Pick(0, 1) == 0) {
                    const QString extra = ExtraWord(quote);
                    if (extra.isEmpty())
                        continue;
                    typeUpToQuote();
                    typed->append({extra, QStringLiteral(" ")});
                    typed->append(Exercise.at(quote));
                    ++expected->Extra;
                    *story << QStringLiteral("extra \"%1\" before the quote \"%2\"")
                                  .arg(extra, Exercise.at(quote).Word);
                    return quote + 1;
                }
                int close = quote;
                // The closing item is the first one from the quote that has a quote mark after its
                // first character. For "\"Het gaat ... regenen,\"" that is "regenen,\"", since
                // "\"Het" has its mark only at index 0.
                while (close < limit && Exercise.at(close).Word.indexOf(QLatin1Char('"'), 1) < 0)
                    ++close;
                // Needs a quote of more than one item, closed before limit - 1, so at least one
                // item is left before the limit.
                if (close + 1 >= limit || close == quote)
                    continue;
                typeUpToQuote();
                QStringList words;
                for (int i = quote; i <= close; ++i) {
                    expected->Missing += HoldsWord(Exercise.at(i).Word);
                    words << Exercise.at(i).Word;
                }
                *story << QStringLiteral("left out the quote \"%1\"").arg(words.join(' '));
                return close + 1;
            }
            default: // a space typed twice, which the page does not count
                // Needs a single space and a following item, so the doubled space never ends the
                // text.
                if (item.Space != QLatin1String(" ") || !hasNext)
                    continue;
                typed->append({item.Word, QStringLiteral("  ")});
                *story << QStringLiteral("two spaces after \"%1\"").arg(item.Word);
                return at + 1;
            }
        }
        typed->append(item);
        return at + 1;
    }

    QString Typo(const QString &word)
    {
        // Only letter positions are changed, so punctuation and digits stay in place; a word needs
        // two letters to get a typo.
        QVector<int> letters;
        for (int i = 0; i < word.size(); ++i) {
            if (word.at(i).isLetter())
                letters.append(i);
        }
        if (letters.size() < 2)
            return QString();
        for (int attempt = 0; attempt < 10; ++attempt) {
            QString typo = word;
            const int at = letters.at(Pick(0, letters.size() - 1));
            // Either a letter is replaced by a random a to z, dropped, doubled, or swapped with
            // the next letter. A swap with a non-letter leaves the word as it is, and the check
            // below then rejects it.
            switch (Pick(0, 3)) {
            case 0:
                typo[at] = QChar('a' + Pick(0, 25));
                break;
            case 1:
                typo.remove(at, 1);
                break;
            case 2:
                typo.insert(at, typo.at(at));
                break;
            default:
                if (at + 1 < typo.size() && typo.at(at + 1).isLetter()) {
                    const QChar letter = typo.at(at);
                    typo[at] = typo.at(at + 1);
                    typo[at + 1] = letter;
                }
                break;
            }
            // The plain form must differ, so a change of case or accent alone, which the page
            // reads differently, is never taken for a typo. The typo may not be any other exercise
            // word either. Ten tries, then an empty string.
            if (Plain(typo) != Plain(word) && !IsExerciseWord(typo))
                return typo;
        }
        return QString();
    }

    // A word of the text, but none of the words around the place, in lower case.
    QString ExtraWord(int at)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QString word = Plain(Exercise.at(Pick(0, Exercise.size() - 1)).Word);
            if (word.isEmpty() || !IsLetters(word))
                continue;
            bool near = false;
            // The window covers three items before at and five from it, compared in plain form, so
            // the extra word is not read as a repeat of a word close by.
            for (int i = std::max(0, at - 3); i < std::min(int(Exercise.size()), at + 6); ++i)
                near = near || Plain(Exercise.at(i).Word) == word;
            if (!near)
                return word;
        }
        return QString();
    }

    // How many items a skip leaves out: a few words, a sentence or up to the end of a line.
    int Skip(int at, int limit)
    {
        // Either 2 to 30 items, or in one of three cases items up to and including the first whose
        // white space holds a line end.
        int length = Pick(2, 30);
        if (Pick(0, 2) == 0) {
            length = 1;
            while (at + length < limit && !Exercise.at(at + length - 1).Space.contains('\n'))
                ++length;
        }
        // Gives 0 unless at least one item is left before the limit: with at 10 and limit 40, a
        // length of 30 needs 41 <= 40 and fails.
        return at + length + 1 <= limit ? length : 0;
    }

    // The next item from at that opens a quote, within a few words.
    int QuoteFrom(int at, int limit) const
    {
        // Looks at no more than twelve items and stops before limit - 2, so a quote it finds
        // leaves items for the words that come after it.
        for (int i = at; i < std::min(at + 12, limit - 2); ++i) {
            if (Exercise.at(i).Word.startsWith(QLatin1Char('"')))
                return i;
        }
        return -1;
    }

    // Shared by all picks of this generator; its order of draws decides the run for a given seed.
    std::mt19937 Random;
    // The items of the current exercise, set by Make and read by every helper.
    QVector<Item> Exercise;
    QStringList Vocabulary;
};

} // namespace TypistRuns

#endif // TYPISTRUNS_H
