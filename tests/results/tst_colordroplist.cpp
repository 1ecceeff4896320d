/*
 * Tests CColorDropList, a combo box of named colours with two fills: PopulateSorted, which a new
 * list already holds, and PopulateByName. Both fills must give the same 140 distinct names, with
 * the "grey" spellings kept and the "gray" ones dropped, and every item's decoration colour must
 * match its name. setColor must select an item by colour, picking the name that suits the fill,
 * and color() must read it back. The color property must be the widget's user property. The helper
 * Names reads the item texts in index order, so the tests can compare both content and order.
 */
#include "colordroplist.h"

#include <QtTest>

namespace {

// Reads item texts by index, so the returned list keeps the combo's display order.
QStringList Names(const QComboBox &list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names.append(list.itemText(i));
    return names;
}

} // namespace

class TestColorDropList : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void sortedOrder();
    void equalColoursByFill_data();
    void equalColoursByFill();
    void colourNoEntryHas();
    void colorIsUserProperty();
};

void TestColorDropList::entries_data()
{
    QTest::addColumn<bool>("byName");
    QTest::newRow("sorted") << false;
    QTest::newRow("by name") << true;
}

void TestColorDropList::entries()
{
    QFETCH(bool, byName);

    CColorDropList list;
    // Fills twice: the second pass must replace the items, not append to them, or the count would
    // reach 280.
    for (int fill = 0; fill < 2; ++fill) {
        if (byName)
            list.PopulateByName();
        else
            list.PopulateSorted();

        const QStringList names = Names(list);
        QCOMPARE(names.size(), 140);
        // A set as large as the list proves there are no duplicate names.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 140);
        for (const char *kept : {"grey", "darkgrey", "lightslategrey", "aliceblue"})
            QVERIFY2(names.contains(kept), kept);
        for (const char *dropped : {"gray", "darkgray", "lightslategray", "transparent"})
            QVERIFY2(!names.contains(dropped), dropped);
        // The decoration colour of each item must equal the colour Qt parses from that item's own
        // name.
        for (int i = 0; i < list.count(); ++i)
            QCOMPARE(list.itemData(i, Qt::DecorationRole).value<QColor>(), QColor(names.at(i)));
    }
    // Only the by-name fill must be alphabetical; sortedOrder checks the default order.
    if (byName) {
        QStringList alphabetical = Names(list);
        std::sort(alphabetical.begin(), alphabetical.end());
        QCOMPARE(Names(list), alphabetical);
    }
}

void TestColorDropList::sortedOrder()
{
    // No Populate call: a freshly built list must already hold the sorted fill, which runs from
    // black to white.
    CColorDropList list;
    const QStringList names = Names(list);
    QCOMPARE(names.mid(0, 8), QStringList({"black", "darkgreen", "darkolivegreen", "midnightblue",
                                           "darkslategrey", "dimgrey", "maroon", "darkred"}));
    QCOMPARE(names.mid(names.size() - 4), QStringList({"azure", "snow", "ghostwhite", "white"}));
}

void TestColorDropList::equalColoursByFill_data()
{
    QTest::addColumn<bool>("byName");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("current");

    // Cyan and aqua share one RGB value, as do magenta and fuchsia, so the text setColor selects
    // depends on the fill; the by-name fill expects the alphabetically earlier name.
    QTest::newRow("cyan, sorted") << false << QColor(0, 255, 255) << "cyan";
    QTest::newRow("aqua, by name") << true << QColor(0, 255, 255) << "aqua";
    QTest::newRow("magenta, sorted") << false << QColor(255, 0, 255) << "magenta";
    QTest::newRow("fuchsia, by name") << true << QColor(255, 0, 255) << "fuchsia";
}

void TestColorDropList::equalColoursByFill()
{
    QFETCH(bool, byName);
    QFETCH(QColor, color);
    QFETCH(QString, current);

    CColorDropList list;
    if (byName)
        list.PopulateByName();
    list.setColor(color);
    QCOMPARE(list.currentText(), current);
    QCOMPARE(list.color(), color);
}

void TestColorDropList::colourNoEntryHas()
{
    CColorDropList list;
    list.setColor(QColor(Qt::red));
    QCOMPARE(list.currentText(), QString("red"));

    // A colour with no entry must clear the selection to index -1, and color() must then give an
    // invalid QColor.
    list.setColor(QColor(1, 2, 3));
    QCOMPARE(list.currentIndex(), -1);
    QVERIFY(!list.color().isValid());
}

void TestColorDropList::colorIsUserProperty()
{
    CColorDropList list;
    // Qt item delegates read and write an editor through its user property, so the colour must be
    // reachable there.
    const QMetaProperty user = list.metaObject()->userProperty();
    QCOMPARE(user.name(), "color");
    QVERIFY(user.write(&list, QColor("navy")));
    QCOMPARE(list.currentText(), QString("navy"));
    QCOMPARE(user.read(&list).value<QColor>(), QColor("navy"));
}

QTEST_MAIN(TestColorDropList)
#include "tst_colordroplist.moc"
