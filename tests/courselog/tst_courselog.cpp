/*
 * Checks CCourseLog as it loads a JSON file into Root and its History, State, Chords and Words
 * parts, records entries, and writes everything back. Entries land in the chords or words section
 * under their name and group, and FileRoot reads the written file with a separate reader to see
 * what was really saved. Load sets the log as loaded even when it fails, and Close writes the file
 * only while loaded. A Load that fails on a damaged or non-object file stops Close from
 * overwriting it, until a Save to that same file. All tests share one temporary folder, emptied by
 * init before each test.
 */
#include "courselog.h"
#include "courselogtesthelpers.h"
#include "jsonreader.h"

#include <QDir>
#include <QPoint>
#include <QTemporaryDir>
#include <QtTest>

using namespace CourseLogTest;

namespace {

// Chord i has key i alone, so the first chord is always key 1, whatever the count.
CCourseLogEntry Entry(const QString &kind, int chordCount = 1, const QList<int> &times = {10, 20})
{
    CCourseLogEntry entry;
    entry.Kind = kind;
    entry.Name = QStringLiteral("name");
    entry.Group = QStringLiteral("group");
    entry.Known = true;
    entry.Text = QStringLiteral("typed");
    entry.When = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    for (int i = 1; i <= chordCount; ++i)
        entry.Chords.append(ChordOf({i}));
    entry.Times = times;
    return entry;
}

// Records sit under the entry's Name, then its Group; Entry uses "name" and "group", so this finds
// them.
QVariantList Records(const QVariantMap &section)
{
    return section.value(QStringLiteral("name")).toMap().value(QStringLiteral("group")).toList();
}

// The document in the file, read without a course log.
QVariantMap FileRoot(const QString &path)
{
    QFile file(path);
    CJsonReader reader;
    bool ok = false;
    const QVariantMap root = reader.parse(&file, &ok).toMap();
    // On a parse failure the map holds the reader's message, so a failed comparison shows why the
    // file was not read.
    return ok ? root : QVariantMap{{QStringLiteral("unreadable"), reader.errorString()}};
}

// The state a log has when no state was loaded: both parts at section 0 with empty part and item.
const QVariantMap BlankState = Parsed(R"({"course": {"section": 0, "part": "", "item": ""},
                                          "user": {"section": 0, "part": "", "item": ""}})");

} // namespace

class TestCourseLog : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void savedRightAfterConstruction();
    void missingFileCreatedAtClose();
    void missingSectionsAdded();
    void logEntryRecordsOnce();
    void chordsEntry_data();
    void chordsEntry();
    void kinds_data();
    void kinds();
    void closeOnClosedLogDoesNotWrite();
    void destructorCloses();
    void readAllIsAlwaysTrue();
    void damagedFileNotOverwrittenAtClose_data();
    void damagedFileNotOverwrittenAtClose();
    void saveAfterFailedLoad_data();
    void saveAfterFailedLoad();
    void sectionsOfOtherShapes();
    void keptValuesWrittenBack();
    void failedSaveLeavesOldFileWhole();
    void setRootCopiesTheDocument();
    void deepNestingCloses();

private:
    QString Path(const QString &name) const { return Dir.filePath(name); }

    QTemporaryDir Dir;
};

void TestCourseLog::init()
{
    // Every test starts in an empty folder.
    for (const QString &name : QDir(Dir.path()).entryList(QDir::Files))
        QVERIFY(QFile::remove(Path(name)));
}

