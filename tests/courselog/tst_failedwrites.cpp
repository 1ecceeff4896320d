#include "courselog.h"
#include "courselogtesthelpers.h"
#include "jsondefinitionfile.h"
#include "jsonwriter.h"
#include "systemfixtures.h"

#include <QDir>
#include <QPoint>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace CourseLogTest;

using namespace SystemFixtures;

namespace {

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

// While it lives, no file can be made in the folder, and the process gives up root's override of
// folder permissions.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder) : Folder(folder)
    {
        QFile::setPermissions(Folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~ReadOnlyFolder()
    {
        QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool IsEnforced() const { return !QFile(Folder + "/probe").open(QIODevice::WriteOnly); }

private:
    QString Folder;
    WithoutCapability Checks{CAP_DAC_OVERRIDE};
};

qint64 LinkCount(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_nlink) : -1;
}

// Fills the disk that holds the folder but for one page.
bool FillDisk(const QString &folder)
{
    QFile filler(folder + "/filler");
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray page(4096, 'f');
    while (filler.write(page) == page.size()) {
    }
    return filler.resize(qMax<qint64>(0, filler.size() - page.size()));
}

} // namespace

class TestFailedWrites : public QObject
{
    Q_OBJECT

private slots:
    void underFileSizeLimit_data();
    void underFileSizeLimit();
    void readOnlyFolder();
    void inPlaceUnderFileSizeLimit_data();
    void inPlaceUnderFileSizeLimit();
    void writeInPlace_data();
    void writeInPlace();
    void fullDisk_data();
    void fullDisk();
    void fileTooLargeToLoad_data();
    void fileTooLargeToLoad();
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

// Saves check the limit before they write. Write on a device meets it in the write itself or,
// for small documents that Qt's buffer hides, only in the flush.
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

// No temporary file can be made there, so a file that may be written is written in place; still
// nothing is written before the document is serialised.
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
    const WithoutCapability checks(CAP_DAC_OVERRIDE);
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

void TestFailedWrites::inPlaceUnderFileSizeLimit_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("longer");
    for (const char *operation : {"course-log Save", "course-log Close", "definition Save",
                                  "course-log UTF-16 load", "definition UTF-16 load"}) {
        QTest::addRow("%s, longer", operation) << QString(operation) << true;
        QTest::addRow("%s, shorter", operation) << QString(operation) << false;
    }
}

// No temporary file can be made in a read-only folder, so each of these writes in place, under
// a limit a little above the old file's size. A document past the limit fails before the old
// file is touched; a shorter one replaces it whole.
void TestFailedWrites::inPlaceUnderFileSizeLimit()
{
    QFETCH(QString, operation);
    QFETCH(bool, longer);

    const QTemporaryDir dir;
    const QString folder = dir.filePath("read-only");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/file.json";
    const bool load = operation.endsWith("load");
    const bool courseLog = operation.startsWith("course-log");

    QByteArray old;
    QVariantMap document;
    if (load) {
        // Chinese takes three bytes in UTF-8 and two in UTF-16, plain letters one and two.
        document = {{"notes", QString(2000, longer ? QChar(0x4E2D) : QChar('a'))}};
        old = Encoded("UTF-16LE", "\xFF\xFE",
                      QString::fromUtf8(CJsonWriter::Serialize(document, false)));
    } else {
        CCourseLog fresh;
        fresh.Root.insert("notes", QString(3000, 'o'));
        document = fresh.Root;
        old = CJsonWriter::Serialize(document, false);
        document.insert("notes", QString(longer ? 5000 : 1000, 'n'));
    }
    QVERIFY(WriteBytes(path, old));

    CCourseLog log;
    if (!load && courseLog) {
        QVERIFY(log.Load(path));
        log.Root.insert("notes", document.value("notes"));
    }
    CJsonDefinitionFile definition;
    definition.FileName = path;
    if (operation == "definition Save")
        definition.RootMap = document;

    bool result = false;
    QString error;
    QByteArray after;
    bool changed = false;
    {
        const ReadOnlyFolder readOnly(folder);
        if (!readOnly.IsEnforced())
            QSKIP("the folder permissions are not enforced here");
        const ChangeWatch watch(path);
        QVERIFY(watch.IsWatching());
        if (longer) {
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression("^Error writing device: .*: File too large$"));
        }
        const FileSizeLimit limit(old.size() + 1000);
        if (operation == "course-log Save") {
            result = log.Save(QString());
        } else if (operation == "course-log Close") {
            log.Close();
            result = log.Document.ErrorMessage.isEmpty(); // Close has no result
        } else if (operation == "definition Save") {
            result = definition.Save();
        } else if (operation == "course-log UTF-16 load") {
            result = log.Load(path);
            error = log.Document.ErrorMessage;
            after = ReadBytes(path);
            // The file that failed to load is kept.
            log.Close();
            if (longer)
                QCOMPARE(ReadBytes(path), old);
        } else {
            result = definition.Load(false);
        }
        if (operation != "course-log UTF-16 load") {
            error = courseLog ? log.Document.ErrorMessage : definition.ErrorMessage;
            after = ReadBytes(path);
        }
        changed = watch.Changed();
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"file.json"});
    }

    // A UTF-16 definition is read from the converted text in memory, so its load stands.
    QCOMPARE(result, !longer || operation == "definition UTF-16 load");
    if (operation == "definition UTF-16 load")
        QCOMPARE(definition.RootMap, document);
    if (longer) {
        QCOMPARE(error, "File not written: " + QDir::toNativeSeparators(path) + ": "
                            + std::strerror(EFBIG));
        QCOMPARE(after, old);
        QVERIFY(!changed);
    } else {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(after, CJsonWriter::Serialize(load || !courseLog ? document : log.Root, false));
    }
}

