/*
 * Checks that course-log and definition-file operations neither open nor replace a path that is
 * not a regular file (a FIFO with or without a waiting writer, a socket, a device node, a folder)
 * or a file they cannot read. Each case is built in a temporary folder, and the operation runs in
 * a child process through RunInChild, so an open that blocked would give back no report. The child
 * returns its result and error text serialized with QDataStream. The parent then compares the
 * message and checks that the path's mode and inode, and the folder's listing, are unchanged.
 */
#include "courselog.h"
#include "courselogtesthelpers.h"
#include "jsondefinitionfile.h"
#include "systemfixtures.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

using namespace CourseLogTest;
using namespace SystemFixtures;

namespace {

// What a child process reports of one operation: its result and the error text.
QByteArray Report(bool result, const QString &error)
{
    QByteArray report;
    // The result is written first and then the error; ReadReport must read them back in the same
    // order.
    QDataStream(&report, QIODevice::WriteOnly) << result << error;
    return report;
}

void ReadReport(const QByteArray &report, bool &result, QString &error)
{
    QDataStream(report) >> result >> error;
}

// lstat describes the path itself rather than what it points to; a failed call leaves the struct
// zeroed.
struct stat LinkStatus(const QString &path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// A process that waits to write a course log into a FIFO, as a program that feeds one would.
class FifoWriter
{
public:
    // The child's write-only open of the FIFO blocks until a reader opens it. If no reader ever
    // does, the child waits until the destructor kills it. _exit ends the child without running
    // the parent's cleanup.
    explicit FifoWriter(const QString &path)
    {
        Pid = fork();
        if (Pid == 0) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
            const QByteArray log("{ \"history\" : { \"list\" : [] } }");
            const bool written = fd >= 0 && ::write(fd, log.constData(), size_t(log.size()))
                                                == log.size();
            _exit(written ? 0 : 1);
        }
    }
    ~FifoWriter()
    {
        // SIGKILL ends a child that is still blocked, and waitpid reaps it.
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
    FifoWriter(const FifoWriter &) = delete;
    FifoWriter &operator=(const FifoWriter &) = delete;

private:
    pid_t Pid = -1;
};

} // namespace

class TestSpecialFiles : public QObject
{
    Q_OBJECT

private slots:
    void neverOpenedNorReplaced_data();
    void neverOpenedNorReplaced();
};

void TestSpecialFiles::neverOpenedNorReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("reason");
    const QString notRegular = QStringLiteral("Not a regular file");
    // Five kinds times four operations gives 20 rows, each expecting "Not a regular file"; the two
    // unreadable-file rows expect the text of EACCES.
    for (const char *kind : {"FIFO", "FIFO with a writer", "socket", "device", "folder"}) {
        for (const char *operation : {"course-log Load and Close", "course-log Save",
                                      "definition Load and Save", "definition Save"}) {
            QTest::addRow("%s, %s", kind, operation) << kind << operation << notRegular;
        }
    }
    // A file that is there but cannot be read is not an empty document either.
    for (const char *operation : {"course-log Load and Close", "definition Load and Save"}) {
        QTest::addRow("unreadable file, %s", operation)
            << "unreadable file" << operation << QString::fromLocal8Bit(std::strerror(EACCES));
    }
}

