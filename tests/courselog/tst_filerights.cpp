/*
 * Tests that saving or loading a course log or definition file keeps the file's rights. These
 * cover mode bits and owner when root or the owner saves, the POSIX ACL, a user extended
 * attribute, and names too long for a temporary file beside them. Each test builds a file in a
 * QTemporaryDir, sets its rights with system calls and runs one save or load through CCourseLog or
 * CJsonDefinitionFile. It then compares stat results and attributes with values taken before.
 * Inode numbers tell a replaced file from one written in place, and a directory listing shows that
 * nothing was left beside the file.
 */
#include "courselog.h"
#include "courselogtesthelpers.h"
#include "jsondefinitionfile.h"
#include "jsonwriter.h"
#include "systemfixtures.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace CourseLogTest;
using namespace SystemFixtures;

namespace {

// Returns the stat of path; if stat fails, the zero-initialised struct comes back, so st_ino and
// st_mode read as 0.
struct stat StatusOf(const QString &path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// The value of an extended attribute; null when the file has none of that name.
QByteArray Attribute(const QString &path, const char *name)
{
    const QByteArray file = QFile::encodeName(path);
    // Calling getxattr with a null buffer and size 0 asks only for the value's length; a negative
    // result, for a missing attribute or any other error, returns a null array.
    const ssize_t size = ::getxattr(file.constData(), name, nullptr, 0);
    if (size < 0)
        return QByteArray();
    QByteArray value(int(size), '\0');
    ::getxattr(file.constData(), name, value.data(), size_t(value.size()));
    return value;
}

// Loads the log at path, logs a word and closes it; true when the file then holds the word.
bool LogWord(const QString &path)
{
    CCourseLog log;
    log.Load(path);
    CCourseLogEntry entry = WordEntry();
    log.LogEntry(entry);
    log.Close();
    // The result rests on the error message alone: no error, or one starting with "File not
    // found", counts as success, which longNameSaved relies on for files not yet made; the content
    // is checked apart by HoldsLoggedWord.
    return log.Document.ErrorMessage.isEmpty() || log.Document.ErrorMessage.startsWith("File not found");
}

} // namespace

class TestFileRights : public QObject
{
    Q_OBJECT

private slots:
    void saveKeepsMode_data();
    void saveKeepsMode();
    void aclAndAttributesKept_data();
    void aclAndAttributesKept();
    void longNameSaved_data();
    void longNameSaved();
};

void TestFileRights::saveKeepsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("byOwner");
    // Modes are octal and the row names print them with %o, e.g. 02664 gives "2664 by root"; they
    // cover read-only files and the setuid (04000), setgid (02000) and sticky (01000) bits.
    for (int mode : {0444, 0400, 0654, 02664, 04744, 01644})
        QTest::addRow("%o by root", mode) << mode << false;
    // byOwner rows save as the file's owner rather than as root.
    for (int mode : {0644, 02664, 04744})
        QTest::addRow("%o by its owner", mode) << mode << true;
}

// The new file takes the old one's mode bits, setuid, setgid and sticky included, whoever saves.
void TestFileRights::saveKeepsMode()
{
    QFETCH(int, mode);
    QFETCH(bool, byOwner);
    if (geteuid() != 0)
        QSKIP("root hands the file to an ordinary user and saves files it does not own");

    const QTemporaryDir dir;
    const QString path = dir.filePath("log.json");
    const QByteArray name = QFile::encodeName(path);
    {
        CCourseLog log;
        QVERIFY(log.Save(path));
    }
    // The directory goes to NobodyUid as well, so a save run as that user can create files beside
    // the log; the test runs as root, so the temporary directory stays removable.
    QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), NobodyUid, NobodyGid) == 0);
    QVERIFY(::chown(name.constData(), NobodyUid, NobodyGid) == 0);
    QVERIFY(::chmod(name.constData(), mode_t(mode)) == 0);
    // The inode before the save, compared at the end to show the log was replaced by a new file
    // rather than rewritten.
    const ino_t before = StatusOf(path).st_ino;

    // The save runs through RunInChild, so becoming NobodyUid happens inside the lambda rather
    // than in the test's own code; the lambda's bytes are its only report, and only "saved"
    // passes.
    const QByteArray report = RunInChild([&] {
        if (byOwner && !BecomeUser(NobodyUid, NobodyGid))
            return QByteArray("could not become nobody");
        return QByteArray(LogWord(path) ? "saved" : "not saved");
    });
    QCOMPARE(report, QByteArray("saved"));
    QVERIFY(HoldsLoggedWord(path));
    const struct stat after = StatusOf(path);
    // Masked with 07777 to keep permission, setuid, setgid and sticky bits, and printed in base 8
    // so a mismatch reads as, say, 2644 against 2664.
    QCOMPARE(QString::number(after.st_mode & 07777, 8), QString::number(mode, 8));
    QCOMPARE(after.st_uid, NobodyUid);
    QCOMPARE(after.st_gid, NobodyGid);
    QVERIFY2(after.st_ino != before, "the file was not replaced");
}

