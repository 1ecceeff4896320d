/*
 * Cuts a text into tokens and numbers them for the comparison. Cut copies the text with line feeds
 * turned into line separators and zeroed padding after it, and TokenEnds finds where each token
 * ends. Read then numbers the tokens through the table, adding new ones, while Look gives -1 to
 * tokens the table lacks.
 */
#include "tokenlist.h"

#include "textbreaks.h"
#include "tokentable.h"

#include <algorithm>
#include <array>

namespace {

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

} // namespace

bool CTokenList::IsWordCharacter(QChar c)
{
    return IsWordUnit(c);
}

void CTokenList::TokenEnds(QStringView text, bool wordMode, std::vector<int> *ends)
{
    // Every character may end a token; the count grows only where one does.
    const int size = text.size();
    ends->resize(size_t(size));
    // An empty text has no tokens at all.
    if (size == 0)
        return;
    int *end = ends->data();
    bool inWord = IsWordUnit(text[0]);
    for (int i = 1; i < size; ++i) {
        const bool word = IsWordUnit(text[i]);
        *end = i;
        // The end is written every time but kept only at a token boundary; otherwise the next
        // character overwrites it. For "ab c" in word mode the ends are 2, 3, 4.
        end += !wordMode || word != inWord;
        inWord = word;
    }
    *end++ = size;
    ends->resize(size_t(end - ends->data()));
}

void CTokenList::Cut(const QString &text, bool wordMode)
{
    using TextBreaks::LineFeed;
    using TextBreaks::LineSeparator;
    Text.resize(text.size() + CTokenTable::Padding);
    std::replace_copy(text.cbegin(), text.cend(), Text.begin(), LineFeed, LineSeparator);
    // The table may read up to Padding units past a token's end, so those units are zeroed.
    std::fill(Text.end() - CTokenTable::Padding, Text.end(), QChar());
    // Only the text itself is cut, never the padding.
    TokenEnds(QStringView(Text).left(text.size()), wordMode, &Ends);
    Numbers.resize(Ends.size());
}

void CTokenList::Read(const QString &text, bool wordMode, CTokenTable *table)
{
    Cut(text, wordMode);
    for (int i = 0; i < Count(); ++i)
        Numbers[size_t(i)] = table->Add(Token(i));
}

void CTokenList::Look(const QString &text, bool wordMode, const CTokenTable &table)
{
    Cut(text, wordMode);
    for (int i = 0; i < Count(); ++i)
        Numbers[size_t(i)] = table.Find(Token(i));
}
