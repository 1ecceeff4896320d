/*
 * Tests CJsonDefinitionFile, which loads the file named by FileName into RootMap, sets
 * ErrorMessage and ErrorLine on failure, saves RootMap back and looks up entries in it; it also
 * checks the NameTable of CKeyboardDefinitionFile. Document and DocumentMap are the same content
 * as file bytes and as the map a load must produce. MessageLog swaps Qt's global message handler
 * so a test can check that Load printed nothing. The load cases run through byte order marks,
 * UTF-16 in both byte orders, compressed data, empty and malformed files, and they record what is
 * left on disk after each load.
 */
#include "courselogtesthelpers.h"
#include "jsondefinitionfile.h"
#include "jsonwriter.h"
#include "keyboarddefinitionfile.h"

#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <QtTest>

using CourseLogTest::Encoded;
using CourseLogTest::ReadBytes;
using CourseLogTest::WriteBytes;

namespace {

// The non-ASCII letter is written here as UTF-8 bytes and in DocumentMap as QChar(0xFC), so a load
// must decode UTF-8 to match.
const QByteArray Document("{\n  \"1.0\" : { \"friendly\" : \"Gr\xC3\xBCn\", \"list\" : { \"a\" : { \"number\" : 1 } } }\n}");

// Expected RootMap for every encoding of Document, whether plain, marked, UTF-16 or compressed.
QVariantMap DocumentMap()
{
    return {{"1.0", QVariantMap{{"friendly", QString("Gr") + QChar(0xFC) + "n"},
                                {"list", QVariantMap{{"a", QVariantMap{{"number", 1}}}}}}}};
}

// Collects the messages that Qt prints while it lives.
class MessageLog
{
public:
    // Messages is cleared before the handler is installed, so each MessageLog sees only messages
    // printed while it lives.
    MessageLog()
    {
        Messages.clear();
        Previous = qInstallMessageHandler(&MessageLog::Handle);
    }
    // Restores the handler that was active before, so later tests print normally.
    ~MessageLog() { qInstallMessageHandler(Previous); }
    // Static because Handle is installed as a plain function pointer and has no object to write
    // into.
    static QStringList Messages;

private:
    // Type and context are ignored; only the text is kept.
    static void Handle(QtMsgType, const QMessageLogContext &, const QString &message) { Messages += message; }
    QtMessageHandler Previous;
};
QStringList MessageLog::Messages;

} // namespace

class TestDefinitionFile : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void damagedCompressedData();
    void syntaxErrorText();
    void loadReplacesRootMap();
    void save();
    void failedSaveKeepsPreviousFile();
    void numberOf();
    void nameOf_data();
    void nameOf();
    void keyForFriendly_data();
    void keyForFriendly();
    void makeEntry();
    void nameTable();
};