void TestCourseLog::savedRightAfterConstruction()
{
    // The exact bytes of a blank log: keys sorted, CRLF line breaks, and the leading empty element
    // makes the file start with a line break.
    const QStringList lines{
        "",
        "{ \"chords\" : ",
        "  { ",
        "  }, \"history\" : ",
        "  { \"list\" : ",
        "    [ ",
        "    ]",
        " ",
        "  }, \"state\" : ",
        "  { \"course\" : ",
        "    { \"item\" : \"\", \"part\" : \"\", \"section\" : 0",
        "    }, \"user\" : ",
        "    { \"item\" : \"\", \"part\" : \"\", \"section\" : 0",
        "    }",
        "  }, \"words\" : ",
        "  { ",
        "  }",
        "}",
    };
    // Guards the expected text against an accidental edit of its lines.
    QCOMPARE(lines.size(), 18);

    CCourseLog log;
    // A new log is not loaded and knows no file name, so Save with an empty path fails and writes
    // nothing.
    QVERIFY(!log.IsLoaded());
    QVERIFY(!log.Save(QString()));
    QVERIFY(QDir(Dir.path()).isEmpty());

    // An explicit path can be saved to without any Load.
    QVERIFY(log.Save(Path("log.json")));
    QCOMPARE(ReadBytes(Path("log.json")), lines.join("\r\n").toUtf8());
}

void TestCourseLog::missingFileCreatedAtClose()
{
    const QString path = Path("new.json");
    CCourseLog log;
    // A missing file makes Load return false, yet the log counts as loaded with blank parts, so
    // Close still creates the file.
    QVERIFY(!log.Load(path));
    QCOMPARE(log.Document.ErrorMessage, "File not found: " + QDir::toNativeSeparators(path));
    QVERIFY(log.IsLoaded());
    QVERIFY(log.History.List.isEmpty());
    QCOMPARE(log.State.ToMap(), BlankState);
    QVERIFY(log.Chords.Data.isEmpty());
    QVERIFY(log.Words.Data.isEmpty());

    log.History.BeginSection(3, "section_new", "serial");
    CCourseLogEntry chord = Entry("chords");
    CCourseLogEntry word = Entry("words", 2, {1, 2, 3});
    // One entry of each kind; the words entry keeps all three times as "ms", unlike a chords
    // entry, which keeps two.
    log.LogEntry(chord);
    log.LogEntry(word);
    log.Close();
    // Close ends the open history section and unloads the log.
    QVERIFY(!log.IsLoaded());
    QVERIFY(!log.History.Open);

    const QVariantMap root = FileRoot(path);
    QCOMPARE(root.keys(), (QStringList{"chords", "history", "state", "words"}));
    const QVariantList history = root.value("history").toMap().value("list").toList();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.at(0).toMap().value("section").toInt(), 3);
    QCOMPARE(Records(root.value("chords").toMap()).size(), 1);
    QCOMPARE(Records(root.value("words").toMap()).value(0).toMap().value("ms").toList(),
             (QVariantList{1, 2, 3}));
    QCOMPARE(root.value("state").toMap(), BlankState);
}

void TestCourseLog::missingSectionsAdded()
{
    const QString path = Path("log.json");
    QVERIFY(WriteBytes(path, R"({"history": {"list": [{"section": 1, "end": "20240101000000"}]},
                                 "state": {"course": {"section": 4, "part": "p", "item": "i"}},
                                 "chords": {"n": {"g": [{"text": "c"}]}}})"));
    CCourseLog fresh;
    QVERIFY(fresh.Load(path));
    // The missing "words" section is added as an empty object.
    QCOMPARE(fresh.Root.value("words"), QVariant(QVariantMap()));
    QCOMPARE(fresh.History.List.size(), 1);
    QCOMPARE(fresh.State.CourseSection, 4);
    QCOMPARE(fresh.State.CoursePart, QStringLiteral("p"));
    QCOMPARE(fresh.Chords.Data, Parsed(R"({"n": {"g": [{"text": "c"}]}})"));

    // A file without "state" and "chords": the state ends blank, the chords held in memory are
    // kept and join the document.
    QVERIFY(WriteBytes(path, R"({"history": {"list": []}, "words": {}})"));
    CCourseLog used;
    used.State.UserSection = 9;
    used.Chords.Add("kept", "", true, "k", ChordOf({1}), 1, 2, nullptr);
    // Root loses its state and chords before the load, so the sections found afterwards come from
    // Load.
    used.Root.remove("state");
    used.Root.remove("chords");
    QVERIFY(used.Load(path));
    QCOMPARE(used.State.ToMap(), BlankState);
    QCOMPARE(used.Root.value("state").toMap(), BlankState);
    QVERIFY(used.Chords.Data.contains("kept"));
    QCOMPARE(used.Root.value("chords").toMap(), used.Chords.Data);
}

