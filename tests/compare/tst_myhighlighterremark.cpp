// A re-mark re-marks only the blocks whose marks change. These tests hold it to the re-mark of
// the whole document: right after any re-mark, marking every block again changes nothing.

#include "highlighterfixture.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QtTest>

namespace {

// The formats of every block, as the highlighter left them.
QVector<QVector<QTextLayout::FormatRange>> Formats(const QTextDocument &document)
{
    QVector<QVector<QTextLayout::FormatRange>> formats;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        formats << block.layout()->formats();
    return formats;
}

// Random difference runs over a text: in order as a comparison gives them, or in order with
// empty and negative lengths among them, or any way.
QList<CDiffRun> RandomRuns(QRandomGenerator &random, int textLength)
{
    const int kind = random.bounded(4);
    QList<CDiffRun> runs;
    int start = 0;
    for (int i = random.bounded(6); i > 0; --i) {
        CDiffRun run;
        run.Start = kind < 3 ? start + random.bounded(8) : random.bounded(-2, textLength + 3);
        run.Length = kind < 2 ? random.bounded(1, 9) : random.bounded(-4, 9);
        runs << run;
        start = run.Start + run.Length;
    }
    return runs;
}

} // namespace

class TestMyHighlighterRemark : public QObject
{
    Q_OBJECT

private slots:
    void remarkEqualsWholeDocumentRemark_data();
    void remarkEqualsWholeDocumentRemark();
    void runsOutOfOrderAreAllLookedAt();
};

void TestMyHighlighterRemark::remarkEqualsWholeDocumentRemark_data()
{
    QTest::addColumn<bool>("laidOut");
    QTest::newRow("a document alone") << false;
    QTest::newRow("a laid-out document, as in a text box") << true;
}

void TestMyHighlighterRemark::remarkEqualsWholeDocumentRemark()
{
    QFETCH(bool, laidOut);

    const QStringList words = {"the", "cat", "sat", "on", "mat", "a", "œuf", "\n", "\n", ", "};
    QRandomGenerator random(20261216);
    for (int document = 0; document < 400; ++document) {
        QString text;
        for (int i = random.bounded(25); i > 0; --i)
            text += words.at(random.bounded(words.size())) + QLatin1Char(' ');
        CHighlighterFixture fixture(text);
        if (laidOut)
            fixture.Document.documentLayout();
        CMyHighlighter *highlighter = fixture.Highlighter;
        highlighter->SetExamineDiff(&fixture.Diff, random.bounded(2));
        int wordMarks[CMyHighlighter::SlotCount] = {-1, -1, -1, -1};
        bool diffMarking = false;
        QStringList steps;

        for (int step = 0; step < 40; ++step) {
            const int length = fixture.Document.characterCount();
            const int position = random.bounded(-2, length + 2);
            bool remarks = false; // the step re-marks for sure
            switch (random.bounded(11)) {
            case 0: { // a new comparison state, shown at the next re-mark
                fixture.SetRuns(RandomRuns(random, length), RandomRuns(random, length));
                fixture.Diff.PosExercise = random.bounded(length + 1);
                fixture.Diff.PosInput = random.bounded(length + 1);
                steps << QStringLiteral("runs");
                break;
            }
            case 1:
            case 2:
                highlighter->slot_DiffChanged();
                remarks = diffMarking;
                steps << QStringLiteral("diff changed");
                break;
            case 3:
                diffMarking = random.bounded(4) != 0;
                highlighter->SetDiffMarking(diffMarking, random.bounded(2), random.bounded(2));
                steps << QStringLiteral("diff marking");
                break;
            case 4:
                highlighter->SetExamineDiff(&fixture.Diff, random.bounded(2));
                steps << QStringLiteral("side");
                break;
            case 5:
            case 6: { // a word mark; with a new position it re-marks for sure
                const int slot = random.bounded(CMyHighlighter::SlotCount);
                const bool noRemark = random.bounded(4) == 0;
                const bool onlyOnWordChange = random.bounded(3) == 0;
                const bool enabled = random.bounded(5) != 0;
                if (random.bounded(6) == 0)
                    highlighter->SetWordMark(position, 2, slot, noRemark, onlyOnWordChange,
                                             enabled);
                else
                    highlighter->SetWordMark(position, slot, noRemark, onlyOnWordChange, enabled);
                remarks = !noRemark && !onlyOnWordChange && wordMarks[slot] != position;
                wordMarks[slot] = position;
                steps << QStringLiteral("word mark %1 at %2").arg(slot).arg(position);
                break;
            }
            case 7: { // typing: in a laid-out document Qt re-marks the blocks the edit touches
                QTextCursor cursor(&fixture.Document);
                cursor.setPosition(qBound(0, position, length - 1));
                // Without a layout Qt re-marks nothing, and a block cut or joined at its start
                // may keep formats and records of different blocks: only a laid-out document, as
                // in a text box, gets those edits.
                switch (laidOut ? random.bounded(4) : 3 * random.bounded(2)) {
                case 0:
                    cursor.deletePreviousChar();
                    break;
                case 1: // a stretch replaced, across blocks too
                    cursor.setPosition(random.bounded(length), QTextCursor::KeepAnchor);
                    cursor.insertText(random.bounded(2) ? words.at(random.bounded(words.size()))
                                                        : QString());
                    break;
                case 2:
                    cursor.movePosition(QTextCursor::StartOfBlock);
                    cursor.insertText(words.at(random.bounded(words.size())));
                    break;
                default:
                    cursor.insertText(words.at(random.bounded(words.size())));
                    break;
                }
                steps << QStringLiteral("edit at %1").arg(position);
                break;
            }
            case 8: // a further mode on and off again
                highlighter->SetMarkAt(position, random.bounded(2));
                steps << QStringLiteral("mark at %1").arg(position);
                break;
            case 9:
                highlighter->SetLogMarking(random.bounded(3) == 0);
                steps << QStringLiteral("log marking");
                break;
            default:
                highlighter->rehighlight();
                remarks = true;
                steps << QStringLiteral("rehighlight");
                break;
            }
            if (!remarks)
                continue;
            const auto marked = Formats(fixture.Document);
            highlighter->rehighlight();
            QVERIFY2(Formats(fixture.Document) == marked,
                     qPrintable(QStringLiteral("document %1 \"%2\": %3")
                                    .arg(document)
                                    .arg(text, steps.join(QStringLiteral(", ")))));
        }
    }
}

// Only runs in order are searched for a block's first one: here a run of negative length lies
// before one that the block needs.
void TestMyHighlighterRemark::runsOutOfOrderAreAllLookedAt()
{
    CHighlighterFixture fixture(QStringLiteral("abcdefgh\nij"));
    fixture.Highlighter->SetExamineDiff(&fixture.Diff, true);
    fixture.Highlighter->SetDiffMarking(true, false, false);
    fixture.Highlighter->slot_DiffChanged();
    QCOMPARE(Marks(fixture.Document), QStringLiteral("........|.."));

    fixture.SetRuns({Run(9, -8), Run(2, 1)}, {});
    fixture.Highlighter->slot_DiffChanged();
    QCOMPARE(Marks(fixture.Document), QStringLiteral("..r.....|.."));
}

QTEST_MAIN(TestMyHighlighterRemark)

#include "tst_myhighlighterremark.moc"