void TestDefinitionFile::load_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariantMap>("root");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<int>("errorLine");

    const QByteArray utf16le = Encoded("UTF-16LE", "\xFF\xFE", QString::fromUtf8(Document));
    const QByteArray utf16be = Encoded("UTF-16BE", "\xFE\xFF", QString::fromUtf8(Document));
    const QByteArray compressed = qCompress(Document);
    // Lines end in "\r\n" and the third line lacks the colon after "b"; ErrorLine 3 shows that
    // each "\r\n" counts as a single line break.
    const QByteArray syntaxError("{\r\n  \"a\" : 1,\r\n  \"b\" 2\r\n}");

    // A missing file, an empty file and a lone "{" all load successfully to an empty map, and none
    // of them is created or rewritten on disk.
    QTest::newRow("missing file") << false << QByteArray() << false << true << QVariantMap() << QByteArray() << -1;
    QTest::newRow("empty file") << true << QByteArray() << false << true << QVariantMap() << QByteArray() << -1;
    QTest::newRow("one byte") << true << QByteArray("{") << false << true << QVariantMap() << QByteArray("{") << -1;
    // Plain UTF-8 stays on disk as it was, and a UTF-8 mark is kept, whatever raw says.
    QTest::newRow("plain utf-8") << true << Document << false << true << DocumentMap() << Document << -1;
    QTest::newRow("plain utf-8 raw") << true << Document << true << true << DocumentMap() << Document << -1;
    QTest::newRow("utf-8 mark") << true << "\xEF\xBB\xBF" + Document << false << true << DocumentMap()
                                << "\xEF\xBB\xBF" + Document << -1;
    // Without raw, UTF-16 in either byte order is rewritten on disk as UTF-8 Document; with raw,
    // the UTF-16 bytes stay.
    QTest::newRow("utf-16 le") << true << utf16le << false << true << DocumentMap() << Document << -1;
    QTest::newRow("utf-16 le raw") << true << utf16le << true << true << DocumentMap() << utf16le << -1;
    QTest::newRow("utf-16 be") << true << utf16be << false << true << DocumentMap() << Document << -1;
    const QByteArray damagedUtf16 = Encoded("UTF-16LE", "\xFF\xFE", QString::fromUtf8(syntaxError));
    QTest::newRow("damaged utf-16") << true << damagedUtf16 << false << false << QVariantMap() << damagedUtf16 << 3;
    // A stray trailing byte still loads, but the file keeps its UTF-16 bytes.
    QTest::newRow("utf-16 with an odd last byte") << true << utf16le + ' ' << false << true << DocumentMap()
                                                  << utf16le + ' ' << -1;
    // Compressed data loads and stays compressed on disk.
    QTest::newRow("compressed") << true << compressed << false << true << DocumentMap() << compressed << -1;
    // A top-level array loads successfully but gives an empty map.
    QTest::newRow("top-level array") << true << QByteArray("[ {\"a\" : 1} ]") << false << true << QVariantMap()
                                     << QByteArray("[ {\"a\" : 1} ]") << -1;
    QTest::newRow("syntax error on line 3") << true << syntaxError << false << false << QVariantMap() << syntaxError << 3;
}

void TestDefinitionFile::load()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, raw);
    QFETCH(bool, ok);
    QFETCH(QVariantMap, root);
    QFETCH(QByteArray, onDisk);
    QFETCH(int, errorLine);

    const QTemporaryDir dir;
    CJsonDefinitionFile file;
    file.FileName = dir.filePath("keyboard.json");
    if (exists)
        QVERIFY(WriteBytes(file.FileName, bytes));
    // A stale entry inserted before each load; every row expects it gone, even for a missing file
    // or a failed parse.
    file.RootMap.insert("stale", 1);

    // Installed after the file is written, so only messages printed by Load are caught.
    MessageLog log;
    QCOMPARE(file.Load(raw), ok);
    QCOMPARE(file.RootMap, root);
    QCOMPARE(file.ErrorLine, errorLine);
    // ErrorMessage is empty exactly when Load succeeds.
    QCOMPARE(file.ErrorMessage.isEmpty(), ok);
    if (!ok)
        QVERIFY2(file.ErrorMessage.startsWith("QJson: "), qPrintable(file.ErrorMessage));
    QCOMPARE(QFile::exists(file.FileName), exists);
    QCOMPARE(ReadBytes(file.FileName), onDisk);
    // Plain text is not run through qUncompress, which would warn about it.
    QCOMPARE(MessageLog::Messages, QStringList());
}

void TestDefinitionFile::damagedCompressedData()
{
    const QTemporaryDir dir;
    CJsonDefinitionFile file;
    file.FileName = dir.filePath("keyboard.json");
    QByteArray damaged = qCompress(Document);
    // Cutting bytes off the end makes qUncompress warn, which the test expects; Load then fails
    // with a parse error, and the file is left as it was.
    damaged.chop(6);
    QVERIFY(WriteBytes(file.FileName, damaged));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^qUncompress"));
    QVERIFY(!file.Load(false));
    QVERIFY(file.ErrorMessage.startsWith("QJson: "));
    QVERIFY(file.ErrorLine >= 1);
    QCOMPARE(file.RootMap, QVariantMap());
    QCOMPARE(ReadBytes(file.FileName), damaged);
}

