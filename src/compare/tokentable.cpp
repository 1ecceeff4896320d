#include "tokentable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int FirstLongNumber = 0x10000;

// Of a token of two code units or more: every code unit counts, so that tokens which agree on
// a few of them (numbers of one pattern, say) do not crowd one part of the table. Four units
// at a time, the first eight always, those past the token's end masked off: the work varies
// only with tokens longer than eight units, which are few in most text.
inline unsigned Hash(QStringView token)
{
    static constexpr std::uint64_t Masks[] = {0, 0xffff, 0xffffffff, 0xffffffffffff,
                                              ~std::uint64_t(0)};
    const int length = token.size();
    std::uint64_t hash = std::uint64_t(length);
    const auto mix = [&hash](const QChar *units, int count) {
        std::uint64_t chunk;
        std::memcpy(&chunk, units, sizeof chunk);
        hash = (hash ^ (chunk & Masks[count])) * 0x9e3779b97f4a7c15u;
        hash ^= hash >> 29;
    };
    mix(token.data(), std::min(length, 4));
    mix(token.data() + 4, std::clamp(length - 4, 0, 4));
    for (int i = 8; i < length; i += 4)
        mix(token.data() + i, std::min(length - i, 4));
    return unsigned(hash ^ (hash >> 32));
}

} // namespace

void CTokenTable::Clear()
{
    if (++Generation == 0) { // after 2^32 clears: no slot may look filled
        std::fill(Slots.begin(), Slots.end(), Slot());
        Generation = 1;
    }
    LongTokenCount = 0;
}

// The slot that holds the token, or the empty one where it belongs.
size_t CTokenTable::Probe(QStringView token, unsigned hash) const
{
    const size_t mask = Slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = Slots[i];
        if (slot.Generation != Generation
            || (slot.Hash == hash && slot.Length == token.size()
                && std::memcmp(slot.Data, token.data(), size_t(token.size()) * sizeof(QChar)) == 0))
            return i;
    }
}

int CTokenTable::Add(QStringView token)
{
    if (token.size() == 1)
        return token.front().unicode();
    const unsigned hash = Hash(token);
    Slot &slot = Slots[Probe(token, hash)];
    if (slot.Generation == Generation)
        return slot.Number;
    const int number = FirstLongNumber + LongTokenCount++;
    slot = {token.data(), int(token.size()), hash, number, Generation};
    if (2 * LongTokenCount > int(Slots.size()))
        Grow();
    return number;
}

int CTokenTable::Find(QStringView token) const
{
    if (token.size() == 1)
        return token.front().unicode();
    const Slot &slot = Slots[Probe(token, Hash(token))];
    return slot.Generation == Generation ? slot.Number : -1;
}

void CTokenTable::Grow()
{
    std::vector<Slot> old(Slots.size() * 2);
    old.swap(Slots);
    for (const Slot &slot : old) {
        if (slot.Generation != Generation)
            continue;
        size_t i = slot.Hash & (Slots.size() - 1);
        while (Slots[i].Generation == Generation)
            i = (i + 1) & (Slots.size() - 1);
        Slots[i] = slot;
    }
}
