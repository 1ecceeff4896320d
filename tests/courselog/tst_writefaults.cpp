// The system calls of the file code are wrapped at link time (see CMakeLists.txt), so that each
// can be made to fail, or a read to fall short, where the system would rarely do so.
#include "courselog.h"
#include "courselogtesthelpers.h"
#include "jsondefinitionfile.h"
#include "jsonwriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace CourseLogTest;

namespace {

enum Call { Read, Pwrite, Fdatasync, Ftruncate, Calls };

struct Faults
{
    int Count[Calls] = {};
    Call Failing = Calls;
    int From = 0;        // the first call that fails, counted from 1
    bool Onward = false; // and every later one
    bool ShortRead = false;
    bool ReadCut = false;
    // Runs once, when an exclusive lock is about to be taken.
    std::function<void()> BeforeExclusiveLock;
};

Faults Injected;

bool Fails(Call call)
{
    const int count = ++Injected.Count[call];
    if (call != Injected.Failing || count < Injected.From
        || (count > Injected.From && !Injected.Onward))
        return false;
    errno = EIO;
    return true;
}

// Puts the calls back to the system's for as long as it lives.
class InjectedFaults
{
public:
    InjectedFaults() { Injected = Faults(); }
    ~InjectedFaults() { Injected = Faults(); }
    InjectedFaults(const InjectedFaults &) = delete;
    InjectedFaults &operator=(const InjectedFaults &) = delete;
};

} // namespace

extern "C" {
ssize_t __real_read(int fd, void *buffer, size_t size);
ssize_t __real_pwrite(int fd, const void *buffer, size_t size, off_t offset);
int __real_fdatasync(int fd);
int __real_ftruncate(int fd, off_t length);
int __real_flock(int fd, int operation);

// A short read delivers half of what was asked for, and then the end of the file.
ssize_t __wrap_read(int fd, void *buffer, size_t size)
{
    if (Fails(Read))
        return -1;
    if (Injected.ShortRead) {
        if (Injected.ReadCut)
            return 0;
        Injected.ReadCut = true;
        return __real_read(fd, buffer, size > 1 ? size / 2 : size);
    }
    return __real_read(fd, buffer, size);
}

ssize_t __wrap_pwrite(int fd, const void *buffer, size_t size, off_t offset)
{
    return Fails(Pwrite) ? -1 : __real_pwrite(fd, buffer, size, offset);
}

int __wrap_fdatasync(int fd)
{
    return Fails(Fdatasync) ? -1 : __real_fdatasync(fd);
}

int __wrap_ftruncate(int fd, off_t length)
{
    return Fails(Ftruncate) ? -1 : __real_ftruncate(fd, length);
}

int __wrap_flock(int fd, int operation)
{
    if ((operation & LOCK_EX) && Injected.BeforeExclusiveLock) {
        const std::function<void()> hook = std::move(Injected.BeforeExclusiveLock);
        Injected.BeforeExclusiveLock = nullptr;
        hook();
    }
    return __real_flock(fd, operation);
}
}

namespace {

const char *const CallNames[] = {"read", "pwrite", "fdatasync", "ftruncate"};

// A file with a second link, so that it is written in place.
void MakeLinkedFile(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    QFile::remove(path + ".link");
    QVERIFY(WriteBytes(path, bytes));
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData())
            == 0);
}

QString Reason(const QString &path, int error)
{
    return QDir::toNativeSeparators(path) + ": " + QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class TestWriteFaults : public QObject
{
    Q_OBJECT

private slots:
    void failedCallKeepsOldBytes_data();
    void failedCallKeepsOldBytes();
    void failedRestoreIsReported();
    void shortRead_data();
    void shortRead();
    void rewriteLeavesLaterSaveAlone_data();
    void rewriteLeavesLaterSaveAlone();
};

void TestWriteFaults::failedCallKeepsOldBytes_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("size");
    for (int call : {Read, Pwrite, Fdatasync, Ftruncate}) {
        for (int size : {5000, 1000}) {
            // Only a shorter document is cut.
            if (call != Ftruncate || size < 3000)
                QTest::addRow("%s, %d bytes over 3000", CallNames[call], size) << call << size;
        }
    }
}

// Each call of that kind fails in turn, the ones before and after it go through: the save fails
// with the system's reason and the old bytes are back, the cut ones and those past the old end
// included.
void TestWriteFaults::failedCallKeepsOldBytes()
{
    QFETCH(int, call);
    QFETCH(int, size);

    const QTemporaryDir dir;
    const QString path = dir.filePath("log.json");
    QByteArray old(3000, 'o');
    for (int i = 0; i < old.size(); i += 100)
        old[i] = '\n';
    const QByteArray bytes(size, 'n');

    int calls = 0;
    {
        MakeLinkedFile(path, old);
        const InjectedFaults counting;
        CJsonWriter writer;
        QVERIFY2(writer.SaveBytes(path, bytes), qPrintable(writer.errorString()));
        calls = Injected.Count[call];
    }
    QVERIFY(calls > 0);
    for (int from = 1; from <= calls; ++from) {
        MakeLinkedFile(path, old);
        const InjectedFaults faults;
        Injected.Failing = Call(call);
        Injected.From = from;
        CJsonWriter writer;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error (reading|writing) device: "));
        QVERIFY2(!writer.SaveBytes(path, bytes), qPrintable(QString::number(from)));
        QCOMPARE(writer.errorString(), Reason(path, EIO));
        QCOMPARE(ReadBytes(path), old);
    }
}