void TestDefinitionFile::syntaxErrorText()
{
    const QTemporaryDir dir;
    CJsonDefinitionFile file;
    file.FileName = dir.filePath("keyboard.json");
    QVERIFY(WriteBytes(file.FileName, "{\r\n  \"a\" : 1,\r\n  \"b\" 2\r\n}"));
    QVERIFY(!file.Load(false));
    // ErrorText has the form "Error in line N : message"; after the later successful load it shows
    // -1 and no message, so a successful Load clears the error fields.
    QCOMPARE(file.ErrorText(), QString("Error in line 3 : QJson: missing name separator"));

    QVERIFY(WriteBytes(file.FileName, "{}"));
    QVERIFY(file.Load(false));
    QCOMPARE(file.ErrorText(), QString("Error in line -1 : "));
}

void TestDefinitionFile::loadReplacesRootMap()
{
    const QTemporaryDir dir;
    CJsonDefinitionFile file;
    file.FileName = dir.filePath("keyboard.json");
    QVERIFY(WriteBytes(file.FileName, Document));
    QVERIFY(file.Load(false));
    QCOMPARE(file.RootMap, DocumentMap());
    // After a successful load, loading a file that no longer exists empties RootMap again.
    QVERIFY(QFile::remove(file.FileName));
    QVERIFY(file.Load(false));
    QCOMPARE(file.RootMap, QVariantMap());
}

void TestDefinitionFile::save()
{
    const QTemporaryDir dir;
    CJsonDefinitionFile file;
    file.FileName = dir.filePath("keyboard.json");
    file.RootMap = DocumentMap();
    QVERIFY(file.Save());
    // Save writes the same bytes as CJsonWriter::Serialize with false, and a second object loads
    // them back to the same map.
    QCOMPARE(ReadBytes(file.FileName), CJsonWriter::Serialize(DocumentMap(), false));

    CJsonDefinitionFile again;
    again.FileName = file.FileName;
    QVERIFY(again.Load(false));
    QCOMPARE(again.RootMap, DocumentMap());

    CJsonDefinitionFile unnamed;
    // With no FileName, Save fails, prints an error and prefixes the reason with "File not
    // written: ".
    QTest::ignoreMessage(QtCriticalMsg, "Error opening device: No file name specified");
    QVERIFY(!unnamed.Save());
    QCOMPARE(unnamed.ErrorMessage, QStringLiteral("File not written: No file name specified"));
}

void TestDefinitionFile::failedSaveKeepsPreviousFile()
{
    const QTemporaryDir dir;
    CJsonDefinitionFile file;
    file.FileName = dir.filePath("keyboard.json");
    QVERIFY(WriteBytes(file.FileName, Document));
    QVERIFY(file.Load(false));

    // A QPoint value makes Save fail; the file keeps the bytes it had when loaded, and RootMap
    // still holds the entry.
    file.RootMap.insert("bad", QVariant(QPoint(1, 2)));
    QVERIFY(!file.Save());
    QCOMPARE(ReadBytes(file.FileName), Document);
    QVERIFY(file.RootMap.contains("bad"));
}

void TestDefinitionFile::numberOf()
{
    CJsonDefinitionFile file;
    // Lookups go through version key, then "list", then name, then "number". "12" converts to 12,
    // a missing number gives 0, and 4294967301 (2^32 + 5) gives 0 rather than wrapping to 5. A
    // missing name, a missing version, or a version that is not a map gives -1.
    file.RootMap = {{"1.0", QVariantMap{{"list", QVariantMap{{"a", QVariantMap{{"number", 7}}},
                                                             {"text", QVariantMap{{"number", "12"}}},
                                                             {"none", QVariantMap()},
                                                             {"huge", QVariantMap{{"number", qlonglong(4294967301LL)}}}}}}},
                    {"flat", 5}};
    const QVariantMap before = file.RootMap;

    QCOMPARE(file.NumberOf("a", "1.0"), 7);
    QCOMPARE(file.NumberOf("text", "1.0"), 12);
    QCOMPARE(file.NumberOf("none", "1.0"), 0);
    QCOMPARE(file.NumberOf("huge", "1.0"), 0); // does not wrap round to 5
    QCOMPARE(file.NumberOf("b", "1.0"), -1);
    QCOMPARE(file.NumberOf("a", "2.0"), -1);
    QCOMPARE(file.NumberOf("a", "flat"), -1);
    // Lookups must not insert missing keys into RootMap.
    QCOMPARE(file.RootMap, before);
}

