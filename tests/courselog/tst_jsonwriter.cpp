/*
 * Tests CJsonWriter's layout, the text of each scalar kind, its failure paths and its saving of
 * files. Serialize returns the text of a value, or a null array when any value inside has no JSON
 * form. Write sends the same text to a QIODevice, opening it when needed and reporting failures
 * through a flag, errorString and a critical log line. SaveFile and SaveBytes put bytes at a path
 * and, on failure, leave the previous file as it was. Round trips through CJsonReader show that
 * saved documents read back as the same values, U+FEFF in strings included.
 */
#include "courselogtesthelpers.h"
#include "jsonreader.h"
#include "jsonwriter.h"
#include "systemfixtures.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace {

// A device that accepts only part of each write.
class ShortWriteDevice : public QIODevice
{
protected:
    // Reading always fails; only writing is exercised.
    qint64 readData(char *, qint64) override { return -1; }
    // Reports half of each request as written, e.g. 5 bytes for 11 asked, so Write sees a short
    // write.
    qint64 writeData(const char *, qint64 len) override { return len / 2; }
};

struct stat StatusOf(const QString &path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// A map holding a value that no row of the writer can take.
QVariantMap Unwritable()
{
    // The QPoint sits inside a list after the writable "a" value, so output for "a" would already
    // exist if the writer emitted text as it went.
    return {{"a", 1}, {"b", QVariantList{2, QVariant(QPoint(1, 2))}}};
}

} // namespace

class TestJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void listTailAlignsClosingBrace();
    void scalars_data();
    void scalars();
    void failureWritesNothing();
    void writeOpensDevice();
    void writeReportsDeviceFailures();
    void writeTwiceGivesSameBytes();
    void saveFileReplacesFile();
    void failedSaveKeepsPreviousFile();
    void roundTrip_data();
    void roundTrip();
    void saveKeepsOwnerGroupAndMode_data();
    void saveKeepsOwnerGroupAndMode();
};

void TestJsonWriter::layout_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("expected");

    // The text begins with CR LF; a map opens with "{ " and joins entries with ", "; a container
    // value starts a new line indented two spaces per level, and a list's closing "]" is followed
    // by CR LF and a space before the next separator, as in " , \"c\"".
    QTest::newRow("first example")
        << QVariant(QVariantMap{{"a", 1}, {"b", QVariantList{true, "x"}}, {"c", QVariantMap()}})
        << QByteArray("\r\n"
                      "{ \"a\" : 1, \"b\" : \r\n"
                      "  [ true, \"x\"\r\n"
                      "  ]\r\n"
                      " , \"c\" : \r\n"
                      "  { \r\n"
                      "  }\r\n"
                      "}");
    // Maps inside a list stay on one line, "{ \"a\" : 1 }", each on its own line at four spaces;
    // the list closes at two.
    QTest::newRow("second example")
        << QVariant(QVariantMap{{"list", QVariantList{QVariantMap{{"a", 1}}, QVariantMap{{"b", "y"}}}}})
        << QByteArray("\r\n"
                      "{ \"list\" : \r\n"
                      "  [ \r\n"
                      "    { \"a\" : 1 }, \r\n"
                      "    { \"b\" : \"y\" }\r\n"
                      "  ]\r\n"
                      " \r\n"
                      "}");
    // An empty map at top level closes on its own line with nothing after it, whereas an empty
    // list adds CR LF and a space after "]".
    QTest::newRow("empty map alone") << QVariant(QVariantMap()) << QByteArray("\r\n{ \r\n}");
    QTest::newRow("empty list alone") << QVariant(QVariantList()) << QByteArray("\r\n[ \r\n]\r\n ");
    // An empty map as a list element collapses to "{  }" on one line, unlike the same map as a map
    // value.
    QTest::newRow("empty map as list element")
        << QVariant(QVariantList{QVariantMap()}) << QByteArray("\r\n[ \r\n  {  }\r\n]\r\n ");
    QTest::newRow("empty map as map value")
        << QVariant(QVariantMap{{"m", QVariantMap()}}) << QByteArray("\r\n{ \"m\" : \r\n  { \r\n  }\r\n}");
    // Each level indents two more spaces, so the innermost list opens and closes at six.
    QTest::newRow("empty lists at levels 1 to 3")
        << QVariant(QVariantList{QVariantList{QVariantList{QVariantList()}}})
        << QByteArray("\r\n[ "
                      "\r\n  [ "
                      "\r\n    [ "
                      "\r\n      [ \r\n      ]\r\n   "
                      "\r\n    ]\r\n "
                      "\r\n  ]\r\n "
                      "\r\n]\r\n ");
}

