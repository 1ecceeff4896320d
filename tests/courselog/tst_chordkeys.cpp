/*
 * Checks CChordKeys, a chord of up to 80 keys held in ten bytes, against keyboard layouts built in
 * memory. ChordOf from the test helpers sets bit (key-1)%8 of byte (key-1)/8. Each data row then
 * fixes the key count, the underscore, hash and other-key flags, the hex form and the text form. A
 * layout is handed to the static SetKeyboardLayout before the chord is queried and is cleared
 * after every test.
 */
#include "chordkeys.h"
#include "courselogtesthelpers.h"
#include "jsondefinitionfile.h"

#include <QtTest>

namespace {

// NoLayout sets no layout at all; the other values pick the variants MakeLayout builds, which
// differ in how keys 5 and 80 are named.
enum Layout { NoLayout, Full, WithoutHash, HashWithoutNumber, AboveEighty };

// Section "1.0" names keys 1 and 2, "_" is key 5 and "#" key 80, as far as the variant keeps them.
CJsonDefinitionFile MakeLayout(Layout variant)
{
    // Keys other than 1, 2, 5 and 80 have no entry here, so with a layout they add nothing to the
    // text.
    QVariantMap list{{"A", QVariantMap{{"number", 1}}},
                     {"B", QVariantMap{{"number", 2}}},
                     {"_", QVariantMap{{"number", 5}}},
                     {"#", QVariantMap{{"number", 80}}}};
    switch (variant) {
    case WithoutHash:
        list.remove("#");
        break;
    // insert replaces the existing "#" entry with one that has a name but no number, so key 80 is
    // left unnamed.
    case HashWithoutNumber:
        list.insert("#", QVariantMap{{"name", "hash"}});
        break;
    // Both numbers fall outside keys 1 to 80, so neither _ nor # names a key that a chord can
    // hold.
    case AboveEighty:
        list.insert("_", QVariantMap{{"number", 81}});
        list.insert("#", QVariantMap{{"number", 200}});
        break;
    default:
        break;
    }
    CJsonDefinitionFile layout;
    layout.RootMap.insert("1.0", QVariantMap{{"list", list}});
    return layout;
}

// Twenty zero digits: the hex form of a chord with no key, two digits for each of the ten bytes.
const QString Zeros(20, QLatin1Char('0'));

} // namespace

// Lets the Layout enum serve as a QTest data column.
Q_DECLARE_METATYPE(Layout)

class TestChordKeys : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void chord_data();
    void chord();
    void underscoreIsBitFourOfByteZero();
    void clearResetsEverything();
};

void TestChordKeys::cleanup()
{
    // The document each test hands over is a local of that test, so the layout is cleared after
    // every test and no later test runs with one that is gone.
    CChordKeys::SetKeyboardLayout(nullptr);
}