void TestCourseLog::logEntryRecordsOnce()
{
    CCourseLog log;
    CCourseLogEntry early = Entry("chords");
    // Before any Load, the entry is marked Logged even though nothing is recorded.
    log.LogEntry(early);
    QVERIFY(early.Logged);

    log.Load(Path("log.json"));
    // Because early is already marked Logged, logging it after Load records nothing.
    log.LogEntry(early);
    QVERIFY(log.Chords.Data.isEmpty());

    CCourseLogEntry entry = Entry("chords");
    log.LogEntry(entry);
    // The second call with the same entry adds no second record.
    log.LogEntry(entry);
    QVERIFY(entry.Logged);
    QCOMPARE(Records(log.Chords.Data).size(), 1);
    log.Close();
}

void TestCourseLog::chordsEntry_data()
{
    QTest::addColumn<int>("chordCount");
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<QVariantList>("ms");

    // ms holds the first two times padded with 0: {7, 8, 9} gives {7, 8}, {7} gives {7, 0} and
    // none gives {0, 0}.
    QTest::newRow("three chords and three times") << 3 << QList<int>{7, 8, 9} << QVariantList{7, 8};
    QTest::newRow("one time") << 1 << QList<int>{7} << QVariantList{7, 0};
    QTest::newRow("no times") << 1 << QList<int>() << QVariantList{0, 0};
}

void TestCourseLog::chordsEntry()
{
    QFETCH(int, chordCount);
    QFETCH(QList<int>, times);
    QFETCH(QVariantList, ms);

    CCourseLog log;
    log.Load(Path("log.json"));
    CCourseLogEntry entry = Entry("chords", chordCount, times);
    log.LogEntry(entry);

    const QVariantList records = Records(log.Chords.Data);
    QCOMPARE(records.size(), 1);
    const QVariantMap record = records.at(0).toMap();
    // pressed is the text of the first chord only, here key 1 as hex, since no layout is set.
    QCOMPARE(record.value("pressed").toString(), ChordOf({1}).ToText(false));
    QCOMPARE(record.value("ms").toList(), ms);
    // The timestamp takes the form yyyyMMddhhmmss: 6 May 2024 at 07:08:09 gives 20240506070809.
    QCOMPARE(record.value("timestamp").toString(), QStringLiteral("20240506070809"));
    QCOMPARE(record.value("text").toString(), QStringLiteral("typed"));
    QVERIFY(!record.contains("new"));
    log.Close();
}

void TestCourseLog::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("chordCount");
    QTest::addColumn<int>("chords");
    QTest::addColumn<int>("words");

    // Kinds match exactly and case-sensitively, and an entry without chords records nothing; every
    // row still marks the entry Logged.
    QTest::newRow("chords") << "chords" << 1 << 1 << 0;
    QTest::newRow("words") << "words" << 1 << 0 << 1;
    QTest::newRow("Chords") << "Chords" << 1 << 0 << 0;
    QTest::newRow("WORDS") << "WORDS" << 1 << 0 << 0;
    QTest::newRow("another kind") << "word" << 1 << 0 << 0;
    QTest::newRow("no kind") << "" << 1 << 0 << 0;
    QTest::newRow("chords without a chord") << "chords" << 0 << 0 << 0;
    QTest::newRow("words without a chord") << "words" << 0 << 0 << 0;
}

