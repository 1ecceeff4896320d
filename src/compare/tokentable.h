#ifndef TOKENTABLE_H
#define TOKENTABLE_H

#include <QStringView>

#include <vector>

// Numbers tokens, equal numbers for equal tokens. A token of one code unit is numbered by that
// unit; longer ones get numbers above every code unit, in the order they are first added. The
// table keeps pointers into the tokens' text, which must stay as it is while the table is used,
// and reads up to Padding code units past a token's end. Clear empties it in no time: the next
// comparison comes every second.
class CTokenTable
{
public:
    static constexpr int Padding = 7;

    void Clear();
    // The token's number; a token not added before gets the next one.
    int Add(QStringView token);
    // The token's number, or -1 for one never added.
    int Find(QStringView token) const;

private:
    struct Slot
    {
        const QChar *Data = nullptr;
        int Length = 0;
        unsigned Hash = 0;
        int Number = 0;
        unsigned Generation = 0;
    };

    size_t Probe(QStringView token, unsigned hash) const;
    void Grow();

    std::vector<Slot> Slots = std::vector<Slot>(1024);
    unsigned Generation = 1;
    int LongTokenCount = 0;
};

#endif // TOKENTABLE_H
