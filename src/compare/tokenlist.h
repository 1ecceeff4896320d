#ifndef TOKENLIST_H
#define TOKENLIST_H

#include <QString>
#include <QStringView>

#include <vector>

class CTokenTable;

// A text cut into the tokens that the comparison compares: words and the separators between
// them in word mode, single characters otherwise, with every line feed turned into U+2028 so
// that no token holds one. Each token carries its number from a token table.
class CTokenList
{
public:
    // Cuts the text and numbers its tokens, adding those the table lacks. The table keeps
    // pointers into this list's text until the list reads another.
    void Read(const QString &text, bool wordMode, CTokenTable *table);
    // The same, but a token the table lacks gets -1: it equals no token of the table's texts.
    void Look(const QString &text, bool wordMode, const CTokenTable &table);

    int Count() const { return int(Ends.size()); }
    int Start(int index) const { return index > 0 ? Ends[size_t(index) - 1] : 0; }
    int End(int index) const { return Ends[size_t(index)]; }
    int Number(int index) const { return Numbers[size_t(index)]; }
    QStringView Token(int index) const
    {
        return QStringView(Text).mid(Start(index), End(index) - Start(index));
    }
    const std::vector<int> &AllNumbers() const { return Numbers; }

    // Where each token ends in the text: the places where QString::split with the QRegExp "\\b"
    // cuts it in word mode, after every character otherwise.
    static void TokenEnds(QStringView text, bool wordMode, std::vector<int> *ends);
    // A letter, digit, combining mark or underscore: what words are made of in word mode.
    static bool IsWordCharacter(QChar c);

private:
    void Cut(const QString &text, bool wordMode);

    QString Text; // with CTokenTable::Padding code units more after it
    std::vector<int> Ends;
    std::vector<int> Numbers;
};

#endif // TOKENLIST_H
