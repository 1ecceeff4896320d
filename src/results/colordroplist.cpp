/*
 * A combo box of Qt's named colours, leaving out "transparent" and every name ending in "gray",
 * with each item holding its QColor under Qt::DecorationRole. The constructor lists them ordered
 * by MortonKey of their red, green and blue. PopulateByName lists them in the order
 * QColor::colorNames gives. color and setColor read and find an item only through that role data,
 * so both orders work with them.
 */
#include "colordroplist.h"

#include <algorithm>
#include <vector>

namespace {

QStringList ListedColorNames()
{
    QStringList names;
    const QStringList all = QColor::colorNames();
    for (const QString &name : all) {
        if (name != QLatin1String("transparent") && !name.endsWith(QLatin1String("gray")))
            names.append(name);
    }
    return names;
}

// Moves bit k of an 8-bit channel to bit 3k.
quint32 SpreadBits(quint32 v)
{
    v = (v | (v << 12)) & 0x3000FF;
    v = (v | (v << 8)) & 0x30F00F;
    v = (v | (v << 4)) & 0x30C30C3;
    v = (v | (v << 2)) & 0x9249249;
    return v;
}

// Interleaves the channels, blue's highest bit the most significant, so that similar colours
// get near keys.
quint32 MortonKey(const QColor &color)
{
    return (SpreadBits(quint32(color.blue())) << 2) | (SpreadBits(quint32(color.green())) << 1)
            | SpreadBits(quint32(color.red()));
}

} // namespace

CColorDropList::CColorDropList(QWidget *parent)
    : QComboBox(parent)
{
    PopulateSorted();
}

QColor CColorDropList::color() const
{
    // With no current item the data is invalid, and the result is an invalid QColor.
    return currentData(Qt::DecorationRole).value<QColor>();
}

void CColorDropList::setColor(const QColor &color)
{
    // A colour that no item holds gives -1, which leaves nothing selected.
    setCurrentIndex(findData(color, Qt::DecorationRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CColorDropList::PopulateSorted()
{
    const QStringList names = ListedColorNames();
    struct Keyed
    {
        quint32 Key;
        int Index;
    };
    std::vector<Keyed> order;
    order.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        order.push_back({MortonKey(QColor(names.at(i))), i});
    // Equal colours ("aqua" and "cyan") put the later name first.
    std::sort(order.begin(), order.end(), [](const Keyed &a, const Keyed &b) {
        // Indices are distinct, so the order is strict: equal keys for positions 3 and 10 put 10
        // before 3.
        return a.Key != b.Key ? a.Key < b.Key : a.Index > b.Index;
    });

    QStringList sorted;
    for (const Keyed &entry : order)
        sorted.append(names.at(entry.Index));
    Populate(sorted);
}

void CColorDropList::PopulateByName()
{
    Populate(ListedColorNames());
}

void CColorDropList::Populate(const QStringList &names)
{
    clear();
    for (const QString &name : names) {
        addItem(name);
        setItemData(count() - 1, QColor(name), Qt::DecorationRole);
    }
}
