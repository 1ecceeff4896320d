/*
 * Tests CJsonReader: the values it returns for each kind of JSON text, the message and 1-based
 * line of each parse error, recovery after an error, very deep nesting, reading from a QIODevice,
 * and the JSONTestSuite parsing corpus. A UTF-8 byte-order mark before the document is skipped,
 * while U+FEFF inside a string is kept as text. Values read are also passed to CJsonWriter, so
 * reader and writer are checked to agree on which values have a JSON form.
 */
#include "courselogtesthelpers.h"
#include "jsonreader.h"
#include "jsonwriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using CourseLogTest::SameValues;

class TestJsonReader : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void errors_data();
    void errors();
    void successClearsError();
    void deepNesting();
    void device();
    void unopenableDevice();
    void corpus();
};

void TestJsonReader::values_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QVariant>("expected");

    // Empty text, white space alone, a lone byte-order mark and the literal null all parse as
    // success with an invalid QVariant.
    QTest::newRow("empty") << QByteArray() << QVariant();
    QTest::newRow("white space") << QByteArray(" \r\n\t ") << QVariant();
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF\n") << QVariant();
    QTest::newRow("integer") << QByteArray("5") << QVariant(qlonglong(5));
    // An integral double such as 5.0 comes back as qlonglong 5, not as a double.
    QTest::newRow("integral double") << QByteArray(" 5.0 ") << QVariant(qlonglong(5));
    QTest::newRow("double") << QByteArray("1.5") << QVariant(1.5);
    QTest::newRow("true") << QByteArray("true") << QVariant(true);
    QTest::newRow("string") << QByteArray("\n\"a, \\\"b\\\"\"") << QVariant("a, \"b\"");
    QTest::newRow("null") << QByteArray("null") << QVariant();
    QTest::newRow("list with null") << QByteArray("[1, null]") << QVariant(QVariantList{qlonglong(1), QVariant()});
    QTest::newRow("map with null") << QByteArray("{\"a\" : null}") << QVariant(QVariantMap{{"a", QVariant()}});
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"a\":[]}")
                                     << QVariant(QVariantMap{{"a", QVariantList()}});
    QTest::newRow("utf-8 text") << QByteArray("[\"\xC3\xA9\"]") << QVariant(QVariantList{QString(QChar(0xE9))});
    // A U+FEFF that begins a string is text, not a byte-order mark.
    const QString mark(QChar(0xFEFF));
    QTest::newRow("U+FEFF leading a value") << QByteArray("{\"a\" : \"\xEF\xBB\xBFx\"}")
                                            << QVariant(QVariantMap{{"a", mark + "x"}});
    QTest::newRow("U+FEFF leading a key") << QByteArray("{\"\xEF\xBB\xBFk\" : 1}")
                                          << QVariant(QVariantMap{{mark + "k", qlonglong(1)}});
    // Only the first mark, before the opening quote, is dropped as a mark of the document; the
    // second starts the string and stays.
    QTest::newRow("U+FEFF after a mark of the document")
        << QByteArray("\xEF\xBB\xBF\"\xEF\xBB\xBF\"") << QVariant(mark);
    // Marks that follow escape sequences are kept as well, giving quote, two U+FEFF and backslash.
    QTest::newRow("U+FEFF twice, after escapes")
        << QByteArray("[\"\\\"\xEF\xBB\xBF\xEF\xBB\xBF\\\\\"]") << QVariant(QVariantList{"\"" + mark + mark + "\\"});
}

void TestJsonReader::values()
{
    QFETCH(QByteArray, text);
    QFETCH(QVariant, expected);
    CJsonReader reader;
    bool ok = false;
    const QVariant value = reader.parse(text, &ok);
    QVERIFY2(ok, qPrintable(reader.errorString()));
    QCOMPARE(value, expected);
    // QVariant equality may convert between numeric types, so 5 and 5.0 could compare equal; the
    // type is checked apart.
    QCOMPARE(value.type(), expected.type());
    // A successful parse leaves no error string.
    QCOMPARE(reader.errorString(), QString());

    // A document read may be written again: no value kind that the writer refuses.
    QVERIFY(!CJsonWriter::Serialize(value, false).isNull());
}

