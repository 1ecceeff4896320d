/*
 * Checks CCourseLogHistory, which keeps a List of finished section records and a single open
 * section that runs from BeginSection to EndSection. Each test builds a history on a fresh root
 * map and checks List, Open and the maps from ToMap, FromMap and CreateIfMissing. Stamps use the
 * fixed-width StampFormat, so the tests compare them as strings and bracket live clock reads with
 * before and after values. The isContinuedSince rows pin down how a stamp is matched against the
 * recorded ends and types.
 */
#include "courseloghistory.h"

#include <QtTest>

namespace {

// Fourteen digits wide, so plain string comparison orders stamps by time.
const QString StampFormat = QStringLiteral("yyyyMMddhhmmss");

// Builds a record with only an end stamp and a type, the two fields that the isContinuedSince rows
// vary.
QVariantMap Record(const QString &end, const QString &type)
{
    return {{QStringLiteral("end"), end}, {QStringLiteral("type"), type}};
}

} // namespace

class TestCourseLogHistory : public QObject
{
    Q_OBJECT

private slots:
    void endWithoutOpenSectionRecordsNothing();
    void endSectionRecordsTheOpenSection();
    void secondBeginReplacesTheFirst();
    void beginAndEndInOneSecondAreEqual();
    void isContinuedSince_data();
    void isContinuedSince();
    void fromMapTakesTheListWhole();
    void clearKeepsListAndOpenSection();
};

void TestCourseLogHistory::endWithoutOpenSectionRecordsNothing()
{
    QVariantMap root;
    CCourseLogHistory history(&root);
    // Ending with no open section adds nothing, and a second EndSection after one begin and end
    // pair adds no duplicate.
    history.EndSection();
    QVERIFY(history.List.isEmpty());

    history.BeginSection(1, QStringLiteral("t"), QStringLiteral("s"));
    history.EndSection();
    history.EndSection();
    QCOMPARE(history.List.size(), 1);
    QVERIFY(!history.Open);
}

void TestCourseLogHistory::endSectionRecordsTheOpenSection()
{
    QVariantMap root;
    CCourseLogHistory history(&root);
    const QString before = QDateTime::currentDateTime().toString(StampFormat);
    history.BeginSection(7, QStringLiteral("section_continue"), QStringLiteral("SN-1"));
    QVERIFY(history.Open);
    history.EndSection();
    const QString after = QDateTime::currentDateTime().toString(StampFormat);

    QCOMPARE(history.List.size(), 1);
    const QVariantMap record = history.List.first().toMap();
    // QVariantMap returns the keys sorted; section stays an int while the other fields are
    // strings.
    QCOMPARE(record.keys(), (QStringList{QStringLiteral("begin"), QStringLiteral("chordane_serial"),
                                          QStringLiteral("end"), QStringLiteral("section"),
                                          QStringLiteral("type")}));
    QCOMPARE(record.value(QStringLiteral("section")).userType(), int(QMetaType::Int));
    QCOMPARE(record.value(QStringLiteral("section")).toInt(), 7);
    QCOMPARE(record.value(QStringLiteral("type")).toString(), QStringLiteral("section_continue"));
    QCOMPARE(record.value(QStringLiteral("chordane_serial")).toString(), QStringLiteral("SN-1"));
    for (const char *key : {"begin", "end"}) {
        const QString stamp = record.value(QLatin1String(key)).toString();
        QCOMPARE(stamp.size(), 14);
        QVERIFY2(before <= stamp && stamp <= after, qPrintable(stamp));
    }
    QVERIFY(record.value(QStringLiteral("begin")).toString()
            <= record.value(QStringLiteral("end")).toString());
    // ToMap holds only the list, not the fields of the open section.
    QCOMPARE(history.ToMap(), (QVariantMap{{QStringLiteral("list"), history.List}}));
}

void TestCourseLogHistory::secondBeginReplacesTheFirst()
{
    QVariantMap root;
    CCourseLogHistory history(&root);
    history.BeginSection(1, QStringLiteral("first"), QStringLiteral("A"));
    // Set the first begin far back, so that a begin time kept from it would show.
    history.Begin = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
    const QString before = QDateTime::currentDateTime().toString(StampFormat);
    // The second begin replaces the section, type, serial and begin time, so only one record is
    // written, carrying the second call's values.
    history.BeginSection(2, QStringLiteral("second"), QStringLiteral("B"));
    history.EndSection();

    QCOMPARE(history.List.size(), 1);
    const QVariantMap record = history.List.first().toMap();
    QCOMPARE(record.value(QStringLiteral("section")).toInt(), 2);
    QCOMPARE(record.value(QStringLiteral("type")).toString(), QStringLiteral("second"));
    QCOMPARE(record.value(QStringLiteral("chordane_serial")).toString(), QStringLiteral("B"));
    QVERIFY(record.value(QStringLiteral("begin")).toString() >= before);
}