void TestJsonWriter::layout()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(CJsonWriter::Serialize(value, false), expected);
}

void TestJsonWriter::listTailAlignsClosingBrace()
{
    // The list at level 4 is the last value of a map at level 3 that is a list element.
    const QVariantMap document{{"x", QVariantList{QVariantList{QVariantMap{{"k", QVariantList()}}}}}};
    const QByteArray expected("\r\n{ \"x\" : "
                              "\r\n  [ "
                              "\r\n    [ "
                              "\r\n      { \"k\" : "
                              "\r\n        [ \r\n        ]\r\n      }"
                              "\r\n    ]\r\n "
                              "\r\n  ]\r\n "
                              "\r\n}");
    const QByteArray text = CJsonWriter::Serialize(document, false);
    QCOMPARE(text, expected);

    const QList<QByteArray> lines = text.split('\n');
    const QByteArray open = lines.at(4), close = lines.at(7);
    QCOMPARE(open.indexOf('{'), 6);
    QCOMPARE(close.indexOf('}'), 6);
}

void TestJsonWriter::scalars_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("expected");

    // An invalid QVariant is written as null.
    QTest::newRow("no value") << QVariant() << QByteArray("null");
    QTest::newRow("backslash and n") << QVariant("a\\nb") << QByteArray("\"a\\\\nb\"");
    QTest::newRow("line feed") << QVariant("a\nb") << QByteArray("\"a\\nb\"");
    QTest::newRow("quote") << QVariant("say \"hi\"") << QByteArray("\"say \\\"hi\\\"\"");
    QTest::newRow("other escapes") << QVariant("\b\f\r\t") << QByteArray("\"\\b\\f\\r\\t\"");
    // Only quote, backslash and the named escapes are escaped; other control characters, '/' and
    // non-ASCII text are written as they are, the latter in UTF-8.
    QTest::newRow("control character unescaped") << QVariant("\x01") << QByteArray("\"\x01\"");
    QTest::newRow("slash and e acute")
        << QVariant(QString("a/") + QChar(0x00E9)) << QByteArray("\"a/\xC3\xA9\"");
    // A byte array is written as a string of its bytes.
    QTest::newRow("byte array") << QVariant(QByteArray("x")) << QByteArray("\"x\"");
    QTest::newRow("U+FEFF written raw")
        << QVariant(QString(QChar(0xFEFF)) + "x") << QByteArray("\"\xEF\xBB\xBFx\"");
    // Doubles take six significant digits: integral values that fit keep ".0", 1000000.0 switches
    // to exponent form, and 1234567.0 is rounded to 1.23457e+06.
    QTest::newRow("100.0") << QVariant(100.0) << QByteArray("100.0");
    QTest::newRow("123456.0") << QVariant(123456.0) << QByteArray("123456.0");
    QTest::newRow("1000000.0") << QVariant(1000000.0) << QByteArray("1e+06");
    QTest::newRow("1234567.0") << QVariant(1234567.0) << QByteArray("1.23457e+06");
    QTest::newRow("3.14159265") << QVariant(3.14159265) << QByteArray("3.14159");
    QTest::newRow("0.5") << QVariant(0.5) << QByteArray("0.5");
    QTest::newRow("0.00001") << QVariant(0.00001) << QByteArray("1e-05");
    // Infinity has no JSON number, so it is written as null.
    QTest::newRow("infinity") << QVariant(qInf()) << QByteArray("null");
    QTest::newRow("int -12") << QVariant(-12) << QByteArray("-12");
    QTest::newRow("int 100") << QVariant(100) << QByteArray("100");
    // Unsigned and 64-bit integers are written in full, with no rounding through double.
    QTest::newRow("unsigned") << QVariant(4000000000u) << QByteArray("4000000000");
    QTest::newRow("qlonglong") << QVariant(qlonglong(-9000000000LL)) << QByteArray("-9000000000");
    QTest::newRow("qulonglong") << QVariant(Q_UINT64_C(18446744073709551615))
                                << QByteArray("18446744073709551615");
    QTest::newRow("true") << QVariant(true) << QByteArray("true");
    QTest::newRow("false") << QVariant(false) << QByteArray("false");
    // A date becomes quoted ISO text.
    QTest::newRow("date") << QVariant(QDate(2024, 1, 2)) << QByteArray("\"2024-01-02\"");
    // A string list of one is written as its only string; a longer list, like a QPoint, gives a
    // null array, meaning no JSON form.
    QTest::newRow("string list of one") << QVariant(QStringList{"one"}) << QByteArray("\"one\"");
    QTest::newRow("string list of two") << QVariant(QStringList{"a", "b"}) << QByteArray();
    QTest::newRow("point") << QVariant(QPoint(1, 2)) << QByteArray();
}

