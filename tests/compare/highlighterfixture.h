#ifndef HIGHLIGHTERFIXTURE_H
#define HIGHLIGHTERFIXTURE_H

// Shared by the highlighter tests: a document with a counting highlighter, and the marks of a
// document read back from its block layouts as one character per position.

#include "examinediff.h"
#include "myhighlighter.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>
#include <QVector>

#include <functional>

class CCountingHighlighter : public CMyHighlighter
{
public:
    using CMyHighlighter::CMyHighlighter;

    int MarkedBlocks = 0;

protected:
    void highlightBlock(const QString &text) override
    {
        ++MarkedBlocks;
        CMyHighlighter::highlightBlock(text);
    }
};

struct CHighlighterFixture
{
    explicit CHighlighterFixture(const QString &text)
    {
        Document.setPlainText(text);
        Highlighter = new CCountingHighlighter(&Document);
        // The highlighter's construction schedules a re-mark of its own: let it pass.
        QCoreApplication::processEvents();
        TakeMarkedBlocks();
    }

    int TakeMarkedBlocks()
    {
        const int count = Highlighter->MarkedBlocks;
        Highlighter->MarkedBlocks = 0;
        return count;
    }

    void SetRuns(const QList<CDiffRun> &missing, const QList<CDiffRun> &extra)
    {
        Diff.MissingRuns = missing;
        Diff.ExtraRuns = extra;
    }

    CExamineDiff Diff; // outlives the document and its highlighter
    QTextDocument Document;
    CCountingHighlighter *Highlighter = nullptr; // owned by Document
};

using FixtureCall = std::function<void(CHighlighterFixture &)>;
Q_DECLARE_METATYPE(FixtureCall)

// Checks a found word against the test data's columns "start", "startInBlock", "length" and
// "trimmedLength".
inline void CompareWordSpan(const CMyHighlighter::WordSpan &word)
{
    QTEST(word.Start, "start");
    QTEST(word.StartInBlock, "startInBlock");
    QTEST(word.Length, "length");
    QTEST(word.TrimmedLength, "trimmedLength");
}

inline CDiffRun Run(int start, int length)
{
    CDiffRun run;
    run.Start = start;
    run.Length = length;
    return run;
}

inline QTextCharFormat Foreground(Qt::GlobalColor color)
{
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    return format;
}

inline QTextCharFormat Bold(Qt::GlobalColor color)
{
    QTextCharFormat format = Foreground(color);
    format.setFontWeight(75);
    return format;
}

// The formats the highlighter is expected to use, each with the character that stands for it.
inline const QVector<QPair<QChar, QTextCharFormat>> &MarkKeys()
{
    static const QVector<QPair<QChar, QTextCharFormat>> keys = [] {
        QTextCharFormat typedDiff = Foreground(Qt::red);
        typedDiff.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        typedDiff.setUnderlineColor(Qt::magenta);
        QTextCharFormat underline;
        underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        underline.setUnderlineColor(Qt::green);
        QTextCharFormat merged = underline;
        merged.setForeground(QBrush(Qt::darkGreen));
        QTextCharFormat background;
        background.setBackground(QBrush(QColor(200, 0, 0)));
        return QVector<QPair<QChar, QTextCharFormat>>{
            {'r', Foreground(Qt::red)},       // exercise-side differences, slot 2
            {'t', typedDiff},                 // typed-side differences
            {'g', Foreground(Qt::darkGreen)}, // slot 0
            {'u', underline},                 // slot 1
            {'m', merged},                    // slots 0 and 1 on one word
            {'b', background},                // slot 3
            {'E', Bold(Qt::red)},
            {'W', Bold(Qt::magenta)},
            {'S', Bold(Qt::darkGreen)},
            {'Y', Bold(Qt::yellow)},
        };
    }();
    return keys;
}

// One character per document position: '.' unmarked, '|' a block separator, the key of a
// known format, or '?' for any other format.
inline QString Marks(const QTextDocument &document)
{
    QString marks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString blockMarks(block.length() - 1, QLatin1Char('.'));
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            QChar key = QLatin1Char('?');
            // QTextFormat's own == also compares the order in which properties were set.
            for (const auto &known : MarkKeys()) {
                if (known.second.type() == range.format.type()
                    && known.second.properties() == range.format.properties())
                    key = known.first;
            }
            for (int i = range.start; i < range.start + range.length && i < blockMarks.size(); ++i)
                blockMarks[i] = key;
        }
        marks += blockMarks;
        if (block.next().isValid())
            marks += QLatin1Char('|');
    }
    return marks;
}

#endif // HIGHLIGHTERFIXTURE_H