void TestCourseLogHistory::beginAndEndInOneSecondAreEqual()
{
    QVariantMap root;
    CCourseLogHistory history(&root);
    // Retry in the rare case that the clock passed a full second between the two calls.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString before = QDateTime::currentDateTime().toString(StampFormat);
        history.BeginSection(1, QString(), QString());
        history.EndSection();
        // When the second has changed, begin or end may differ from before, so this attempt is not
        // judged.
        if (QDateTime::currentDateTime().toString(StampFormat) != before)
            continue;
        const QVariantMap record = history.List.last().toMap();
        QCOMPARE(record.value(QStringLiteral("begin")).toString(), before);
        QCOMPARE(record.value(QStringLiteral("end")).toString(), before);
        return;
    }
    QFAIL("the clock passed a second in every attempt");
}

void TestCourseLogHistory::isContinuedSince_data()
{
    QTest::addColumn<QVariantList>("list");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("continued");

    // Two records a day apart: a continued section ending at noon, then another one.
    const QVariantList dayApart{Record(QStringLiteral("20240310120000"),
                                       QStringLiteral("section_continue")),
                                Record(QStringLiteral("20240311120000"),
                                       QStringLiteral("section_new"))};
    // Per these rows, the first record whose end is at or after the stamp decides, and the answer
    // is true only for section_continue; when no record qualifies, including with an empty list,
    // the result is true.
    QTest::newRow("empty list") << QVariantList() << QStringLiteral("20240310120000") << true;
    QTest::newRow("an hour before the first end")
        << dayApart << QStringLiteral("20240310110000") << true;
    QTest::newRow("at the first end") << dayApart << QStringLiteral("20240310120000") << true;
    QTest::newRow("an hour after the first end")
        << dayApart << QStringLiteral("20240310130000") << false;
    QTest::newRow("at the second end") << dayApart << QStringLiteral("20240311120000") << false;
    QTest::newRow("after every end") << dayApart << QStringLiteral("20240311120001") << true;

    // The first record has no end, which counts as 0, so a stamp of 0 or a stamp that is not a
    // number reaches it, and its type x gives false.
    const QVariantList withoutEnd{QVariantMap{{QStringLiteral("type"), QStringLiteral("x")}},
                                  Record(QStringLiteral("20240310120000"),
                                         QStringLiteral("section_continue"))};
    QTest::newRow("record without end skipped")
        << withoutEnd << QStringLiteral("20240310110000") << true;
    QTest::newRow("record without end taken by stamp 0")
        << withoutEnd << QStringLiteral("0") << false;
    QTest::newRow("record without end taken by a stamp that is no number")
        << withoutEnd << QStringLiteral("noon") << false;

    // Per the row below, a non-map item and an end that is not a number both count as ending at 0.
    const QVariantList odd{QStringLiteral("not a record"),
                           Record(QStringLiteral("soon"), QStringLiteral("x")),
                           Record(QStringLiteral("20240310120000"), QStringLiteral("x"))};
    QTest::newRow("records of other shapes end at 0")
        << odd << QStringLiteral("20240310110000") << false;
    // The type must match section_continue in letter case as well.
    QTest::newRow("type compared exactly")
        << QVariantList{Record(QStringLiteral("20240310120000"),
                               QStringLiteral("Section_Continue"))}
        << QStringLiteral("20240310110000") << false;
}

void TestCourseLogHistory::isContinuedSince()
{
    QFETCH(QVariantList, list);
    QFETCH(QString, stamp);
    QFETCH(bool, continued);

    QVariantMap root;
    CCourseLogHistory history(&root);
    // List is set directly, without going through BeginSection and EndSection.
    history.List = list;
    QCOMPARE(history.IsContinuedSince(stamp), continued);
}

void TestCourseLogHistory::fromMapTakesTheListWhole()
{
    QVariantMap root;
    CCourseLogHistory history(&root);
    const QVariantList odd{
        QStringLiteral("text"), 12,
        QVariantMap{{QStringLiteral("section"), 1}, {QStringLiteral("extra"), true}}};
    // The list is taken whole, non-map items included, and ToMap does not keep the extra top-level
    // key.
    history.FromMap({{QStringLiteral("list"), odd}, {QStringLiteral("more"), 1}});
    QCOMPARE(history.List, odd);
    QCOMPARE(history.ToMap(), (QVariantMap{{QStringLiteral("list"), odd}}));

    history.BeginSection(3, QString(), QString());
    // A list value of another type, or no list at all, empties List, yet the open section and its
    // number are left untouched.
    history.FromMap({{QStringLiteral("list"), QStringLiteral("not a list")}});
    QVERIFY(history.List.isEmpty());
    QVERIFY(history.Open);
    history.FromMap(QVariantMap());
    QVERIFY(history.List.isEmpty());
    QCOMPARE(history.Section, 3);
}

void TestCourseLogHistory::clearKeepsListAndOpenSection()
{
    QVariantMap root;
    CCourseLogHistory history(&root);
    history.BeginSection(1, QString(), QString());
    history.EndSection();
    history.BeginSection(2, QString(), QString());
    // Clear keeps both the finished record and the section that is still open.
    history.Clear();
    QCOMPARE(history.List.size(), 1);
    QVERIFY(history.Open);

    // CreateIfMissing writes ToMap under the history key of the shared root.
    history.CreateIfMissing();
    QCOMPARE(root.value(QStringLiteral("history")), QVariant(history.ToMap()));
}

QTEST_GUILESS_MAIN(TestCourseLogHistory)
#include "tst_courseloghistory.moc"