void TestJsonWriter::scalars()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, expected);
    const QByteArray text = CJsonWriter::Serialize(value, false);
    QCOMPARE(text, expected);
    // QByteArray equality treats null and empty alike, so the null-ness that marks failure is
    // compared separately.
    QCOMPARE(text.isNull(), expected.isNull());
}

void TestJsonWriter::failureWritesNothing()
{
    QVERIFY(CJsonWriter::Serialize(Unwritable(), false).isNull());

    QBuffer buffer;
    bool ok = true;
    CJsonWriter writer;
    writer.Write(Unwritable(), &buffer, &ok);
    QVERIFY(!ok);
    // Nothing reaches the device, not even the text for "a" that precedes the QPoint.
    QVERIFY(buffer.data().isEmpty());
    QCOMPARE(writer.errorString(), QStringLiteral("Value has no JSON form"));

    // The depth counter is back at 0: the next document is laid out from level 0.
    QCOMPARE(CJsonWriter::Serialize(QVariantMap(), false), QByteArray("\r\n{ \r\n}"));
}

void TestJsonWriter::writeOpensDevice()
{
    QBuffer buffer;
    bool ok = true;
    CJsonWriter writer;
    writer.Write(QVariantMap{{"a", 1}}, &buffer, &ok);
    QVERIFY(ok);
    // Write opened the buffer itself and leaves it open, so the next call appends.
    QVERIFY(buffer.isOpen());
    QCOMPARE(buffer.data(), QByteArray("\r\n{ \"a\" : 1\r\n}"));
    QCOMPARE(writer.errorString(), QString());

    // The flag is optional; the second document follows the first one's bytes directly.
    writer.Write(QVariantMap{{"b", 2}}, &buffer); // without a flag
    QCOMPARE(buffer.data(), QByteArray("\r\n{ \"a\" : 1\r\n}\r\n{ \"b\" : 2\r\n}"));
}

