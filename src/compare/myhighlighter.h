#ifndef MYHIGHLIGHTER_H
#define MYHIGHLIGHTER_H

#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVector>

#include <array>
#include <vector>

class CExamineDiff;
class QTextBlock;
class QTextDocument;

// Marks the difference runs of one side of a comparison, the next and the target word, and
// offers a few further marking modes (numbered words, log lines, ranges, line words, word lists).
class CMyHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    static constexpr int SlotCount = 4;

    // A word found in a document: where it starts and how long its selection is.
    struct WordSpan
    {
        int Start = -1;
        int StartInBlock = -1;
        int Length = 0;        // the selection, up to the next word start for numbered words
        int TrimmedLength = 0; // the selected text without surrounding white space
    };

    explicit CMyHighlighter(QTextDocument *document);
    ~CMyHighlighter() override;

    // side true: the exercise text (missing runs); false: the typed text (extra runs).
    void SetExamineDiff(CExamineDiff *examineDiff, bool side);
    void SetDiffMarking(bool on, bool limitExercise, bool limitInput);
    void SetWordMark(int position, int length, int slot, bool noRemark, bool onlyOnWordChange,
                     bool enabled);
    void SetWordMark(int position, int slot, bool noRemark, bool onlyOnWordChange, bool enabled);
    void SetCursorMark(int wordNumber, int length, int slot, bool noRemark, bool enabled);
    void SetCursorMark(int wordNumber, int slot, bool noRemark, bool enabled);
    void SetLogMarking(bool on);
    void SetMarkLastBlocks(int blockCount, bool enabled);
    void SetMarkAt(int position, bool enabled);
    void SetMarkBefore(int position, bool enabled);
    void SetLineWords(const QStringList &words, bool enabled);
    void SetWordList(const QStringList &words, bool enabled);

    static bool WordAt(QTextDocument *document, int position, WordSpan *word);
    static bool NthWord(QTextDocument *document, int n, bool compensateBlocks, WordSpan *word);

public slots:
    void slot_TextChanged();
    void slot_DiffChanged();
    void slot_BlockCountChanged(int NewBlockCount);

protected:
    void highlightBlock(const QString &text) override;

private:
    // One mark of the difference runs or the word marks: characters of a block and the format
    // they get (a slot, MergedMark or DiffMark).
    struct Mark
    {
        enum { MergedMark = SlotCount, DiffMark };
        int Start;
        int Count;
        int Format;
        bool operator==(const Mark &other) const
        {
            return Start == other.Start && Count == other.Count && Format == other.Format;
        }
    };
    // The word under each slot's position, for the slots that are on and find one.
    struct SlotWord
    {
        bool Found = false;
        WordSpan Word;
    };
    using SlotWords = std::array<SlotWord, SlotCount>;
    class BlockMarks;
    // Document positions from From up to To, not included.
    struct Span
    {
        int From;
        int To;
    };
    // A span whose ends move with the text.
    struct TrackedSpan
    {
        QTextCursor Start;
        QTextCursor End;
    };

    // Re-marks the blocks whose marks a re-mark of the whole document would change.
    void Remark();
    // Where the difference runs and the word marks of now fall.
    std::vector<Span> MarkSpans(const SlotWords &words) const;
    void AddMarkedSpan(int from, int to);
    bool OtherModesOn() const;
    QVector<Mark> DiffMarks(int blockStart, int length, bool runsInOrder) const;
    SlotWords FindSlotWords() const;
    void AppendWordMarks(const QTextBlock &block, const SlotWords &words,
                         QVector<Mark> *marks) const;
    void ApplyMarks(const QVector<Mark> &marks, int from);
    void MarkCursors();
    void MarkLogLine(const QString &text);
    void MarkLastBlocks(const QString &text);
    void MarkAt();
    void MarkBefore(const QString &text);
    void MarkLineWords(const QString &text);
    void MarkWordList(const QString &text);
    QTextCharFormat MergedSlotFormat() const;
    // False when the slot already had this position and length.
    bool StoreSlotMark(int (&positions)[SlotCount], int slot, int position, int length);
    template <typename T>
    void StoreAndRemark(T *member, const T &value);

    bool CursorMarkEnabled[SlotCount] = {false, false, false, false};
    bool WordMarkEnabled[SlotCount] = {false, false, false, false};
    bool DiffMarking = false;
    bool LogMarking = false;
    bool LastBlocksEnabled = false;
    bool MarkAtEnabled = false;
    bool MarkBeforeEnabled = false;
    bool LineWordsEnabled = false;
    bool WordListEnabled = false;
    int CursorMarkPos[SlotCount] = {-1, -1, -1, -1};
    int WordMarkPos[SlotCount] = {-1, -1, -1, -1};
    int MarkLen[SlotCount] = {0, 0, 0, 0}; // shared by word mark and word-number mark of a slot
    CExamineDiff *ExamineDiff = nullptr;   // not owned
    bool Side = false;
    bool LimitExercise = false;
    bool LimitInput = false;
    int LastBlockCount = 0;
    int MarkAtPos = -1;
    int MarkBeforePos = 0;
    QStringList LineWords;
    QStringList WordList;
    QTextCharFormat SlotFormat[SlotCount];
    QTextCharFormat DiffFormat;
    QTextCharFormat RangeFormat;
    QTextCharFormat PointFormat;
    int DiffFormatVersion = 0; // counts the changes of DiffFormat
    bool RemarkedBefore = false; // Remark has run
    // In order and apart: every block that holds marks of this highlighter meets one of them.
    std::vector<TrackedSpan> MarkedSpans;

    // The word start that SetWordMark last saw in its only-on-word-change mode, shared by every
    // highlighter and slot so that two calls reaching the same word re-mark only once.
    static int LastWordStart;
};

#endif // MYHIGHLIGHTER_H