void TestDefinitionFile::nameOf_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");

    // Names are searched in key order b, c, d, e, z; 3 matches "b" before "e", and 0 matches "c",
    // whose "x" converts to 0, before "d". No match gives an empty name.
    QTest::newRow("shared number") << 3 << "b";
    QTest::newRow("unique number") << 9 << "z";
    QTest::newRow("zero") << 0 << "c";
    QTest::newRow("no match") << 4 << "";
}

void TestDefinitionFile::nameOf()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    CJsonDefinitionFile file;
    file.RootMap = {{"1.0", QVariantMap{{"list", QVariantMap{{"d", QVariantMap{{"number", 0}}},
                                                             {"b", QVariantMap{{"number", 3}}},
                                                             {"e", QVariantMap{{"number", 3}}},
                                                             {"c", QVariantMap{{"number", "x"}}},
                                                             {"z", QVariantMap{{"number", 9}}}}}}}};
    const QVariantMap before = file.RootMap;
    QCOMPARE(file.NameOf(number, "1.0"), name);
    QCOMPARE(file.RootMap, before);
}

void TestDefinitionFile::keyForFriendly_data()
{
    QTest::addColumn<QVariantMap>("root");
    QTest::addColumn<QString>("friendly");
    QTest::addColumn<QString>("key");

    // Matching is exact and case-sensitive. An empty name matches the first section whose friendly
    // text is empty or absent, so "c" wins over "e". Once "a": 5 is added it wins instead, because
    // a section that is not a map counts as having an empty friendly text.
    const QVariantMap sections{{"b", QVariantMap{{"friendly", "Left"}}},
                               {"c", QVariantMap{{"friendly", ""}}},
                               {"d", QVariantMap{{"friendly", "Right"}}},
                               {"e", QVariantMap()}};
    QTest::newRow("match") << sections << "Right" << "d";
    QTest::newRow("exact case") << sections << "right" << "";
    QTest::newRow("empty name, empty friendly first") << sections << "" << "c";
    QVariantMap flat = sections;
    flat.insert("a", 5);
    QTest::newRow("empty name, section not a map") << flat << "" << "a";
    QTest::newRow("empty document") << QVariantMap() << "" << "";
}

void TestDefinitionFile::keyForFriendly()
{
    QFETCH(QVariantMap, root);
    QFETCH(QString, friendly);
    QFETCH(QString, key);
    CJsonDefinitionFile file;
    file.RootMap = root;
    QCOMPARE(file.KeyForFriendly(friendly), key);
}

void TestDefinitionFile::makeEntry()
{
    // The value is stored as a string, even though the test only passes text.
    const QVariantMap entry = CJsonDefinitionFile::MakeEntry("n", "f", "v");
    QCOMPARE(entry, (QVariantMap{{"name", "n"}, {"friendly", "f"}, {"value", "v"}}));
    QCOMPARE(entry.value("value").type(), QVariant::String);
}

void TestDefinitionFile::nameTable()
{
    // A plain definition file starts with every field empty, while the keyboard file fills its
    // NameTable with the single key "/" and leaves RootMap empty.
    const CJsonDefinitionFile plain;
    QVERIFY(plain.NameTable.isEmpty());
    QVERIFY(plain.FileName.isEmpty());
    QVERIFY(plain.ErrorMessage.isEmpty());

    const CKeyboardDefinitionFile keyboard;
    QCOMPARE(keyboard.NameTable.keys(), QStringList{"/"});
    QCOMPARE(keyboard.NameTable.value("/").first, (QStringList{"Keys", "Number", "Position"}));
    QCOMPARE(keyboard.NameTable.value("/").second, (QStringList{"*", "number", "pos"}));
    QVERIFY(keyboard.RootMap.isEmpty());
}

QTEST_GUILESS_MAIN(TestDefinitionFile)
#include "tst_definitionfile.moc"
