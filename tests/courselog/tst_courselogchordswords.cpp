/*
 * Most test functions here are data-driven: they run once for the chord section and once for the
 * word section, through a CSections helper that puts both sections on one root map. Records are
 * filed by name, then group, then an ordered list of maps, and each test reads them back through
 * Records or through the section's Data and ToMap. init installs a three-key layout before every
 * test so that chords print as letters, and cleanup removes it so the global layout does not carry
 * into later tests. chordRecord, wordRecord and addJoined check the fields that differ between the
 * two kinds.
 */
#include "chordkeys.h"
#include "courselogchords.h"
#include "courselogtesthelpers.h"
#include "courselogwords.h"
#include "jsondefinitionfile.h"

#include <QtTest>

using CourseLogTest::ChordOf;

namespace {

// Both sections on one root map; Add files one record in the section named by kind.
struct CSections
{
    // Declared before both sections, so it exists when their constructors receive its address;
    // both sections share this one map.
    QVariantMap Root;
    CCourseLogChords Chords{&Root};
    CCourseLogWords Words{&Root};

    // Any kind other than chords, including a misspelled one, selects the word section.
    CCourseLogRecords &Of(const QString &kind)
    {
        if (kind == QLatin1String("chords"))
            return Chords;
        return Words;
    }

    // Chord records get one chord and the two ms values 10 and 20, while word records get a
    // one-chord list and a one-value ms list, so the shared tests check only fields that both
    // kinds have. A null when makes the section stamp the current time, as the timestamp test
    // checks.
    void Add(const QString &kind, const QString &name, const QString &group, bool known = true,
             const QString &text = QStringLiteral("t"), const QDateTime *when = nullptr)
    {
        if (kind == QLatin1String("chords"))
            Chords.Add(name, group, known, text, ChordOf({1}), 10, 20, when);
        else
            Words.Add(name, group, known, text, {ChordOf({1})}, {10}, when);
    }

    // Gives an empty list when the name or group is absent or not a map, because QVariant
    // conversions fall back to empty values.
    QVariantList Records(const QString &kind, const QString &name, const QString &group)
    {
        return Of(kind).Data.value(name).toMap().value(group).toList();
    }
};

const QStringList Kinds{QStringLiteral("chords"), QStringLiteral("words")};

void AddKindColumn()
{
    QTest::addColumn<QString>("kind");
}

// Layout content that maps key names A, B and C to numbers 1, 2 and 3 under list; chordRecord
// shows a chord of keys 1 and 3 printed as AC through it.
QVariantMap Layout()
{
    auto key = [](int number) { return QVariantMap{{QStringLiteral("number"), number}}; };
    return {{QStringLiteral("1.0"),
             QVariantMap{{QStringLiteral("list"), QVariantMap{{QStringLiteral("A"), key(1)},
                                                              {QStringLiteral("B"), key(2)},
                                                              {QStringLiteral("C"), key(3)}}}}}};
}

} // namespace

class TestCourseLogChordsWords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filing_data();
    void filing();
    void recordKeys_data();
    void recordKeys();
    void timestamp_data();
    void timestamp();
    void orderAndGroups_data();
    void orderAndGroups();
    void loadedDataKept_data();
    void loadedDataKept();
    void otherKindsAtNameOrGroupLeftAlone_data();
    void otherKindsAtNameOrGroupLeftAlone();
    void sectionNotAnObjectReplacedAtStore_data();
    void sectionNotAnObjectReplacedAtStore();
    void createIfMissingKeepsData_data();
    void createIfMissingKeepsData();

    void chordRecord();
    void wordRecord();
    void addJoined();

private:
    // Holds the layout that init registers globally, so it must stay alive while CChordKeys uses
    // it within a test.
    CJsonDefinitionFile KeyboardLayout;
};

void TestCourseLogChordsWords::init()
{
    KeyboardLayout.RootMap = Layout();
    // Registered before each test and removed in cleanup, so the global setting never points at
    // this object after its tests.
    CChordKeys::SetKeyboardLayout(&KeyboardLayout);
}

void TestCourseLogChordsWords::cleanup()
{
    // QtTest runs this after each test function even when a check fails, so chordRecord's own
    // reset never leaks into later tests.
    CChordKeys::SetKeyboardLayout(nullptr);
}