// When the old bytes cannot be put back either, the message says so.
void TestWriteFaults::failedRestoreIsReported()
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("log.json");
    MakeLinkedFile(path, QByteArray(3000, 'o'));
    const InjectedFaults faults;
    Injected.Failing = Fdatasync;
    Injected.From = 1;
    Injected.Onward = true;
    CJsonWriter writer;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error writing device: "));
    QVERIFY(!writer.SaveBytes(path, QByteArray(5000, 'n')));
    QCOMPARE(writer.errorString(), Reason(path, EIO) + "; the old file could not be restored");
}

void TestWriteFaults::shortRead_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *operation : {"course-log Load and Close", "definition Load and Save",
                                  "write in place"})
        QTest::newRow(operation) << QString(operation);
}

// A read that ends early is not taken for the whole file, and the file is kept.
void TestWriteFaults::shortRead()
{
    QFETCH(QString, operation);

    const QTemporaryDir dir;
    const QString path = dir.filePath("log.json");
    const QByteArray old = CJsonWriter::Serialize(
        QVariantMap{{"1.0", QVariantMap{{"friendly", "keys"}}}, {"notes", QString(3000, 'o')}},
        false);
    MakeLinkedFile(path, old);
    const QString reason = QDir::toNativeSeparators(path)
                           + QString(": Only %1 of its %2 bytes could be read")
                                 .arg(old.size() / 2)
                                 .arg(old.size());

    const InjectedFaults faults;
    Injected.ShortRead = true;
    if (operation == "course-log Load and Close") {
        CCourseLog log;
        QVERIFY(!log.Load(path));
        QCOMPARE(log.Document.ErrorMessage, "File not read: " + reason);
        log.Close();
    } else if (operation == "definition Load and Save") {
        CJsonDefinitionFile definition;
        definition.FileName = path;
        QVERIFY(!definition.Load(false));
        QCOMPARE(definition.ErrorMessage, "File not read: " + reason);
        QVERIFY(!definition.Save());
    } else {
        CJsonWriter writer;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error reading device: "));
        QVERIFY(!writer.SaveBytes(path, "{}"));
        QCOMPARE(writer.errorString(), reason);
    }
    QCOMPARE(ReadBytes(path), old);
}

void TestWriteFaults::rewriteLeavesLaterSaveAlone_data()
{
    QTest::addColumn<QString>("loader");
    QTest::addColumn<QString>("how");
    for (const char *loader : {"course log", "definition"}) {
        for (const char *how : {"replaced", "in place", "in place, same size and time"})
            QTest::addRow("%s, %s", loader, how) << QString(loader) << QString(how);
    }
}

// Another save comes between a load's read of a UTF-16 file and its rewrite as UTF-8: the load
// stands, from memory, and the other save is what the file holds.
void TestWriteFaults::rewriteLeavesLaterSaveAlone()
{
    QFETCH(QString, loader);
    QFETCH(QString, how);

    const QTemporaryDir dir;
    const QString path = dir.filePath("log.json");
    const QVariantMap document{{"1.0", QVariantMap{{"friendly", "first"}}}};
    const QByteArray utf16 = Encoded("UTF-16LE", "\xFF\xFE",
                                     QString::fromUtf8(CJsonWriter::Serialize(document, false)));
    if (how == "replaced")
        QVERIFY(WriteBytes(path, utf16));
    else
        MakeLinkedFile(path, utf16);
    // The same length as the UTF-16 file.
    QByteArray other = CJsonWriter::Serialize(QVariantMap{{"1.0", QVariantMap{{"friendly", "x"}}}},
                                              false);
    if (how.endsWith("same size and time"))
        other += QByteArray(utf16.size() - other.size(), ' ');
    struct stat before {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);

    const InjectedFaults faults;
    bool saved = false;
    Injected.BeforeExclusiveLock = [&] {
        CJsonWriter writer;
        saved = writer.SaveBytes(path, other);
        if (how.endsWith("same size and time")) {
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        }
    };
    if (loader == "course log") {
        CCourseLog log;
        QVERIFY2(log.Load(path), qPrintable(log.Document.ErrorMessage));
        QCOMPARE(log.Root.value("1.0"), document.value("1.0"));
        QCOMPARE(ReadBytes(path), other);
        log.Opened = false; // its Close would write the document read
    } else {
        CJsonDefinitionFile definition;
        definition.FileName = path;
        QVERIFY2(definition.Load(false), qPrintable(definition.ErrorMessage));
        QCOMPARE(definition.RootMap, document);
        QCOMPARE(definition.ErrorMessage, QString());
    }
    QVERIFY(saved);
    QCOMPARE(ReadBytes(path), other);
    if (how.endsWith("same size and time")) {
        struct stat after {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

QTEST_GUILESS_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