void TestJsonReader::errors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");

    QTest::newRow("missing name separator") << QByteArray("{\r\n  \"a\" : 1,\r\n  \"b\" 2\r\n}")
                                            << "missing name separator" << 3;
    QTest::newRow("illegal value") << QByteArray("\n\n  tru") << "illegal value" << 3;
    QTest::newRow("trailing comma") << QByteArray("[1,\n2,\n]") << "object is missing after a comma" << 3;
    QTest::newRow("garbage after object") << QByteArray("{}\n\nx") << "garbage at the end of the document" << 3;
    QTest::newRow("two scalars") << QByteArray("\"a,b\"\n, 2") << "garbage at the end of the document" << 2;
    QTest::newRow("unterminated string") << QByteArray("\"abc") << "unterminated string" << 1;
    QTest::newRow("truncated") << QByteArray("{\"a\" : [1,\n 2]") << "unterminated object" << 2;
    QTest::newRow("invalid utf-8") << QByteArray("[\"\xFF\"]") << "invalid UTF8 string" << 1;
    QTest::newRow("U+FEFF outside a string") << QByteArray("[1,\n\xEF\xBB\xBF 2]") << "illegal number" << 2;
    QTest::newRow("error after U+FEFF in strings")
        << QByteArray("[\"\xEF\xBB\xBF\",\n\"\xEF\xBB\xBF\",\n\"\xEF\xBB\xBF\" x]") << "missing value separator" << 3;
    QTest::newRow("scalar after blank lines") << QByteArray("\n\n\"\xEF\xBB\xBF\" ,") << "object is missing after a comma" << 3;
    QTest::newRow("lone closing bracket") << QByteArray("]") << "garbage at the end of the document" << 1;
}

void TestJsonReader::errors()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QFETCH(int, line);
    CJsonReader reader;
    bool ok = true;
    const QVariant value = reader.parse(text, &ok);
    QVERIFY(!ok);
    // A failed parse returns an invalid QVariant, not the part parsed so far.
    QVERIFY(!value.isValid());
    QCOMPARE(reader.errorString(), message);
    QCOMPARE(reader.errorLine(), line);
}

void TestJsonReader::successClearsError()
{
    CJsonReader reader;
    // The first parse fails on an unterminated object; the next, successful one must clear that
    // message.
    reader.parse(QByteArray("{"));
    QVERIFY(!reader.errorString().isEmpty());
    bool ok = false;
    reader.parse(QByteArray("{}"), &ok);
    QVERIFY(ok);
    QCOMPARE(reader.errorString(), QString());
}

void TestJsonReader::deepNesting()
{
    CJsonReader reader;
    bool ok = true;
    reader.parse(QByteArray(100000, '['), &ok);
    QVERIFY(!ok);
    QCOMPARE(reader.errorLine(), 1);
    QVERIFY(!reader.errorString().isEmpty());
}

void TestJsonReader::device()
{
    QByteArray bytes("\r\n{ \"a\" : \r\n  [ 1\r\n  ]\r\n }");
    QBuffer buffer(&bytes);
    CJsonReader reader;
    bool ok = false;
    QCOMPARE(reader.parse(&buffer, &ok), QVariant(QVariantMap{{"a", QVariantList{1}}}));
    QVERIFY(ok);
    // The buffer was passed unopened; the reader opened it and closed it again after reading.
    QVERIFY(!buffer.isOpen());
}

void TestJsonReader::unopenableDevice()
{
    const QTemporaryDir dir;
    QFile missing(dir.filePath("missing.json"));
    CJsonReader reader;
    bool ok = true;
    // A file that cannot be opened gives an invalid value, a false flag and a message.
    QVERIFY(!reader.parse(&missing, &ok).isValid());
    QVERIFY(!ok);
    QVERIFY(!reader.errorString().isEmpty());
}

// Whatever the file, the reader returns; a document it accepts is written and read back as the
// same values, and writing it again gives the same bytes.
void TestJsonReader::corpus()
{
    const QDir folder(QStringLiteral(CHORDA_SOURCE_DIR "/tests/courselog/data/JSONTestSuite/test_parsing"));
    const QStringList files = folder.entryList({"*.json"}, QDir::Files, QDir::Name);
    QVERIFY2(!files.isEmpty(), qPrintable("JSONTestSuite corpus missing: " + folder.path()));

    QStringList rejected;
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        CJsonReader reader;
        bool ok = false;
        // Every file is parsed, so n_ and i_ files are run too and need only return; only y_
        // files, which must be accepted, go on to the round trip.
        const QVariant value = reader.parse(data, &ok);
        if (!name.startsWith("y_"))
            continue;
        if (!ok) {
            // Rejected y_ files are gathered so that one run lists all of them.
            rejected += name;
            continue;
        }
        const QByteArray written = CJsonWriter::Serialize(value, false);
        QVERIFY2(!written.isNull(), qPrintable(name));
        const QVariant again = reader.parse(written, &ok);
        QVERIFY2(ok, qPrintable(name + ": " + reader.errorString()));
        QVERIFY2(SameValues(value, again), qPrintable(name));
        // Writing the reparsed value gives exactly the first bytes, so the output is stable after
        // one round.
        QCOMPARE(CJsonWriter::Serialize(again, false), written);
    }
    QCOMPARE(rejected, QStringList());
}

QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_jsonreader.moc"