void TestCourseLog::kinds()
{
    QFETCH(QString, kind);
    QFETCH(int, chordCount);
    QFETCH(int, chords);
    QFETCH(int, words);

    CCourseLog log;
    log.Load(Path("log.json"));
    CCourseLogEntry entry = Entry(kind, chordCount);
    log.LogEntry(entry);
    QVERIFY(entry.Logged);
    QCOMPARE(Records(log.Chords.Data).size(), chords);
    QCOMPARE(Records(log.Words.Data).size(), words);
    log.Close();
}

void TestCourseLog::closeOnClosedLogDoesNotWrite()
{
    const QString path = Path("log.json");
    {
        CCourseLog neverLoaded;
        // A file name alone does not make the log loaded, so this Close writes nothing.
        neverLoaded.Document.FileName = path;
        neverLoaded.Close();
    }
    QVERIFY(!QFile::exists(path));

    CCourseLog log;
    log.Load(path);
    log.Close();
    QVERIFY(QFile::exists(path));
    QVERIFY(QFile::remove(path));
    // The first Close unloaded the log, so a second one does not recreate the removed file.
    log.Close();
    QVERIFY(!QFile::exists(path));
}

void TestCourseLog::destructorCloses()
{
    const QString path = Path("log.json");
    {
        CCourseLog log;
        log.Load(path);
        // The section is left open for the destructor to close and write.
        log.History.BeginSection(5, "section_continue", "s");
    }
    const QVariantList history = FileRoot(path).value("history").toMap().value("list").toList();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.at(0).toMap().value("type").toString(), QStringLiteral("section_continue"));
    // The end mark has 14 characters, the length of the timestamp form above.
    QCOMPARE(history.at(0).toMap().value("end").toString().size(), 14);
}

void TestCourseLog::readAllIsAlwaysTrue()
{
    CCourseLog log;
    // With Root empty, History cannot read its part, but ReadAll still reports success.
    log.Root.clear();
    QVERIFY(!log.History.Read());
    QVERIFY(log.ReadAll());
}

void TestCourseLog::damagedFileNotOverwrittenAtClose_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");

    // line is the expected ErrorLine: where the text breaks off or goes wrong, or -1 when the file
    // reads as JSON but its top level is not an object.
    QTest::newRow("truncated") << QByteArray("{\r\n  \"history\" : \r\n  { \"list\" : \r\n    [ ")
                               << 4;
    QTest::newRow("one damaged byte")
        << QByteArray("{\r\n  \"history\" : { \"list\" : [] },\r\n  \"state\" # {}\r\n}") << 3;
    QTest::newRow("damaged UTF-16")
        << Encoded("UTF-16LE", "\xFF\xFE", "{\r\n  \"history\" : \r\n  { \"list\" : \r\n    [ ") << 4;
    QTest::newRow("binary junk") << QByteArray("\x00\x01\xFF\xFE\x80", 5) << 1;
    // Read whole, but no course log.
    QTest::newRow("top level array") << QByteArray("[1, 2, 3]") << -1;
    QTest::newRow("top level number") << QByteArray("42") << -1;
    QTest::newRow("top level text") << QByteArray("\"my notes\"") << -1;
    QTest::newRow("UTF-16 top level array")
        << Encoded("UTF-16LE", "\xFF\xFE", "[1, 2, 3]") << -1;
}

