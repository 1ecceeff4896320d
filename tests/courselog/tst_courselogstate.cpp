/*
 * Tests CCourseLogState, which holds a course position and a user position, each a section number,
 * a part and an item, and maps them to and from a QVariantMap with "course" and "user" groups.
 * Fields flattens the six members into one string list so a whole state compares at once, and Fill
 * puts non-default values in all of them. The cases cover start values, how FromMap converts or
 * resets mistyped values, a ToMap/FromMap round trip, and how Store and CreateIfMissing write
 * under "state" in the root map given to the constructor.
 */
#include "courselogstate.h"
#include "courselogtesthelpers.h"

#include <QtTest>

using CourseLogTest::Parsed;

namespace {

// Order is course then user, section before part before item, with sections as decimal text; every
// expected list below follows this order.
QStringList Fields(const CCourseLogState &state)
{
    return {QString::number(state.CourseSection), state.CoursePart, state.CourseItem,
            QString::number(state.UserSection), state.UserPart, state.UserItem};
}

// Each value differs from the defaults, so a test can tell a member that was reset from one left
// untouched.
void Fill(CCourseLogState &state)
{
    state.CourseSection = 4;
    state.CoursePart = QStringLiteral("cp");
    state.CourseItem = QStringLiteral("ci");
    state.UserSection = 5;
    state.UserPart = QStringLiteral("up");
    state.UserItem = QStringLiteral("ui");
}

} // namespace

class TestCourseLogState : public QObject
{
    Q_OBJECT

private slots:
    void startValues();
    void fromMap_data();
    void fromMap();
    void roundTrip();
    void storeDropsFurtherMembers();
    void createIfMissingClears();
};

void TestCourseLogState::startValues()
{
    QVariantMap root;
    CCourseLogState state(&root);
    QCOMPARE(Fields(state), (QStringList{"0", "", "", "0", "", ""}));

    const QVariantMap map = state.ToMap();
    // QVariantMap keys come back sorted, so "course" precedes "user" and the group keys read
    // "item", "part", "section".
    QCOMPARE(map.keys(), (QStringList{"course", "user"}));
    for (const QVariant &group : map) {
        const QVariantMap values = group.toMap();
        QCOMPARE(values.keys(), (QStringList{"item", "part", "section"}));
        // Section is stored as an Int and part and item as QString even when empty, so a written
        // document keeps these types.
        QCOMPARE(values.value("section").userType(), int(QMetaType::Int));
        QCOMPARE(values.value("section").toInt(), 0);
        QCOMPARE(values.value("part").userType(), int(QMetaType::QString));
        QCOMPARE(values.value("item").userType(), int(QMetaType::QString));
        QVERIFY(values.value("part").toString().isEmpty());
        QVERIFY(values.value("item").toString().isEmpty());
    }
}

void TestCourseLogState::fromMap_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("both groups")
        << QByteArray(R"({"course": {"section": 3, "part": "p", "item": "i"},
                          "user": {"section": 9, "part": "q", "item": "j"}})")
        << QStringList{"3", "p", "i", "9", "q", "j"};
    // Text holding digits is converted to a number, while "twelve" gives 0, not an error.
    QTest::newRow("number as text")
        << QByteArray(R"({"course": {"section": "12"}})") << QStringList{"12", "", "", "0", "", ""};
    QTest::newRow("a word as number")
        << QByteArray(R"({"course": {"section": "twelve"}})")
        << QStringList{"0", "", "", "0", "", ""};
    // Numbers in part or item become their decimal text ("7", "-3"), but a list or map becomes an
    // empty string.
    QTest::newRow("numbers as texts")
        << QByteArray(R"({"user": {"part": 7, "item": -3}})")
        << QStringList{"0", "", "", "0", "7", "-3"};
    QTest::newRow("lists and maps as texts")
        << QByteArray(R"({"course": {"part": [1], "item": {"a": 1}}})")
        << QStringList{"0", "", "", "0", "", ""};
    // A group that is not a map resets only that group; the other group is still read.
    QTest::newRow("course as a list")
        << QByteArray(R"({"course": [1, 2, 3], "user": {"section": 2}})")
        << QStringList{"0", "", "", "2", "", ""};
    QTest::newRow("course as a string")
        << QByteArray(R"({"course": "section 3"})") << QStringList{"0", "", "", "0", "", ""};
    QTest::newRow("missing user")
        << QByteArray(R"({"course": {"section": 1, "part": "a", "item": "b"}})")
        << QStringList{"1", "a", "b", "0", "", ""};
    QTest::newRow("empty map") << QByteArray("{}") << QStringList{"0", "", "", "0", "", ""};
}

void TestCourseLogState::fromMap()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, fields);

    QVariantMap root;
    CCourseLogState state(&root);
    // Any member that the json leaves out must come back at its default, so FromMap replaces the
    // whole state rather than merging into it.
    Fill(state); // nothing of it may survive
    state.FromMap(Parsed(json));
    QCOMPARE(Fields(state), fields);
}

void TestCourseLogState::roundTrip()
{
    QVariantMap root;
    CCourseLogState state(&root);
    Fill(state);
    const QStringList before = Fields(state);
    state.FromMap(state.ToMap());
    QCOMPARE(Fields(state), before);
}

void TestCourseLogState::storeDropsFurtherMembers()
{
    // The "fourth" member and the "extra" group are unknown keys; after Read and Store the stored
    // "state" must equal ToMap, so they are gone.
    QVariantMap root = Parsed(R"({"state": {"course": {"section": 2, "part": "p", "item": "i",
                                                       "fourth": 4},
                                            "user": {}, "extra": true}})");
    CCourseLogState state(&root);
    QVERIFY(state.Read());
    state.Store();
    QCOMPARE(root.value("state").toMap(), state.ToMap());
    QCOMPARE(root.value("state").toMap().value("course").toMap(),
             (QVariantMap{{"section", 2}, {"part", "p"}, {"item", "i"}}));
}

void TestCourseLogState::createIfMissingClears()
{
    // The root has no "state" entry, so CreateIfMissing must reset every member and add "state"
    // beside "other".
    QVariantMap root{{"other", 1}};
    CCourseLogState state(&root);
    Fill(state);
    state.CreateIfMissing();
    QCOMPARE(Fields(state), (QStringList{"0", "", "", "0", "", ""}));
    QCOMPARE(root.value("state").toMap(), state.ToMap());
}

QTEST_GUILESS_MAIN(TestCourseLogState)
#include "tst_courselogstate.moc"