void TestCourseLogChordsWords::filing_data()
{
    AddKindColumn();
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("filedAs");
    for (const QString &kind : Kinds) {
        // An empty group is filed under details, while a single space is kept as is and is neither
        // trimmed nor replaced by the default.
        QTest::addRow("%s: empty group", qPrintable(kind)) << kind << QString() << "details";
        QTest::addRow("%s: one space", qPrintable(kind)) << kind << " " << " ";
        QTest::addRow("%s: named group", qPrintable(kind)) << kind << "g" << "g";
    }
}

void TestCourseLogChordsWords::filing()
{
    QFETCH(QString, kind);
    QFETCH(QString, group);
    QFETCH(QString, filedAs);

    CSections sections;
    sections.Add(kind, "name", group);
    const QVariantMap &data = sections.Of(kind).Data;
    // Exactly one name key and one group key must exist, so no default group is added next to the
    // given one.
    QCOMPARE(data.keys(), QStringList{"name"});
    QCOMPARE(data.value("name").toMap().keys(), QStringList{filedAs});
    QCOMPARE(sections.Records(kind, "name", filedAs).size(), 1);
}

void TestCourseLogChordsWords::recordKeys_data()
{
    AddKindColumn();
    QTest::addColumn<bool>("known");
    QTest::addColumn<QStringList>("keys");
    for (const QString &kind : Kinds) {
        // QVariantMap sorts its keys, so the expected lists are alphabetical; new appears only for
        // records that are not known.
        QTest::addRow("%s: known", qPrintable(kind))
            << kind << true << QStringList{"ms", "pressed", "text", "timestamp"};
        QTest::addRow("%s: new", qPrintable(kind))
            << kind << false << QStringList{"ms", "new", "pressed", "text", "timestamp"};
    }
}

void TestCourseLogChordsWords::recordKeys()
{
    QFETCH(QString, kind);
    QFETCH(bool, known);
    QFETCH(QStringList, keys);

    CSections sections;
    sections.Add(kind, "n", "g", known, "typed");
    const QVariantMap record = sections.Records(kind, "n", "g").value(0).toMap();
    QCOMPARE(record.keys(), keys);
    QCOMPARE(record.value("text").toString(), QStringLiteral("typed"));
    if (!known) {
        // The new flag is the string true, not a bool, so the test checks its type as well as its
        // text.
        QCOMPARE(record.value("new").userType(), int(QMetaType::QString));
        QCOMPARE(record.value("new").toString(), QStringLiteral("true"));
    }
}

void TestCourseLogChordsWords::timestamp_data()
{
    AddKindColumn();
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("stamp");
    for (const QString &kind : Kinds) {
        // The null row passes a null pointer, the given row expects the fixed-width yyyyMMddhhmmss
        // form, and the invalid row uses a day that does not exist, which gives an invalid
        // QDateTime whose text is empty.
        QTest::addRow("%s: null", qPrintable(kind)) << kind << QDateTime() << true << QString();
        QTest::addRow("%s: given", qPrintable(kind))
            << kind << QDateTime(QDate(2023, 4, 5), QTime(17, 8, 9)) << false << "20230405170809";
        QTest::addRow("%s: invalid", qPrintable(kind))
            << kind << QDateTime(QDate(2023, 2, 30), QTime(1, 2, 3)) << false << "";
    }
}

void TestCourseLogChordsWords::timestamp()
{
    QFETCH(QString, kind);
    QFETCH(QDateTime, when);
    QFETCH(bool, null);
    QFETCH(QString, stamp);

    CSections sections;
    // Brackets the call: fixed-width stamps compare as strings in time order, so the written stamp
    // must fall between these two.
    const QString before = QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
    sections.Add(kind, "n", "g", true, "t", null ? nullptr : &when);
    const QString after = QDateTime::currentDateTime().toString("yyyyMMddhhmmss");

    const QString written = sections.Records(kind, "n", "g").value(0).toMap().value("timestamp")
                                .toString();
    if (null) {
        QCOMPARE(written.size(), 14);
        QVERIFY2(before <= written && written <= after, qPrintable(written));
    } else {
        QCOMPARE(written, stamp);
    }
}

