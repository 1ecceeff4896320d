/*
 * Tests CSinglePresetBase through a small subclass bound to a shared root map under the key
 * "test". Each test builds a QVariantMap, passes its address to CTestSection, calls one base
 * operation, and then compares the shared map, the file bytes, the error fields and the counters
 * the subclass keeps. Load and Save work on the whole root map and the file. Read, Store and
 * CreateIfMissing move data between the section's key and its fields through FromMap, ToMap and
 * Clear. A section built without a root map is expected to leave everything as it was.
 */
#include "courselogtesthelpers.h"
#include "singlepresetbase.h"

#include <QDir>
#include <QPoint>
#include <QTemporaryDir>
#include <QtTest>

using namespace CourseLogTest;

namespace {

// A section with one text field under "value", counting the calls of its operations.
class CTestSection : public CSinglePresetBase
{
public:
    // The default null root gives an unbound section, which unboundSectionDoesNothing expects to
    // ignore every call.
    explicit CTestSection(QVariantMap *root = nullptr)
        : CSinglePresetBase(root, QStringLiteral("test"))
    {
    }

    // Clear sets "start", which differs from the default "fields", so a test can tell whether
    // CreateIfMissing went through Clear.
    void Clear() override
    {
        ++ClearCalls;
        Value = QStringLiteral("start");
    }
    // Keeps the map it was given, so read() can check that a missing key, or one that is not a
    // map, arrives as an empty map.
    void FromMap(const QVariantMap &map) override
    {
        ++FromMapCalls;
        LastFromMap = map;
        Value = map.value(QStringLiteral("value")).toString();
    }
    QVariantMap ToMap() const override { return {{QStringLiteral("value"), Value}}; }

    QString Value = QStringLiteral("fields");
    int ClearCalls = 0;
    int FromMapCalls = 0;
    QVariantMap LastFromMap;
};

// The CRLF line break and the non-ASCII é make any change of encoding or layout visible in the
// bytes; DocumentMap is what this text parses to.
const QString Document = QStringLiteral("{\r\n  \"test\" : { \"value\" : \"caf\u00e9\" } }");
const QVariantMap DocumentMap{
    {QStringLiteral("test"), QVariantMap{{QStringLiteral("value"), QStringLiteral("caf\u00e9")}}}};
// The root the shared map holds before Load, so a row can tell a root that was kept from one that
// was replaced or cleared.
const QVariantMap OldRoot{{QStringLiteral("old"), 1}};

} // namespace

class TestSinglePresetBase : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void loadEmptyPath();
    void loadThenCreateIfMissingBuildsFreshDocument();
    void save();
    void saveWithoutAnyPath();
    void saveFailureLeavesOldFileWhole();
    void read();
    void createIfMissing();
    void store();
    void copyFrom_data();
    void copyFrom();
    void unboundSectionDoesNothing();
};