// Nothing at such a path is opened, so nothing blocks; each operation fails with the reason,
// and the path is what it was.
void TestSpecialFiles::neverOpenedNorReplaced()
{
    QFETCH(QString, kind);
    QFETCH(QString, operation);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QString folder = dir.path();
    std::unique_ptr<SmallDisk> disk;
    // The device node is made on a mounted file system of its own, and the test is skipped when
    // none can be mounted.
    if (kind == "device") {
        // A file system of the test's own, so that no device node is left behind.
        folder = dir.filePath("disk");
        QVERIFY(QDir().mkdir(folder));
        disk = std::make_unique<SmallDisk>(folder, "64k");
        if (!disk->IsMounted())
            QSKIP("no private file system can be mounted here");
    }
    const QString path = QDir::toNativeSeparators(folder + "/log.json");
    const QByteArray name = QFile::encodeName(path);
    const QByteArray unreadable("{ \"list\" : { \"_\" : { \"number\" : 1 } } }");
    int socketFd = -1;
    // Closes the bound socket on every way out of the test, including a failed QVERIFY.
    const auto closeSocket = qScopeGuard([&] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    if (kind.startsWith("FIFO")) {
        QVERIFY(::mkfifo(name.constData(), 0666) == 0);
    } else if (kind == "socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path must hold the name and its terminating zero, hence the strict comparison.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::strcpy(address.sun_path, name.constData());
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    } else if (kind == "device") {
        // A copy of /dev/null.
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("no device node can be made here");
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        // Only root can hand the file to the user the child becomes. Mode 0200 makes the file
        // writable but not readable by its owner. The folder is handed over too, so the unchanged
        // listing shows the child replaced nothing there.
        if (geteuid() != 0)
            QSKIP("the unreadable file needs root to hand it to an ordinary user");
        QVERIFY(WriteBytes(path, unreadable));
        QVERIFY(::chmod(name.constData(), 0200) == 0);
        QVERIFY(::chown(name.constData(), NobodyUid, NobodyGid) == 0);
        QVERIFY(::chown(QFile::encodeName(folder).constData(), NobodyUid, NobodyGid) == 0);
    }
    const std::unique_ptr<FifoWriter> writer(
        kind == "FIFO with a writer" ? new FifoWriter(path) : nullptr);
    // Taken after the writer starts, so the FIFO's state is the one to compare.
    const struct stat before = LinkStatus(path);
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                       | QDir::System | QDir::Hidden);

    const QByteArray report = RunInChild([&] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        // Reporting true makes the parent's check fail and print this text.
        if (kind == "unreadable file" && !BecomeUser(NobodyUid, NobodyGid))
            return Report(true, QStringLiteral("could not become nobody"));
        if (operation == "course-log Load and Close") {
            CCourseLog log;
            const bool loaded = log.Load(path);
            CCourseLogEntry entry;
            entry.Kind = "words";
            entry.Chords = {ChordOf({1})};
            log.LogEntry(entry);
            log.Close();
            return Report(loaded, log.Document.ErrorMessage);
        }
        if (operation == "course-log Save") {
            CCourseLog log;
            return Report(log.Save(path), log.Document.ErrorMessage);
        }
        CJsonDefinitionFile definition;
        definition.FileName = path;
        if (operation == "definition Load and Save") {
            const bool loaded = definition.Load(false);
            const QString error = definition.ErrorMessage;
            definition.RootMap.insert("1.0", QVariantMap{{"friendly", "new"}});
            // The row passes only if Load and the later Save both fail; the reported error is
            // Load's.
            return Report(loaded || definition.Save(), error);
        }
        definition.RootMap.insert("1.0", QVariantMap{{"friendly", "new"}});
        return Report(definition.Save(), definition.ErrorMessage);
    });
    QVERIFY2(!report.isNull(), "the operation did not return");
    bool result = true;
    QString error;
    ReadReport(report, result, error);
    QVERIFY2(!result, qPrintable(error));
    // Only the pure Save operations report "written"; the operations that load first fail at the
    // read.
    const QString verb = operation.endsWith("Save") && !operation.contains("Load") ? "written"
                                                                                   : "read";
    QCOMPARE(error, "File not " + verb + ": " + path + ": " + reason);

    const struct stat after = LinkStatus(path);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System
                                    | QDir::Hidden),
             entries);
    if (kind == "unreadable file") {
        // Gives the mode back, so the check shows the content is still the original.
        QVERIFY(::chmod(name.constData(), 0600) == 0);
        QCOMPARE(ReadBytes(path), unreadable);
    }
}

QTEST_GUILESS_MAIN(TestSpecialFiles)
#include "tst_specialfiles.moc"