void TestJsonWriter::writeReportsDeviceFailures()
{
    const QTemporaryDir dir;
    const QString missingPath = QDir::toNativeSeparators(dir.filePath("missing/doc.json"));
    QFile missingFolder(missingPath);
    bool ok = true;
    CJsonWriter writer;
    // Each failure is also logged at critical level; ignoreMessage declares these lines as
    // expected output.
    QTest::ignoreMessage(QtCriticalMsg,
                         qPrintable("Error opening device: " + missingPath + ": No such file or directory"));
    writer.Write(QVariantMap(), &missingFolder, &ok);
    QVERIFY(!ok);
    // errorString holds the path and the device's message, without the logged prefix.
    QCOMPARE(writer.errorString(), missingPath + ": No such file or directory");

    QBuffer readOnly;
    // A buffer open only for reading is refused, and the writer closes it.
    readOnly.open(QIODevice::ReadOnly);
    ok = true;
    QTest::ignoreMessage(QtCriticalMsg, "Device is not writable: Not open for writing");
    writer.Write(QVariantMap(), &readOnly, &ok);
    QVERIFY(!ok);
    QVERIFY(!readOnly.isOpen());

    // The device accepts half of each write, which Write reports as a write error.
    ShortWriteDevice shortWrite;
    shortWrite.open(QIODevice::WriteOnly);
    ok = true;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error writing device: "));
    writer.Write(QVariantMap(), &shortWrite, &ok);
    QVERIFY(!ok);
}

void TestJsonWriter::writeTwiceGivesSameBytes()
{
    const QVariantMap document{{"list", QVariantList{QVariantMap{{"a", QVariantList{1, 2}}}, "z"}}};
    const QByteArray first = CJsonWriter::Serialize(document, false);
    QCOMPARE(CJsonWriter::Serialize(document, false), first);
}

void TestJsonWriter::saveFileReplacesFile()
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("doc.json");
    CJsonWriter writer;
    // The old content is longer than the new, so the comparison would catch leftover bytes past
    // the new document.
    QVERIFY(writer.SaveBytes(path, "old content that is longer"));
    const QVariantMap document{{"a", "b"}};
    QVERIFY(writer.SaveFile(document, path));
    QCOMPARE(CourseLogTest::ReadBytes(path), CJsonWriter::Serialize(document, false));
    QCOMPARE(writer.errorString(), QString());
}