// Each row gives whether the file exists, its bytes, Load's result, the root afterwards, the bytes
// on disk afterwards, the error prefix and ErrorLine. load() seeds ErrorLine with 42, so a row
// expecting 42 checks that Load left it untouched.
void TestSinglePresetBase::load_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariantMap>("root");
    QTest::addColumn<QByteArray>("fileAfter");
    QTest::addColumn<QString>("errorPrefix");
    QTest::addColumn<int>("errorLine");

    const QByteArray utf8 = Document.toUtf8();
    const QByteArray utf8Mark = QByteArray("\xEF\xBB\xBF") + utf8;
    QTest::newRow("UTF-16 LE with mark rewritten as UTF-8")
        << true << Encoded("UTF-16LE", QByteArray("\xFF\xFE"), Document) << true << DocumentMap
        << utf8 << QString() << -1;
    QTest::newRow("UTF-16 BE with mark rewritten as UTF-8")
        << true << Encoded("UTF-16BE", QByteArray("\xFE\xFF"), Document) << true << DocumentMap
        << utf8 << QString() << -1;
    // The UTF-32 mark holds zero bytes, so its length of 4 is passed explicitly rather than taken
    // from the terminating zero.
    QTest::newRow("UTF-32 LE with mark rewritten as UTF-8")
        << true << Encoded("UTF-32LE", QByteArray("\xFF\xFE\0\0", 4), Document) << true
        << DocumentMap << utf8 << QString() << -1;
    // The stream consumes one mark; a second U+FEFF is text and stays, as a UTF-8 mark.
    QTest::newRow("UTF-16 LE with the mark twice")
        << true
        << Encoded("UTF-16LE", QByteArray("\xFF\xFE"), QChar(QChar::ByteOrderMark) + Document)
        << true << DocumentMap << utf8Mark << QString() << -1;
    // Only a document that converts without loss is rewritten; the others load from memory, a
    // lone surrogate as the "?" that stands for it in UTF-8.
    const QByteArray utf16 = Encoded("UTF-16LE", QByteArray("\xFF\xFE"), Document);
    // A trailing odd byte cannot form a UTF-16 unit, so the file is not rewritten, yet its text is
    // still expected to parse to DocumentMap.
    QTest::newRow("UTF-16 with an odd last byte left as it is")
        << true << utf16 + ' ' << true << DocumentMap << utf16 + ' ' << QString() << -1;
    const QString surrogate = QString(Document).replace(QStringLiteral("caf"), QChar(0xD800));
    QTest::newRow("UTF-16 with a lone surrogate left as it is")
        << true << Encoded("UTF-16LE", QByteArray("\xFF\xFE"), surrogate) << true
        << QVariantMap{{"test", QVariantMap{{"value", QStringLiteral("?\u00e9")}}}}
        << Encoded("UTF-16LE", QByteArray("\xFF\xFE"), surrogate) << QString() << -1;
    const QByteArray damagedUtf16 = Encoded("UTF-16LE", QByteArray("\xFF\xFE"), "{\n\"a\" : 1,\n\"b\" ]");
    QTest::newRow("damaged UTF-16 left as it is")
        << true << damagedUtf16 << false << QVariantMap() << damagedUtf16
        << QStringLiteral("QJson: ") << 3;
    QTest::newRow("UTF-8 left alone") << true << utf8 << true << DocumentMap << utf8 << QString()
                                      << -1;
    QTest::newRow("UTF-8 with mark left alone")
        << true << utf8Mark << true << DocumentMap << utf8Mark << QString() << -1;
    // An empty or blank file counts as an empty document: Load succeeds, the root is emptied and
    // the bytes stay.
    QTest::newRow("empty file") << true << QByteArray() << true << QVariantMap() << QByteArray()
                                << QString() << -1;
    QTest::newRow("white space") << true << QByteArray(" \r\n\t ") << true << QVariantMap()
                                 << QByteArray(" \r\n\t ") << QString() << -1;
    // Not a document of sections: it fails and the root map stays as it was.
    for (const char *top : {"[1, 2]", "42", "\"my notes\"", "null", " \r\n[]"}) {
        // Valid JSON whose top level is not an object fails with "Not a course log" and keeps
        // OldRoot.
        QTest::addRow("top level %s", top) << true << QByteArray(top) << false << OldRoot
                                           << QByteArray(top) << QStringLiteral("File not read: ")
                                           << -1;
    }
    const QByteArray utf16List = Encoded("UTF-16LE", QByteArray("\xFF\xFE"), "[1, 2]");
    QTest::newRow("UTF-16 top level list left as it is")
        << true << utf16List << false << OldRoot << utf16List << QStringLiteral("File not read: ")
        << -1;
    const QByteArray damaged("{\n\"a\" : 1,\n\"b\" ]\n}");
    QTest::newRow("syntax error on line 3") << true << damaged << false << QVariantMap()
                                            << damaged << QStringLiteral("QJson: ") << 3;
    // A missing file keeps both OldRoot and the seeded ErrorLine of 42.
    QTest::newRow("missing file") << false << QByteArray() << false << OldRoot << QByteArray()
                                  << QStringLiteral("File not found: ") << 42;
}

void TestSinglePresetBase::load()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QFETCH(QVariantMap, root);
    QFETCH(QByteArray, fileAfter);
    QFETCH(QString, errorPrefix);
    QFETCH(int, errorLine);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.json"));
    if (exists)
        QVERIFY(WriteBytes(path, content));

    QVariantMap shared = OldRoot;
    CTestSection section(&shared);
    // Non-default values show that a successful Load clears both error fields.
    section.ErrorMessage = QStringLiteral("before");
    section.ErrorLine = 42;

    QCOMPARE(section.Load(path), ok);
    QCOMPARE(shared, root);
    // FileName is stored with native separators even when Load fails.
    QCOMPARE(section.FileName, QDir::toNativeSeparators(path));
    QCOMPARE(QFile::exists(path), exists);
    if (exists)
        QCOMPARE(ReadBytes(path), fileAfter);
    if (errorPrefix.isEmpty())
        QVERIFY(section.ErrorMessage.isEmpty());
    else
        QVERIFY2(section.ErrorMessage.startsWith(errorPrefix), qPrintable(section.ErrorMessage));
    // Full messages are checked only where the test knows all of the text; the parser's messages
    // are checked only by their "QJson: " prefix.
    if (!exists)
        QCOMPARE(section.ErrorMessage, errorPrefix + QDir::toNativeSeparators(path));
    else if (errorPrefix == QStringLiteral("File not read: "))
        QCOMPARE(section.ErrorMessage,
                 errorPrefix + QDir::toNativeSeparators(path) + QStringLiteral(": Not a course log"));
    QCOMPARE(section.ErrorLine, errorLine);
    // Load never calls FromMap; the fields change only through Read.
    QCOMPARE(section.FromMapCalls, 0);
}