void TestChordKeys::chord_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("final");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("underscore");
    QTest::addColumn<bool>("hash");
    QTest::addColumn<bool>("other");
    QTest::addColumn<QString>("hex");      // withFinal false
    QTest::addColumn<QString>("hexFinal"); // withFinal true
    QTest::addColumn<QString>("text");     // withNewline false
    QTest::addColumn<QString>("textLine"); // withNewline true

    // Hex puts byte 9 first: key 1 is bit 0 of byte 0, giving 01 at the end; key 80 is bit 7 of
    // byte 9, giving 80 at the start; keys 1 and 2 make 0x03 in byte 0.
    const QString key1 = QString(19, '0') + "1";
    const QString key80 = "80" + QString(18, '0');
    const QString keys12 = QString(18, '0') + "03";
    QList<int> all;
    for (int key = 1; key <= 80; ++key)
        all += key;

    // Without a layout the text falls back to the hex form, even for an empty chord; with a
    // layout, an empty chord has empty text.
    QTest::newRow("empty, no layout") << NoLayout << QList<int>() << false << 0 << false << false << false
                                      << Zeros << Zeros << Zeros << Zeros;
    QTest::newRow("empty, layout") << Full << QList<int>() << false << 0 << false << false << false
                                   << Zeros << Zeros << "" << "";
    QTest::newRow("key 1") << NoLayout << QList<int>{1} << false << 1 << false << false << true
                           << key1 << key1 << key1 << key1;
    QTest::newRow("key 80 is the hash key") << Full << QList<int>{80} << false << 1 << false << true << false
                                            << key80 << key80 << "#" << "#";
    QTest::newRow("keys 1 and 2 named") << Full << QList<int>{1, 2} << false << 2 << false << false << true
                                        << keys12 << keys12 << "AB" << "AB";
    QTest::newRow("keys 1 and 2 without layout") << NoLayout << QList<int>{1, 2} << false << 2 << false << false
                                                 << true << keys12 << keys12 << keys12 << keys12;
    // Only a final chord gets " (final)" from ToHex(true) and a newline from ToText(true); the
    // other rows show both flags add nothing when Final is false.
    QTest::newRow("final, no layout") << NoLayout << QList<int>{1} << true << 1 << false << false << true
                                      << key1 << key1 + " (final)" << key1 << key1 + "\n";
    QTest::newRow("final, layout") << Full << QList<int>{2} << true << 1 << false << false << true
                                   << QString(18, '0') + "02" << QString(18, '0') + "02 (final)" << "B" << "B\n";
    // Key 5 is bit 4 of byte 0 (0x10) and key 80 is bit 7 of byte 9 (0x80); the names come out in
    // key order, A, _ then #, not in the map's sorted order.
    QTest::newRow("only _ and #") << Full << QList<int>{5, 80} << false << 2 << true << true << false
                                  << "80000000000000000010" << "80000000000000000010" << "_#" << "_#";
    QTest::newRow("_ and # and key 1") << Full << QList<int>{1, 5, 80} << false << 3 << true << true << true
                                       << "80000000000000000011" << "80000000000000000011" << "A_#" << "A_#";
    // Key 3 sets 0x04 and counts as another key, but with no name in the layout it gives empty
    // text.
    QTest::newRow("unnamed key adds nothing") << Full << QList<int>{3} << false << 1 << false << false << true
                                              << QString(19, '0') + "4" << QString(19, '0') + "4" << "" << "";
    QTest::newRow("no # in layout") << WithoutHash << QList<int>{80} << false << 1 << false << false << true
                                    << key80 << key80 << "" << "";
    // With every key set, each byte is 0xFF; # has no number, so key 80 is not the hash key and no
    // # appears in the text.
    QTest::newRow("# without number") << HashWithoutNumber << all << false << 80 << true << false << true
                                      << QString(20, 'F') << QString(20, 'F') << "AB_" << "AB_";
    QTest::newRow("numbers above 80") << AboveEighty << all << false << 80 << false << false << true
                                      << QString(20, 'F') << QString(20, 'F') << "AB" << "AB";
}

void TestChordKeys::chord()
{
    QFETCH(Layout, layout);
    QFETCH(QList<int>, keys);
    QFETCH(bool, final);

    // The layout document has to outlive every query below; cleanup drops the pointer afterwards.
    CJsonDefinitionFile document = MakeLayout(layout);
    CChordKeys::SetKeyboardLayout(layout == NoLayout ? nullptr : &document);
    const CChordKeys chord = CourseLogTest::ChordOf(keys, final);

    QTEST(chord.KeyCount(), "count");
    QTEST(chord.HasUnderscoreKey(), "underscore");
    QTEST(chord.HasHashKey(), "hash");
    QTEST(chord.HasOtherKeys(), "other");
    QTEST(chord.ToHex(false), "hex");
    QTEST(chord.ToHex(true), "hexFinal");
    QTEST(chord.ToText(false), "text");
    QTEST(chord.ToText(true), "textLine");
}

void TestChordKeys::underscoreIsBitFourOfByteZero()
{
    CJsonDefinitionFile document = MakeLayout(Full);
    CChordKeys::SetKeyboardLayout(&document);
    CChordKeys chord;
    // 0x10 is key 5 alone, so the chord holds the underscore key and no other key.
    chord.Keys[0] = 0x10;
    QVERIFY(chord.HasUnderscoreKey());
    QVERIFY(!chord.HasOtherKeys());
    // 0xEF clears just that bit while every other key of the ten bytes is set, and the underscore
    // key is then reported absent.
    chord.Keys[0] = 0xEF;
    std::fill(chord.Keys + 1, chord.Keys + 10, 0xFF);
    QVERIFY(!chord.HasUnderscoreKey());
}

void TestChordKeys::clearResetsEverything()
{
    // Clear has to drop all keys and the Final flag: ToHex(true) then gives bare zeros with no "
    // (final)".
    CChordKeys chord = CourseLogTest::ChordOf({1, 40, 80}, true);
    chord.Clear();
    QCOMPARE(chord.KeyCount(), 0);
    QVERIFY(!chord.Final);
    QCOMPARE(chord.ToHex(true), Zeros);
}

QTEST_GUILESS_MAIN(TestChordKeys)
#include "tst_chordkeys.moc"