void TestFileRights::aclAndAttributesKept_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *operation : {"course-log Close", "definition Save", "course-log UTF-16 load",
                                  "definition UTF-16 load"})
        QTest::newRow(operation) << QString(operation);
}

// A file shared through an ACL entry and carrying a user attribute keeps both, whatever writes
// it, and its group gains no rights through the ACL's mask.
void TestFileRights::aclAndAttributesKept()
{
    QFETCH(QString, operation);

    const QTemporaryDir dir;
    const QString path = dir.filePath("log.json");
    // Rows whose name ends in "load" start from a UTF-16 file, which loading rewrites; the others
    // start from UTF-8.
    const bool utf16 = operation.endsWith("load");
    const QVariantMap document{{"1.0", QVariantMap{{"friendly", "keys"}}}};
    const QByteArray text = CJsonWriter::Serialize(document, false);
    // The UTF-16 variant is the same text encoded as UTF-16LE with the UTF-16LE byte-order mark in
    // front.
    QVERIFY(WriteBytes(path, utf16 ? Encoded("UTF-16LE", "\xFF\xFE", QString::fromUtf8(text))
                                   : text));
    // Mode 0640 is set before the ACL: setfacl then sets the mask to rw for the daemon entry, and
    // from here on the mode's group bits show that mask.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    if (QProcess::execute("setfacl", {"-m", "u:daemon:rw", path}) != 0)
        QSKIP("no ACL can be set here (setfacl is in Debian's package acl)");
    if (::setxattr(QFile::encodeName(path).constData(), "user.note", "kept", 4, 0) != 0)
        QSKIP(qPrintable("this file system holds no user attributes: "
                         + QString::fromLocal8Bit(std::strerror(errno))));
    // The raw ACL is kept as bytes so the later comparison catches a change to any entry, the mask
    // included.
    const QByteArray acl = Attribute(path, "system.posix_acl_access");
    QVERIFY(!acl.isNull());
    // Full st_mode, file type included, taken after the ACL is set, so its group bits carry the
    // mask and the final check fails if a rewrite widens or narrows them.
    const mode_t mode = StatusOf(path).st_mode;

    if (operation == "course-log Close") {
        QVERIFY(LogWord(path));
        QVERIFY(HoldsLoggedWord(path));
    } else if (operation == "definition Save") {
        CJsonDefinitionFile definition;
        definition.FileName = path;
        definition.RootMap.insert("2.0", "more");
        QVERIFY2(definition.Save(), qPrintable(definition.ErrorMessage));
        QVERIFY(ReadBytes(path).contains("\"2.0\""));
    } else if (operation == "course-log UTF-16 load") {
        CCourseLog log;
        QVERIFY2(log.Load(path), qPrintable(log.Document.ErrorMessage));
        // Loading the UTF-16 file has rewritten it as the UTF-8 bytes the writer produced at the
        // start.
        QCOMPARE(ReadBytes(path), text);
        log.Opened = false; // what Close writes is the other row's
    } else {
        CJsonDefinitionFile definition;
        definition.FileName = path;
        QVERIFY2(definition.Load(false), qPrintable(definition.ErrorMessage));
        QCOMPARE(ReadBytes(path), text);
    }
    QCOMPARE(Attribute(path, "system.posix_acl_access"), acl);
    QCOMPARE(Attribute(path, "user.note"), QByteArray("kept"));
    QCOMPARE(QString::number(StatusOf(path).st_mode, 8), QString::number(mode, 8));
    // Only log.json remains, so no temporary or backup file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.json"});
}

void TestFileRights::longNameSaved_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("exists");
    // Each length is the whole name in bytes; 255 is the usual limit for one name on Linux file
    // systems, so near it no longer temporary name fits beside the file.
    for (int length : {248, 249, 250, 255}) {
        QTest::addRow("%d bytes, saved again", length) << length << true;
        QTest::addRow("%d bytes, new", length) << length << false;
    }
}

// Where no temporary name fits beside the file, it is written in place; a new one is made so.
void TestFileRights::longNameSaved()
{
    QFETCH(int, length);
    QFETCH(bool, exists);

    const QTemporaryDir dir;
    // length minus five 'l' characters plus ".json" makes the name exactly length bytes, e.g. 243
    // + 5 = 248.
    const QString name = QString(length - 5, QChar('l')) + ".json";
    const QString path = dir.filePath(name);
    // Rows marked exists create the file first with Save; the others leave LogWord to create it,
    // accepting its "File not found" error.
    if (exists) {
        CCourseLog log;
        QVERIFY2(log.Save(path), qPrintable(log.Document.ErrorMessage));
    }
    QVERIFY(LogWord(path));
    QVERIFY(HoldsLoggedWord(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    CCourseLog again;
    // A fresh log must load the file, so what was written is a whole document.
    QVERIFY2(again.Load(path), qPrintable(again.Document.ErrorMessage));
}

QTEST_GUILESS_MAIN(TestFileRights)
#include "tst_filerights.moc"