void TestSinglePresetBase::loadEmptyPath()
{
    QVariantMap shared = OldRoot;
    CTestSection section(&shared);
    section.FileName = QStringLiteral("earlier.json");

    // An empty path clears the earlier FileName and gives the bare "File not found: " message.
    QVERIFY(!section.Load(QString()));
    QCOMPARE(section.FileName, QString());
    QCOMPARE(section.ErrorMessage, QStringLiteral("File not found: "));
    QCOMPARE(shared, OldRoot);
}

// Starting from an empty root, the failed Load leaves nothing under "test", so CreateIfMissing
// fills it from Clear's fields.
void TestSinglePresetBase::loadThenCreateIfMissingBuildsFreshDocument()
{
    QTemporaryDir dir;
    QVariantMap shared;
    CTestSection section(&shared);
    QVERIFY(!section.Load(dir.filePath(QStringLiteral("none.json"))));
    section.CreateIfMissing();
    const QVariantMap start{{QStringLiteral("value"), QStringLiteral("start")}};
    QCOMPARE(shared, (QVariantMap{{QStringLiteral("test"), start}}));
}

void TestSinglePresetBase::save()
{
    QTemporaryDir dir;
    const QString loaded = dir.filePath(QStringLiteral("loaded.json"));
    const QString other = dir.filePath(QStringLiteral("other.json"));
    QVERIFY(WriteBytes(loaded, Document.toUtf8()));

    QVariantMap shared;
    CTestSection section(&shared);
    QVERIFY(section.Load(loaded));
    shared.insert(QStringLiteral("more"), QStringLiteral("x"));

    // The whole root map is written, not only the section's key.
    const QByteArray expected
        = "\r\n{ \"more\" : \"x\", \"test\" : \r\n  { \"value\" : \"caf\xC3\xA9\"\r\n  }\r\n}";
    // Saving under another path writes there but keeps FileName, and the loaded file, as they
    // were; only Save with an empty path falls back to FileName.
    QVERIFY(section.Save(other));
    QCOMPARE(ReadBytes(other), expected);
    QCOMPARE(section.FileName, QDir::toNativeSeparators(loaded));
    QCOMPARE(ReadBytes(loaded), Document.toUtf8());

    QVERIFY(section.Save(QString()));
    QCOMPARE(ReadBytes(loaded), expected);
}

void TestSinglePresetBase::saveWithoutAnyPath()
{
    QVariantMap shared = OldRoot;
    CTestSection section(&shared);
    // With neither a path nor a FileName from Load, Save has nowhere to write and fails.
    QVERIFY(!section.Save(QString()));
}

void TestSinglePresetBase::saveFailureLeavesOldFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.json"));
    QVERIFY(WriteBytes(path, Document.toUtf8()));

    QVariantMap shared;
    CTestSection section(&shared);
    QVERIFY(section.Load(path));
    shared.insert(QStringLiteral("point"), QPoint(1, 2)); // no JSON form

    // The failed Save leaves the old bytes whole and leaves no other file in the folder.
    QVERIFY(!section.Save(QString()));
    QCOMPARE(ReadBytes(path), Document.toUtf8());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("log.json")});
}

void TestSinglePresetBase::read()
{
    QVariantMap shared;
    CTestSection section(&shared);
    // An empty root makes Read fail without calling FromMap. Any non-empty root calls FromMap,
    // with an empty map when "test" is absent or not a map.
    QVERIFY(!section.Read());
    QCOMPARE(section.FromMapCalls, 0);
    QCOMPARE(section.Value, QStringLiteral("fields"));

    shared.insert(QStringLiteral("other"), 1);
    QVERIFY(section.Read());
    QCOMPARE(section.FromMapCalls, 1);
    QCOMPARE(section.LastFromMap, QVariantMap());

    shared.insert(QStringLiteral("test"), QStringLiteral("not a map"));
    QVERIFY(section.Read());
    QCOMPARE(section.LastFromMap, QVariantMap());

    shared.insert(QStringLiteral("test"),
                  QVariantMap{{QStringLiteral("value"), QStringLiteral("v")}});
    QVERIFY(section.Read());
    QCOMPARE(section.Value, QStringLiteral("v"));
}