void TestCourseLog::damagedFileNotOverwrittenAtClose()
{
    QFETCH(QByteArray, content);
    QFETCH(int, line);

    const QString path = Path("log.json");
    QVERIFY(WriteBytes(path, content));
    CCourseLog log;
    QVERIFY(!log.Load(path));
    // Non-object documents get a fixed message; JSON errors come from the reader with its prefix.
    if (line < 0) {
        QCOMPARE(log.Document.ErrorMessage, "File not read: " + QDir::toNativeSeparators(path)
                                                + ": Not a course log");
    } else {
        QVERIFY2(log.Document.ErrorMessage.startsWith("QJson: "),
                 qPrintable(log.Document.ErrorMessage));
    }
    QCOMPARE(log.Document.ErrorLine, line);
    // Even after this failed load the log counts as loaded, so entries can be logged and Close
    // runs.
    QVERIFY(log.IsLoaded());

    log.History.BeginSection(1, "t", "s");
    CCourseLogEntry entry = Entry("chords");
    log.LogEntry(entry);
    log.Close();
    QVERIFY(!log.IsLoaded());
    // Close leaves the damaged file byte for byte as it was.
    QCOMPARE(ReadBytes(path), content);

    // What was logged can still be saved elsewhere.
    QVERIFY(log.Save(Path("rescued.json")));
    const QVariantMap rescued = FileRoot(Path("rescued.json"));
    QCOMPARE(Records(rescued.value("chords").toMap()).size(), 1);
    QCOMPARE(rescued.value("history").toMap().value("list").toList().size(), 1);

    // Once a later load succeeds, Close writes again.
    QVERIFY(log.Load(Path("rescued.json")));
    log.Close();
    QVERIFY(QFile::exists(Path("rescued.json")));
    QCOMPARE(ReadBytes(path), content);
}

void TestCourseLog::saveAfterFailedLoad_data()
{
    QTest::addColumn<QString>("saveTo");
    QTest::addColumn<bool>("closeWrites");

    QTest::newRow("empty path") << "" << true;
    QTest::newRow("the loaded path") << "log.json" << true;
    // "./log.json" names the same file by another path and counts as the loaded file.
    QTest::newRow("the loaded file by another path") << "./log.json" << true;
    QTest::newRow("another file") << "other.json" << false;
}

// Saving to the damaged file replaces it on purpose: from then on Close writes it again.
void TestCourseLog::saveAfterFailedLoad()
{
    QFETCH(QString, saveTo);
    QFETCH(bool, closeWrites);

    const QString path = Path("log.json");
    const QByteArray damaged("{\r\n  \"history\" : \r\n  { \"list\" : \r\n    [ ");
    QVERIFY(WriteBytes(path, damaged));
    CCourseLog log;
    QVERIFY(!log.Load(path));
    // An empty path saves to the loaded file; only saving to that file lets Close write it again.
    QVERIFY(log.Save(saveTo.isEmpty() ? QString() : Path(saveTo)));

    log.History.BeginSection(1, "section_new", "s");
    CCourseLogEntry entry = Entry("chords");
    log.LogEntry(entry);
    log.Close();
    if (!closeWrites) {
        QCOMPARE(ReadBytes(path), damaged);
        return;
    }
    const QVariantMap root = FileRoot(path);
    QCOMPARE(Records(root.value("chords").toMap()).size(), 1);
    QCOMPARE(root.value("history").toMap().value("list").toList().size(), 1);
}

void TestCourseLog::sectionsOfOtherShapes()
{
    const QString path = Path("log.json");
    // Sections of the wrong type read as empty and are written back in their usual shape, while
    // unknown members such as "extra" are kept.
    QVERIFY(WriteBytes(path, R"({"history": [1, 2], "state": "x", "chords": 5, "words": null,
                                 "extra": "kept"})"));
    CCourseLog log;
    QVERIFY(log.Load(path));
    QVERIFY(log.History.List.isEmpty());
    QCOMPARE(log.State.ToMap(), BlankState);
    QVERIFY(log.Chords.Data.isEmpty());
    QVERIFY(log.Words.Data.isEmpty());
    CCourseLogEntry entry = Entry("words");
    log.LogEntry(entry);
    log.Close();

    const QVariantMap root = FileRoot(path);
    QCOMPARE(root.value("history"), QVariant(QVariantMap{{"list", QVariantList()}}));
    QCOMPARE(root.value("state").toMap(), BlankState);
    QCOMPARE(root.value("chords"), QVariant(QVariantMap()));
    QCOMPARE(Records(root.value("words").toMap()).size(), 1);
    QCOMPARE(root.value("extra").toString(), QStringLiteral("kept"));
}