void TestJsonWriter::failedSaveKeepsPreviousFile()
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("doc.json");
    const QByteArray previous("\r\n{ \"kept\" : true\r\n}");
    CJsonWriter writer;
    QVERIFY(writer.SaveBytes(path, previous));

    // Serialization fails before anything is written, so the file keeps its bytes and no temporary
    // file stays beside it.
    QVERIFY(!writer.SaveFile(Unwritable(), path));
    QCOMPARE(CourseLogTest::ReadBytes(path), previous);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.json"});
    // SaveFile prefixes its errors with the native path and ": ".
    QCOMPARE(writer.errorString(), QDir::toNativeSeparators(path) + ": Value has no JSON form");

    const QString missingPath = QDir::toNativeSeparators(dir.filePath("missing/doc.json"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error opening device: "));
    // A parent folder that does not exist fails at opening; the message still starts with the
    // path.
    QVERIFY(!writer.SaveFile(QVariantMap(), missingPath));
    QVERIFY2(writer.errorString().startsWith(missingPath + ": "), qPrintable(writer.errorString()));
    QTest::ignoreMessage(QtCriticalMsg, "Error opening device: No file name specified");
    QVERIFY(!writer.SaveFile(QVariantMap(), QString()));
}

void TestJsonWriter::roundTrip_data()
{
    QTest::addColumn<QVariantMap>("document");

    const QChar mark(0xFEFF);
    // Numbers include 1 shifted left by 40, beyond 32 bits, and nested empty containers appear at
    // several levels.
    QTest::newRow("every kind of value") << QVariantMap{
        {"text", QString("line\nnext \"quoted\" back\\slash tab\t/ ") + QChar(0x00E9) + QChar(0x4E2D)},
        {"numbers", QVariantList{0, -12, 100, qlonglong(1) << 40}},
        {"flags", QVariantList{true, false}},
        {"nothing", QVariant()},
        {"nested", QVariantMap{{"empty map", QVariantMap()}, {"empty list", QVariantList()},
                               {"deep", QVariantList{QVariantList{QVariantMap{{"k", QVariantList{1}}}}}}}},
    };
    // Qt's reader alone would take these for byte-order marks and drop them.
    QTest::newRow("U+FEFF leading a value") << QVariantMap{{"a", QString(mark) + "x"}};
    QTest::newRow("U+FEFF leading a key") << QVariantMap{{QString(mark) + "k", "v"}};
    QTest::newRow("U+FEFF alone, twice, after an escape")
        << QVariantMap{{"a", QVariantList{QString(mark), QString(mark) + mark, "\n" + QString(mark)}}};
}

// Saved to a file and read back, a document gives the same values.
void TestJsonWriter::roundTrip()
{
    QFETCH(QVariantMap, document);
    const QTemporaryDir dir;
    QFile file(dir.filePath("doc.json"));
    CJsonWriter writer;
    QVERIFY(writer.SaveFile(document, file.fileName()));
    // What SaveFile writes is exactly what Serialize returns for the same document.
    QCOMPARE(CourseLogTest::ReadBytes(file.fileName()), CJsonWriter::Serialize(document, false));

    CJsonReader reader;
    bool ok = false;
    const QVariant read = reader.parse(&file, &ok);
    QVERIFY2(ok, qPrintable(reader.errorString()));
    // The check goes through QVariant equality, so 0 given as int and read back as qlonglong still
    // matches.
    QCOMPARE(read.toMap(), document);
}

void TestJsonWriter::saveKeepsOwnerGroupAndMode_data()
{
    QTest::addColumn<bool>("mayChown");
    QTest::addColumn<int>("mode");
    // Row replaced keeps CAP_CHOWN and expects a new inode; row written in place drops it and
    // expects the old inode.
    QTest::newRow("replaced") << true << 0640;
    QTest::newRow("written in place") << false << 0666;
}

// Root saving a user's file leaves it the user's, so that the user can still save it. Without
// the right to give the new file away, the old one is written in place.
void TestJsonWriter::saveKeepsOwnerGroupAndMode()
{
    QFETCH(bool, mayChown);
    QFETCH(int, mode);
    if (geteuid() != 0)
        QSKIP("only root can give a file to another user");
    const QTemporaryDir dir;
    const QString path = dir.filePath("doc.json");
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(CourseLogTest::WriteBytes(path, "old document"));
    // The file goes to uid and gid 65534, an owner other than root, with the row's mode.
    QVERIFY(::chown(name.constData(), 65534, 65534) == 0 && ::chmod(name.constData(), mode) == 0);
    const ino_t before = StatusOf(path).st_ino;

    CJsonWriter writer;
    {
        // Held in an optional so that CAP_CHOWN is dropped only for the in-place row and only
        // until the block ends.
        std::optional<SystemFixtures::WithoutCapability> noChown;
        if (!mayChown)
            noChown.emplace(CAP_CHOWN);
        // If chown to group 0 still succeeds without the capability, the in-place path cannot be
        // reached here, so the row is skipped.
        if (!mayChown && ::chown(name.constData(), 65534, 0) == 0)
            QSKIP("files can still be given away here");
        QVERIFY2(writer.SaveBytes(path, "a new document"), qPrintable(writer.errorString()));
    }
    QCOMPARE(CourseLogTest::ReadBytes(path), QByteArray("a new document"));
    const struct stat after = StatusOf(path);
    // Owner and group stay those set above even though root saved.
    QCOMPARE(after.st_uid, uid_t(65534));
    QCOMPARE(after.st_gid, gid_t(65534));
    QCOMPARE(int(after.st_mode & 07777), mode);
    // The inode is new exactly when the file could be given to its owner by chown, and unchanged
    // when it was written in place.
    QCOMPARE(after.st_ino == before, !mayChown);
    // Only doc.json is left, whichever way the save went.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.json"});
}

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