void TestSinglePresetBase::createIfMissing()
{
    const QVariant present = QStringLiteral("anything");
    QVariantMap shared{{QStringLiteral("test"), present}};
    CTestSection section(&shared);
    // A key that is present, of any type, is kept and Clear is not called. Only an absent key is
    // filled with ToMap after Clear.
    section.CreateIfMissing();
    QCOMPARE(section.ClearCalls, 0);
    QCOMPARE(shared.value(QStringLiteral("test")), present);

    shared.clear();
    section.CreateIfMissing();
    QCOMPARE(section.ClearCalls, 1);
    QCOMPARE(shared.value(QStringLiteral("test")), QVariant(section.ToMap()));
}

void TestSinglePresetBase::store()
{
    QVariantMap shared{{QStringLiteral("other"), 1}};
    CTestSection section(&shared);
    // Store writes only a key that is already there, and it replaces even a non-map value.
    section.Store();
    QCOMPARE(shared, (QVariantMap{{QStringLiteral("other"), 1}}));

    shared.insert(QStringLiteral("test"), QVariantList{1, 2});
    section.Store();
    QCOMPARE(shared.value(QStringLiteral("test")), QVariant(section.ToMap()));
}

void TestSinglePresetBase::copyFrom_data()
{
    QTest::addColumn<QVariantMap>("mine");
    QTest::addColumn<QVariantMap>("theirs");
    QTest::addColumn<bool>("copied");

    const QVariantMap withKey{{QStringLiteral("test"), QStringLiteral("mine")}};
    const QVariantMap theirs{{QStringLiteral("test"), QVariantList{QStringLiteral("theirs")}}};
    const QVariantMap otherKey{{QStringLiteral("other"), 1}};
    // CopyFrom copies only when both roots hold the key, and it copies the value as it is, here a
    // list.
    QTest::newRow("both hold the key") << withKey << theirs << true;
    QTest::newRow("this map empty") << QVariantMap() << theirs << false;
    QTest::newRow("other map empty") << withKey << QVariantMap() << false;
    QTest::newRow("this map lacks the key") << otherKey << theirs << false;
    QTest::newRow("other map lacks the key") << withKey << otherKey << false;
}

void TestSinglePresetBase::copyFrom()
{
    QFETCH(QVariantMap, mine);
    QFETCH(QVariantMap, theirs);
    QFETCH(bool, copied);

    QVariantMap myRoot = mine;
    QVariantMap theirRoot = theirs;
    CTestSection section(&myRoot);
    CTestSection other(&theirRoot);
    // Only this root changes: the source root is untouched and no FromMap is called.
    section.CopyFrom(other);

    QVariantMap expected = mine;
    if (copied)
        expected.insert(QStringLiteral("test"), theirs.value(QStringLiteral("test")));
    QCOMPARE(myRoot, expected);
    QCOMPARE(theirRoot, theirs);
    QCOMPARE(section.FromMapCalls, 0);
}

void TestSinglePresetBase::unboundSectionDoesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.json"));
    QVERIFY(WriteBytes(path, Document.toUtf8()));

    CTestSection unbound;
    // The unbound Load fails on an existing file without setting FileName or ErrorMessage.
    QVERIFY(!unbound.Load(path));
    QVERIFY(unbound.FileName.isEmpty());
    QVERIFY(unbound.ErrorMessage.isEmpty());
    QVERIFY(!unbound.Save(path));
    QVERIFY(!unbound.Read());
    unbound.Store();
    unbound.CreateIfMissing();
    QCOMPARE(unbound.ClearCalls, 0);
    QCOMPARE(unbound.FromMapCalls, 0);

    QVariantMap shared = DocumentMap;
    CTestSection bound(&shared);
    // CopyFrom in either direction with an unbound section leaves the bound root as it was.
    bound.CopyFrom(unbound);
    unbound.CopyFrom(bound);
    QCOMPARE(shared, DocumentMap);
    QCOMPARE(ReadBytes(path), Document.toUtf8());
}

QTEST_GUILESS_MAIN(TestSinglePresetBase)
#include "tst_singlepresetbase.moc"