void TestFailedWrites::writeInPlace_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("size");
    for (bool readOnly : {true, false}) {
        for (int size : {5000, 1000}) {
            QTest::addRow("%s, %d bytes over 3000", readOnly ? "read-only folder" : "second link",
                          size)
                << readOnly << size;
        }
    }
}

// A file with a second link is written in place too, so that the link sees the new document.
void TestFailedWrites::writeInPlace()
{
    QFETCH(bool, readOnly);
    QFETCH(int, size);

    const QTemporaryDir dir;
    const QString folder = dir.filePath("folder");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/file.json";
    const QString link = dir.filePath("link.json");
    QVERIFY(WriteBytes(path, QByteArray(3000, 'o')));
    if (!readOnly)
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0);
    const QByteArray bytes(size, 'n');

    CJsonWriter writer;
    if (readOnly) {
        const ReadOnlyFolder folderGuard(folder);
        if (!folderGuard.IsEnforced())
            QSKIP("the folder permissions are not enforced here");
        QVERIFY2(writer.SaveBytes(path, bytes), qPrintable(writer.errorString()));
    } else {
        QVERIFY2(writer.SaveBytes(path, bytes), qPrintable(writer.errorString()));
        QCOMPARE(ReadBytes(link), bytes);
        QCOMPARE(LinkCount(path), 2);
    }
    QCOMPARE(ReadBytes(path), bytes);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"file.json"});
}

void TestFailedWrites::fullDisk_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("size");
    for (const char *how : {"replaced", "second link", "read-only folder"}) {
        for (int kb : {15, 17, 200})
            QTest::addRow("%s, %d KB", how, kb) << QString(how) << kb * 1024;
    }
}

// A disk with room for the old document but not the new one: the save fails with the system's
// reason and the old file stays byte for byte, however the file is written.
void TestFailedWrites::fullDisk()
{
    QFETCH(QString, how);
    QFETCH(int, size);

    const QTemporaryDir dir;
    const QString folder = dir.filePath("disk");
    QVERIFY(QDir().mkdir(folder));
    const SmallDisk disk(folder, "64k");
    if (!disk.IsMounted())
        QSKIP("no small disk can be mounted here");
    const QString path = folder + "/log.json";
    const QByteArray old = CJsonWriter::Serialize(CourseDocument(2000), false);
    QVERIFY(WriteBytes(path, old));
    if (how == "second link")
        QVERIFY(::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(folder + "/link.json").constData()) == 0);
    QVERIFY(FillDisk(folder));
    const QStringList files = QDir(folder).entryList(QDir::Files);

    CJsonWriter writer;
    const QVariantMap document = CourseDocument(size);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error writing device: .*: "
                                                           "No space left on device$"));
    if (how == "read-only folder") {
        const ReadOnlyFolder readOnly(folder);
        if (!readOnly.IsEnforced())
            QSKIP("the folder permissions are not enforced here");
        QVERIFY(!writer.SaveFile(document, path));
    } else {
        QVERIFY(!writer.SaveFile(document, path));
    }
    QCOMPARE(writer.errorString(),
             QDir::toNativeSeparators(path) + ": " + std::strerror(ENOSPC));
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files), files);
}

void TestFailedWrites::fileTooLargeToLoad_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("128 MiB and 1 byte") << (qint64(128) << 20) + 1;
    QTest::newRow("1.5 GiB") << (qint64(3) << 29);
    QTest::newRow("3 GiB") << (qint64(3) << 30);
}

// A file whose text cannot be held is refused before it is read: it is not taken for an empty
// document, nothing ends the program, and Close keeps the file.
void TestFailedWrites::fileTooLargeToLoad()
{
    QFETCH(qint64, size);
    const QTemporaryDir dir;
    const QString path = dir.filePath("log.json");
    {
        CCourseLog log;
        QVERIFY(log.Save(path));
    }
    if (!QFile(path).resize(size))
        QSKIP("no sparse file of that size can be made here");
    const QString error
        = "File not read: " + QDir::toNativeSeparators(path) + ": File too large to load";

    CCourseLog log;
    QVERIFY(!log.Load(path));
    QCOMPARE(log.Document.ErrorMessage, error);
    QCOMPARE(log.Document.ErrorLine, -1);
    log.Close();
    QCOMPARE(QFileInfo(path).size(), size);

    CJsonDefinitionFile definition;
    definition.FileName = path;
    QVERIFY(!definition.Load(false));
    QCOMPARE(definition.ErrorMessage, error);
    QCOMPARE(QFileInfo(path).size(), size);
}

QTEST_GUILESS_MAIN(TestFailedWrites)
#include "tst_failedwrites.moc"