void TestCourseLog::keptValuesWrittenBack()
{
    // Unknown members at any depth and odd elements of the history and chord lists have to survive
    // a load and close unchanged.
    const QByteArray document = R"({
        "extra": {"deep": [1, "x", null, true, {"f": 1.5}], "empty": []},
        "history": {"list": ["odd", 7, {"end": "20240101000000", "more": [null]}]},
        "chords": {"name": {"group": [{"text": "old", "extra": {"a": false}}, 3]},
                   "other": "text"},
        "words": {"w": {"g": [[1, 2]]}}
    })";
    const QVariantMap loaded = Parsed(document);
    const QString path = Path("log.json");
    QVERIFY(WriteBytes(path, document));

    CCourseLog log;
    QVERIFY(log.Load(path));
    CCourseLogEntry entry = Entry("chords");
    log.LogEntry(entry);
    log.Close();

    const QVariantMap root = FileRoot(path);
    QCOMPARE(root.value("extra"), loaded.value("extra"));
    QCOMPARE(root.value("history"), loaded.value("history"));
    QCOMPARE(root.value("words"), loaded.value("words"));
    QVariantMap chords = root.value("chords").toMap();
    QVariantList records = Records(chords);
    QCOMPARE(records.size(), 3);
    // The new record is appended after the existing elements of its group.
    QCOMPARE(records.takeLast().toMap().value("text").toString(), QStringLiteral("typed"));
    // With the new record taken out, the chords section has to match what was loaded.
    QVariantMap name = chords.value("name").toMap();
    name.insert("group", records);
    chords.insert("name", name);
    QCOMPARE(QVariant(chords), loaded.value("chords"));
}

void TestCourseLog::failedSaveLeavesOldFileWhole()
{
    const QString path = Path("log.json");
    {
        CCourseLog log;
        // Loading a missing file and letting the destructor close creates a blank log to compare
        // against.
        log.Load(path);
    }
    const QByteArray saved = ReadBytes(path);
    QVERIFY(!saved.isEmpty());

    CCourseLog log;
    QVERIFY(log.Load(path));
    log.Chords.Data.insert("point", QPoint(1, 2)); // has no JSON form
    // A value without a JSON form makes the save fail, and neither it nor the Close that follows
    // leaves a cut or changed file.
    QVERIFY(!log.Save(QString()));
    log.Close();
    QCOMPARE(ReadBytes(path), saved);
}

void TestCourseLog::setRootCopiesTheDocument()
{
    const QString path = Path("log.json");
    QVERIFY(WriteBytes(path, R"({"history": {"list": [1]}, "other": 2})"));
    CCourseLog source;
    QVERIFY(source.Load(path));

    CCourseLog log;
    // SetRoot copies the document but does not read History from it, so the list stays empty
    // though the source holds [1].
    log.SetRoot(source);
    QCOMPARE(log.Root, source.Root);
    QVERIFY(log.History.List.isEmpty());
    log.Root.insert("mine", 1);
    // The copy is separate: a change to it does not reach the source.
    QVERIFY(!source.Root.contains("mine"));
    source.Close();
}

// A log nested a thousand arrays deep is written in one pass and read back as it was.
void TestCourseLog::deepNestingCloses()
{
    const QString path = Path("deep.json");
    // Each level wraps the last in [previous, level]: after level 1 it is [["bottom"], 1], and
    // after the loop the arrays go 1000 deep.
    QVariant nested = QVariantList{QStringLiteral("bottom")};
    for (int level = 1; level < 1000; ++level)
        nested = QVariantList{nested, level};
    {
        CCourseLog log;
        log.Load(path);
        log.Root.insert("notes", nested);
        QElapsedTimer timer;
        timer.start();
        log.Close();
        // The bound only tells a pass over the text from one for each level.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }
    CCourseLog again;
    // Reading the file back has to give the same nested value.
    QVERIFY2(again.Load(path), qPrintable(again.Document.ErrorMessage));
    QCOMPARE(again.Root.value("notes"), nested);
}

QTEST_GUILESS_MAIN(TestCourseLog)
#include "tst_courselog.moc"