void TestCourseLogChordsWords::orderAndGroups_data()
{
    AddKindColumn();
    for (const QString &kind : Kinds)
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestCourseLogChordsWords::orderAndGroups()
{
    QFETCH(QString, kind);

    CSections sections;
    // Four adds across two names and two groups; records in one group keep the call order, and
    // other groups and names stay separate.
    sections.Add(kind, "n", "g", true, "first");
    sections.Add(kind, "n", "g", true, "second");
    sections.Add(kind, "n", "h", true, "third");
    sections.Add(kind, "m", "g", true, "fourth");

    const QVariantList records = sections.Records(kind, "n", "g");
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).toMap().value("text").toString(), QStringLiteral("first"));
    QCOMPARE(records.at(1).toMap().value("text").toString(), QStringLiteral("second"));
    QCOMPARE(sections.Of(kind).Data.value("n").toMap().keys(), (QStringList{"g", "h"}));
    QCOMPARE(sections.Records(kind, "n", "h").size(), 1);
    QCOMPARE(sections.Records(kind, "m", "g").size(), 1);
}

void TestCourseLogChordsWords::loadedDataKept_data()
{
    orderAndGroups_data();
}

void TestCourseLogChordsWords::loadedDataKept()
{
    QFETCH(QString, kind);

    // The loaded records include a string, a null and a map with an unknown key; the name also has
    // a boolean list under another group, and there is an unrelated top-level key. All of these
    // must survive FromMap unchanged.
    const QVariantList records{QStringLiteral("odd"), QVariant(),
                               QVariantMap{{"text", "a"}, {"extra", 1.5}}};
    const QVariantMap loaded{{"more", 5},
                             {"n", QVariantMap{{"g", records}, {"other", QVariantList{true}}}}};
    CSections sections;
    CCourseLogRecords &section = sections.Of(kind);
    section.FromMap(loaded);
    QCOMPARE(section.ToMap(), loaded);

    sections.Add(kind, "n", "g", true, "added");
    QVariantMap expected = loaded;
    QVariantMap name = expected.value("n").toMap();
    // The new record is expected only as an append after the loaded items, with nothing else in
    // the map changed.
    name.insert("g", QVariantList(records) << sections.Records(kind, "n", "g").last());
    expected.insert("n", name);
    QCOMPARE(section.ToMap(), expected);
    QCOMPARE(sections.Records(kind, "n", "g").last().toMap().value("text").toString(),
             QStringLiteral("added"));

    // Clear leaves ToMap exactly as it was before, so the record just added remains.
    section.Clear();
    QCOMPARE(section.ToMap(), expected);
}

void TestCourseLogChordsWords::otherKindsAtNameOrGroupLeftAlone_data()
{
    AddKindColumn();
    QTest::addColumn<QVariantMap>("loaded");
    for (const QString &kind : Kinds) {
        // Each row puts a value of the wrong shape where Add expects a name map or a group list.
        QTest::addRow("%s: name holds a text", qPrintable(kind))
            << kind << QVariantMap{{"n", "text"}};
        QTest::addRow("%s: name holds a list", qPrintable(kind))
            << kind << QVariantMap{{"n", QVariantList{1}}};
        QTest::addRow("%s: group holds a map", qPrintable(kind))
            << kind << QVariantMap{{"n", QVariantMap{{"g", QVariantMap{{"text", "x"}}}}}};
        QTest::addRow("%s: group holds null", qPrintable(kind))
            << kind << QVariantMap{{"n", QVariantMap{{"g", QVariant()}}}};
    }
}

void TestCourseLogChordsWords::otherKindsAtNameOrGroupLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QVariantMap, loaded);

    CSections sections;
    sections.Of(kind).FromMap(loaded);
    sections.Add(kind, "n", "g");
    // Add neither overwrites nor wraps such values, so the section reads back exactly as it was
    // loaded.
    QCOMPARE(sections.Of(kind).ToMap(), loaded);
}

void TestCourseLogChordsWords::sectionNotAnObjectReplacedAtStore_data()
{
    orderAndGroups_data();
}

void TestCourseLogChordsWords::sectionNotAnObjectReplacedAtStore()
{
    QFETCH(QString, kind);

    CSections sections;
    // The section key holds a list rather than a map.
    sections.Root.insert(kind, QVariantList{"junk"});
    CCourseLogRecords &section = sections.Of(kind);
    // Read still succeeds and gives empty Data instead of failing on the wrong shape.
    QVERIFY(section.Read());
    QVERIFY(section.Data.isEmpty());
    sections.Add(kind, "n", "g");
    // Store overwrites the list with the Data map that now holds the new record.
    section.Store();
    QCOMPARE(sections.Root.value(kind), QVariant(section.Data));
    QCOMPARE(sections.Records(kind, "n", "g").size(), 1);
}

