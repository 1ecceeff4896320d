#include "courselog.h"
#include "courselogtesthelpers.h"
#include "jsondefinitionfile.h"
#include "jsonwriter.h"

#include <QDir>
#include <QPoint>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

using namespace CourseLogTest;

namespace {

// While it lives, no file of the process grows past the given size: a write beyond it fails
// with EFBIG ("File too large") instead of killing the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &Previous);
        rlimit limit = Previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &Previous);
        std::signal(SIGXFSZ, PreviousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit Previous;
    void (*PreviousHandler)(int);
};

// While it lives, a process run as root obeys folder permissions too: it gives up the
// override of them, and takes it back at the end.
class PermissionChecks
{
public:
    PermissionChecks()
    {
        Known = syscall(SYS_capget, &Header, Saved) == 0;
        __user_cap_data_struct reduced[2] = {Saved[0], Saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        if (Known)
            syscall(SYS_capset, &Header, reduced);
    }
    ~PermissionChecks()
    {
        if (Known)
            syscall(SYS_capset, &Header, Saved);
    }
    PermissionChecks(const PermissionChecks &) = delete;
    PermissionChecks &operator=(const PermissionChecks &) = delete;

private:
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Saved[2] = {};
    bool Known = false;
};

// A course-log document with word records, at least size bytes long when written.
QVariantMap CourseDocument(int size)
{
    QVariantList records;
    QVariantMap document;
    do {
        for (int i = 0; i < 50; ++i) {
            records += QVariantMap{{"text", QString("word %1").arg(records.size())},
                                   {"ms", QVariantList{120, 80}}};
        }
        document = {{"words", QVariantMap{{"w", QVariantMap{{"details", records}}}}}};
    } while (CJsonWriter::Serialize(document, false).size() < size);
    return document;
}

CCourseLogEntry WordEntry()
{
    CCourseLogEntry entry;
    entry.Kind = "words";
    entry.Name = "w";
    entry.Text = "logged";
    entry.When = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    entry.Chords = {ChordOf({1})};
    entry.Times = {10, 20};
    return entry;
}

bool HoldsLoggedWord(const QString &path)
{
    return ReadBytes(path).contains("\"text\" : \"logged\"");
}

} // namespace

class TestFailedWrites : public QObject
{
    Q_OBJECT

private slots:
    void underFileSizeLimit_data();
    void underFileSizeLimit();
    void readOnlyFolder();
};

void TestFailedWrites::underFileSizeLimit_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("size");
    for (const char *operation : {"course-log Save", "course-log Close", "definition Save",
                                  "course-log UTF-16 load", "definition UTF-16 load",
                                  "Write on a QFile"}) {
        for (int kb : {5, 40})
            QTest::addRow("%s, %d KB", operation, kb) << QString(operation) << kb * 1024;
    }
}

// Small documents are the case that Qt's buffer hides: the write is reported whole and fails
// only in the flush. Larger ones fail in the write itself.
void TestFailedWrites::underFileSizeLimit()
{
    QFETCH(QString, operation);
    QFETCH(int, size);

    const QTemporaryDir dir;
    const QString path = dir.filePath("file.json");
    const QVariantMap document = CourseDocument(size);
    const QByteArray text = CJsonWriter::Serialize(document, false);
    const bool load = operation.endsWith("load");
    const QByteArray old = load ? Encoded("UTF-16LE", "\xFF\xFE", QString::fromUtf8(text)) : text;
    QVERIFY(WriteBytes(path, old));

    CCourseLog log;
    if (!load && operation.startsWith("course-log")) {
        QVERIFY(log.Load(path));
        log.History.BeginSection(2, "section_continue", "s");
        CCourseLogEntry entry = WordEntry();
        log.LogEntry(entry);
    }
    CJsonDefinitionFile definition;
    definition.FileName = path;
    definition.RootMap = document;
    definition.RootMap.insert("more", 1);

    bool result = true;
    QString error;
    QByteArray after;
    {
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("^Error writing device: .*: File too large$"));
        const FileSizeLimit limit(1000);
        if (operation == "course-log Save") {
            result = log.Save(QString());
            error = log.Document.ErrorMessage;
        } else if (operation == "course-log Close") {
            log.Close();
            result = false; // Close has no result
            error = log.Document.ErrorMessage;
        } else if (operation == "definition Save") {
            result = definition.Save();
            error = definition.ErrorMessage;
        } else if (operation == "course-log UTF-16 load") {
            result = log.Load(path);
            error = log.Document.ErrorMessage;
            log.Close();
        } else if (operation == "definition UTF-16 load") {
            result = definition.Load(false);
            error = definition.ErrorMessage;
        } else {
            QFile file(path);
            bool ok = true;
            CJsonWriter writer;
            writer.Write(document, &file, &ok);
            file.close();
            result = ok;
            error = writer.errorString();
        }
        after = ReadBytes(path);
    }

    // The definition is read from the converted text in memory, so its load stands.
    QCOMPARE(result, operation == "definition UTF-16 load");
    if (result)
        QCOMPARE(definition.RootMap, document);
    const QString reason = QDir::toNativeSeparators(path) + ": " + std::strerror(EFBIG);
    QVERIFY2(error.endsWith(reason), qPrintable(error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"file.json"});
    if (operation == "Write on a QFile") {
        // Write empties a file that it opens; what got through stays.
        QVERIFY(after.size() <= 1000);
        return;
    }
    QVERIFY2(error.startsWith("File not written: "), qPrintable(error));
    QCOMPARE(after, old);

    // Nothing is lost: once there is room, the file loads (and is rewritten) as it was.
    CCourseLog again;
    QVERIFY2(again.Load(path), qPrintable(again.Document.ErrorMessage));
    QCOMPARE(again.Root.value("words"), document.value("words"));
    if (load)
        QCOMPARE(ReadBytes(path), text);
}

// No temporary file can be made there, so a file that may be written is written in place, as
// QSaveFile's fallback does; still nothing is written before the document is serialised.
void TestFailedWrites::readOnlyFolder()
{
    const QTemporaryDir dir;
    const QString folder = dir.filePath("read-only");
    const QString path = folder + "/log.json";
    QVERIFY(QDir().mkdir(folder));
    {
        CCourseLog log;
        log.Load(path);
    }
    const QByteArray saved = ReadBytes(path);
    QVERIFY(!saved.isEmpty());
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const PermissionChecks checks;
    if (QFile(folder + "/probe").open(QIODevice::WriteOnly))
        QSKIP("the folder permissions are not enforced here");

    CJsonWriter writer;
    QVERIFY(!writer.SaveFile(QVariantMap{{"p", QPoint(1, 2)}}, path));
    QCOMPARE(ReadBytes(path), saved);

    CCourseLog log;
    QVERIFY(log.Load(path));
    CCourseLogEntry entry = WordEntry();
    log.LogEntry(entry);
    log.Close();
    QVERIFY(HoldsLoggedWord(path));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"log.json"});

    const QString other = QDir::toNativeSeparators(folder + "/new.json");
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error opening device: "));
    QVERIFY(!log.Save(other));
    QCOMPARE(log.Document.ErrorMessage,
             "File not written: " + other + ": " + std::strerror(EACCES));
}

QTEST_GUILESS_MAIN(TestFailedWrites)
#include "tst_failedwrites.moc"
