#include "courselogtesthelpers.h"
#include "jsondefinitionfile.h"
#include "jsonwriter.h"
#include "systemfixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace CourseLogTest;
using namespace SystemFixtures;

namespace {

constexpr int Rounds = 300;

// Documents of different lengths, so that a write in place that another one cuts short or runs
// past shows.
QVariantMap Document(const QString &writer, int round)
{
    return {{"1.0", QVariantMap{{"friendly", writer}}},
            {"notes", QString(round % 2 ? 4000 : 200, QChar(round % 2 ? 'b' : 'a'))}};
}

} // namespace

class TestConcurrentSaves : public QObject
{
    Q_OBJECT

private slots:
    void twoProcessesWriteInPlace();
};

// Two processes save a file with a second link, so in place, a few hundred times each, and one
// of them loads it between its saves: every load finds one whole document.
void TestConcurrentSaves::twoProcessesWriteInPlace()
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("keyboard.json");
    QVERIFY(WriteBytes(path, CJsonWriter::Serialize(Document("start", 0), false)));
    QVERIFY(::link(QFile::encodeName(path).constData(),
                   QFile::encodeName(dir.filePath("link.json")).constData())
            == 0);

    int child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        for (int round = 0; round < Rounds; ++round) {
            CJsonWriter writer;
            if (!writer.SaveFile(Document("child", round), path))
                _exit(1);
        }
        _exit(0);
    }
    QStringList failures;
    for (int round = 0; round < Rounds && failures.size() < 5; ++round) {
        CJsonWriter writer;
        if (!writer.SaveFile(Document("parent", round), path))
            failures += "save: " + writer.errorString();
        CJsonDefinitionFile definition;
        definition.FileName = path;
        const bool loaded = definition.Load(false);
        const QString friendly = definition.RootMap.value("1.0").toMap().value("friendly").toString();
        if (!loaded || !QStringList{"start", "child", "parent"}.contains(friendly))
            failures += QString("load %1: %2").arg(round).arg(definition.ErrorMessage);
        else if (definition.RootMap != Document(friendly, definition.RootMap.value("notes")
                                                                  .toString()
                                                                  .size() == 4000))
            failures += QString("load %1: a mixed document").arg(round);
    }
    int status = 0;
    waitpid(child, &status, 0);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

QTEST_GUILESS_MAIN(TestConcurrentSaves)
#include "tst_concurrentsaves.moc"