void TestCourseLogChordsWords::createIfMissingKeepsData_data()
{
    orderAndGroups_data();
}

void TestCourseLogChordsWords::createIfMissingKeepsData()
{
    QFETCH(QString, kind);

    CSections sections;
    sections.Add(kind, "n", "g");
    const QVariantMap data = sections.Of(kind).Data;
    // Called after data already exists: it must not reset Data, and afterwards Root holds that
    // same map under the kind's key.
    sections.Of(kind).CreateIfMissing();
    QCOMPARE(sections.Of(kind).Data, data);
    QCOMPARE(sections.Root.value(kind), QVariant(data));
}

void TestCourseLogChordsWords::chordRecord()
{
    CSections sections;
    // Keys 1 and 3 print as AC through the layout; the check below shows that the true argument
    // does not change the printed letters.
    const CChordKeys chord = ChordOf({1, 3}, true);
    sections.Chords.Add("n", "g", true, "t", chord, 250, 250, nullptr);
    sections.Chords.Add("n", "g", true, "t", ChordOf({2}), 0, 0, nullptr);
    sections.Chords.Add("n", "g", true, "t", ChordOf({2}), 300, 100, nullptr);

    const QVariantList records = sections.Records("chords", "n", "g");
    QCOMPARE(records.size(), 3);
    // The text form without the line break of a final chord.
    QCOMPARE(records.at(0).toMap().value("pressed"), QVariant(QStringLiteral("AC")));
    QCOMPARE(records.at(1).toMap().value("pressed"), QVariant(QStringLiteral("B")));
    // The two ms values are stored in the order given, with zeros kept and no ordering imposed
    // between them, as 300 followed by 100 shows.
    const QList<QVariantList> ms{{250, 250}, {0, 0}, {300, 100}};
    for (int i = 0; i < records.size(); ++i)
        QCOMPARE(records.at(i).toMap().value("ms").toList(), ms.at(i));

    // With no layout registered, pressed falls back to the chord's ToHex(false) text.
    CChordKeys::SetKeyboardLayout(nullptr);
    sections.Chords.Add("hex", "g", true, "t", chord, 1, 2, nullptr);
    QCOMPARE(sections.Records("chords", "hex", "g").value(0).toMap().value("pressed"),
             QVariant(chord.ToHex(false)));
}

void TestCourseLogChordsWords::wordRecord()
{
    CSections sections;
    // Three chords but only two ms values: both lists are stored as given, with no check that
    // their lengths match.
    sections.Words.Add("n", "g", true, "t", {ChordOf({1}), ChordOf({2, 3}, true), ChordOf({1})},
                       {5, 6}, nullptr);
    sections.Words.Add("n", "g", false, "t", {}, {}, nullptr);

    const QVariantList records = sections.Records("words", "n", "g");
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).toMap().value("pressed").toList(), (QVariantList{"A", "BC", "A"}));
    QCOMPARE(records.at(0).toMap().value("ms").toList(), (QVariantList{5, 6}));
    // Empty inputs still store empty lists rather than dropping the fields or writing nulls.
    QCOMPARE(records.at(1).toMap().value("pressed").userType(), int(QMetaType::QVariantList));
    QVERIFY(records.at(1).toMap().value("pressed").toList().isEmpty());
    QCOMPARE(records.at(1).toMap().value("ms").userType(), int(QMetaType::QVariantList));
    QVERIFY(records.at(1).toMap().value("ms").toList().isEmpty());
}

void TestCourseLogChordsWords::addJoined()
{
    CSections sections;
    const QDateTime when(QDate(2022, 1, 2), QTime(3, 4, 5));
    // An empty group is filed under details; the two chords become a two-item pressed list in
    // argument order, and the three ms values are kept in order.
    sections.Words.AddJoined("n", "", false, "ab", ChordOf({2}), ChordOf({1}), 30, 10, 20, &when);

    const QVariantMap record = sections.Records("words", "n", "details").value(0).toMap();
    QCOMPARE(record, (QVariantMap{{"new", "true"},
                                  {"text", "ab"},
                                  {"timestamp", "20220102030405"},
                                  {"pressed", QVariantList{"B", "A"}},
                                  {"ms", QVariantList{30, 10, 20}}}));
}

QTEST_GUILESS_MAIN(TestCourseLogChordsWords)
#include "tst_courselogchordswords.moc"
