#include "myhighlighter.h"

#include "examinediff.h"

#include <QFont>
#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

int CMyHighlighter::LastWordStart = -1;

namespace {

QTextCharFormat BoldFormat(Qt::GlobalColor color)
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(QBrush(color));
    return format;
}

bool AnyOn(const bool (&flags)[CMyHighlighter::SlotCount])
{
    return std::any_of(std::begin(flags), std::end(flags), [](bool on) { return on; });
}

bool IsSlot(int slot)
{
    return slot >= 0 && slot < CMyHighlighter::SlotCount;
}

// Each run after the one before it, as a comparison leaves them: a block's runs can be searched.
bool RunsInOrder(const QList<CDiffRun> &runs)
{
    int end = std::numeric_limits<int>::min();
    for (const CDiffRun &run : runs) {
        if (run.Length <= 0 || run.Start < end)
            return false;
        end = run.Start + run.Length;
    }
    return true;
}

} // namespace

// What a block was marked with: kept with the block, so that a re-mark can tell the blocks whose
// marks would change from those a re-mark would leave as they are.
class CMyHighlighter::BlockMarks : public QTextBlockUserData
{
public:
    QVector<Mark> Marks; // of the difference runs and the word marks
    int DiffFormatVersion = 0;
    bool OtherModes = false; // further modes marked the block too
};

template <typename T>
void CMyHighlighter::StoreAndRemark(T *member, const T &value)
{
    if (*member == value)
        return;
    *member = value;
    Remark();
}

CMyHighlighter::CMyHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    SlotFormat[0].setForeground(QBrush(Qt::darkGreen));
    SlotFormat[1].setUnderlineStyle(QTextCharFormat::SingleUnderline);
    SlotFormat[1].setUnderlineColor(Qt::green);
    SlotFormat[2].setForeground(QBrush(Qt::red));
    SlotFormat[3].setBackground(QBrush(QColor(200, 0, 0)));
}

CMyHighlighter::~CMyHighlighter() = default;

void CMyHighlighter::SetExamineDiff(CExamineDiff *examineDiff, bool side)
{
    ExamineDiff = examineDiff;
    Side = side;
    ++DiffFormatVersion;
    DiffFormat = QTextCharFormat();
    DiffFormat.setForeground(QBrush(Qt::red));
    if (!side) {
        DiffFormat.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        DiffFormat.setUnderlineColor(Qt::magenta);
    }
}

void CMyHighlighter::SetDiffMarking(bool on, bool limitExercise, bool limitInput)
{
    DiffMarking = on;
    LimitExercise = limitExercise;
    LimitInput = limitInput;
}

void CMyHighlighter::SetWordMark(int position, int length, int slot, bool noRemark,
                                 bool onlyOnWordChange, bool enabled)
{
    if (!IsSlot(slot))
        return;
    WordMarkEnabled[slot] = enabled;
    if (!StoreSlotMark(WordMarkPos, slot, position, length))
        return;
    if (onlyOnWordChange) {
        WordSpan word;
        if (!WordAt(document(), position, &word)) {
            LastWordStart = -1;
            return;
        }
        if (word.Start == LastWordStart)
            return;
        LastWordStart = word.Start;
    }
    if (!noRemark)
        Remark();
}

void CMyHighlighter::SetWordMark(int position, int slot, bool noRemark, bool onlyOnWordChange,
                                 bool enabled)
{
    SetWordMark(position, 1, slot, noRemark, onlyOnWordChange, enabled);
}

void CMyHighlighter::SetCursorMark(int wordNumber, int length, int slot, bool noRemark,
                                   bool enabled)
{
    if (!IsSlot(slot))
        return;
    CursorMarkEnabled[slot] = enabled;
    if (StoreSlotMark(CursorMarkPos, slot, wordNumber, length) && !noRemark)
        Remark();
}

void CMyHighlighter::SetCursorMark(int wordNumber, int slot, bool noRemark, bool enabled)
{
    SetCursorMark(wordNumber, 1, slot, noRemark, enabled);
}

void CMyHighlighter::SetLogMarking(bool on)
{
    LogMarking = on;
}

void CMyHighlighter::SetMarkLastBlocks(int blockCount, bool enabled)
{
    LastBlocksEnabled = enabled;
    StoreAndRemark(&LastBlockCount, blockCount);
}

void CMyHighlighter::SetMarkAt(int position, bool enabled)
{
    MarkAtEnabled = enabled;
    StoreAndRemark(&MarkAtPos, position);
}

void CMyHighlighter::SetMarkBefore(int position, bool enabled)
{
    MarkBeforeEnabled = enabled;
    StoreAndRemark(&MarkBeforePos, position);
}

void CMyHighlighter::SetLineWords(const QStringList &words, bool enabled)
{
    LineWordsEnabled = enabled;
    StoreAndRemark(&LineWords, words);
}

void CMyHighlighter::SetWordList(const QStringList &words, bool enabled)
{
    WordListEnabled = enabled;
    StoreAndRemark(&WordList, words);
}

bool CMyHighlighter::WordAt(QTextDocument *document, int position, WordSpan *word)
{
    if (position < 0 || document->isEmpty() || position >= document->characterCount())
        return false;
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.select(QTextCursor::WordUnderCursor);
    word->Start = cursor.selectionStart();
    word->StartInBlock = word->Start - cursor.block().position();
    word->Length = cursor.position() - word->Start;
    word->TrimmedLength = cursor.selectedText().trimmed().length();
    return true;
}

bool CMyHighlighter::NthWord(QTextDocument *document, int n, bool compensateBlocks,
                             WordSpan *word)
{
    if (n < 0 || document->isEmpty())
        return false;
    QTextCursor cursor(document);
    const auto selectAfterMoves = [&cursor, word](int moves) {
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::MoveAnchor, moves);
        word->Start = cursor.position();
        word->StartInBlock = cursor.positionInBlock();
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    };
    selectAfterMoves(n);
    // Each block break costs a NextWord move of its own: add one move per break passed.
    if (compensateBlocks) {
        const int largest = std::numeric_limits<int>::max();
        int blockNumber = 0;
        while (cursor.blockNumber() != blockNumber) {
            blockNumber = cursor.blockNumber();
            // Past the last word a move stops at the end: more moves than an int holds are not
            // needed.
            selectAfterMoves(n > largest - blockNumber ? largest : n + blockNumber);
        }
    }
    word->Length = cursor.position() - word->Start;
    word->TrimmedLength = cursor.selectedText().trimmed().length();
    return true;
}

void CMyHighlighter::slot_TextChanged()
{
    if (CursorMarkEnabled[0] || CursorMarkEnabled[1])
        Remark();
}

void CMyHighlighter::slot_DiffChanged()
{
    if (ExamineDiff && DiffMarking)
        Remark();
}

void CMyHighlighter::slot_BlockCountChanged(int NewBlockCount)
{
    Q_UNUSED(NewBlockCount)
    if (LastBlocksEnabled)
        Remark();
}

// A re-mark of the whole document re-marks every block with the state of now; the blocks whose
// marks stay the same need no re-mark. Only the blocks that hold marks now or that the state of
// now marks can change: their marks of the difference runs and the word marks are worked out
// and held against what the block was marked with. The further modes, which the program does
// not use, and the first re-mark (it also ends the one that Qt keeps pending from the
// highlighter's construction) re-mark the whole document.
void CMyHighlighter::Remark()
{
    if (!RemarkedBefore || OtherModesOn()) {
        RemarkedBefore = true;
        MarkedSpans.clear();
        rehighlight();
        return;
    }
    const bool runsInOrder =
        ExamineDiff && RunsInOrder(Side ? ExamineDiff->MissingRuns : ExamineDiff->ExtraRuns);
    const SlotWords words = FindSlotWords();
    std::vector<Span> spans = MarkSpans(words);
    for (const TrackedSpan &span : MarkedSpans)
        spans.push_back({span.Start.position(), span.End.position()});
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.From < b.From; });
    MarkedSpans.clear();

    QTextDocument *doc = document();
    int next = 0; // the first position of a block not looked at yet
    for (const Span &span : spans) {
        // A span that edits have emptied still meets the block at its place.
        const int to = qMax(span.To, span.From + 1);
        const int from = qMax(0, qMax(span.From, next));
        if (from >= to)
            continue;
        for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to;
             block = block.next()) {
            next = block.position() + block.length();
            QVector<Mark> marks = DiffMarks(block.position(), block.length() - 1, runsInOrder);
            AppendWordMarks(block, words, &marks);
            const auto *marked = dynamic_cast<const BlockMarks *>(block.userData());
            if (!marked || marked->OtherModes || marked->DiffFormatVersion != DiffFormatVersion
                || marked->Marks != marks)
                rehighlightBlock(block); // keeps its span when it holds marks
            else if (!marks.isEmpty())
                AddMarkedSpan(block.position(), next);
        }
    }
}

std::vector<CMyHighlighter::Span> CMyHighlighter::MarkSpans(const SlotWords &words) const
{
    std::vector<Span> spans;
    if (ExamineDiff && DiffMarking) {
        const QList<CDiffRun> &runs = Side ? ExamineDiff->MissingRuns : ExamineDiff->ExtraRuns;
        const bool limited = Side ? LimitExercise : LimitInput;
        const int limit = Side ? ExamineDiff->PosExercise : ExamineDiff->PosInput;
        for (const CDiffRun &run : runs) {
            if (limited && run.Start >= limit)
                continue;
            // A run of no or negative length marks what lies between its ends, if anything.
            const int end = run.Start + run.Length;
            spans.push_back({qMin(run.Start, end), qMax(run.Start, end) + 1});
        }
    }
    for (int i = 0; i < SlotCount; ++i) {
        if (words[i].Found)
            spans.push_back({words[i].Word.Start, words[i].Word.Start + 1});
    }
    return spans;
}

// Blocks come in in order, mostly: a span that meets the last one joins it. Each span begins
// where a block begins, and its start stays there when text is put in right there, so that
// edits inside the span, which may cut or join blocks, keep every block of it in it.
void CMyHighlighter::AddMarkedSpan(int from, int to)
{
    to = qMin(to, document()->characterCount() - 1); // a cursor's last place
    auto after = std::partition_point(MarkedSpans.begin(), MarkedSpans.end(),
                                      [from](const TrackedSpan &span) {
                                          return span.Start.position() <= from;
                                      });
    auto span = after;
    if (after != MarkedSpans.begin() && std::prev(after)->End.position() >= from) {
        span = std::prev(after);
        if (span->End.position() < to)
            span->End.setPosition(to);
    } else {
        TrackedSpan added{QTextCursor(document()), QTextCursor(document())};
        added.Start.setPosition(from);
        added.Start.setKeepPositionOnInsert(true);
        added.End.setPosition(qMax(from, to));
        span = MarkedSpans.insert(after, std::move(added));
    }
    // Spans it now reaches join it.
    auto next = std::next(span);
    while (next != MarkedSpans.end() && next->Start.position() <= span->End.position()) {
        if (next->End.position() > span->End.position())
            span->End.setPosition(next->End.position());
        ++next;
    }
    MarkedSpans.erase(std::next(span), next);
}

bool CMyHighlighter::OtherModesOn() const
{
    return AnyOn(CursorMarkEnabled) || LogMarking || LastBlocksEnabled || MarkAtEnabled
           || MarkBeforeEnabled || LineWordsEnabled || WordListEnabled;
}

void CMyHighlighter::highlightBlock(const QString &text)
{
    const QTextBlock block = currentBlock();
    QVector<Mark> marks = DiffMarks(block.position(), text.length(), false);
    ApplyMarks(marks, 0);
    if (AnyOn(CursorMarkEnabled))
        MarkCursors();
    const int wordMarks = marks.size();
    AppendWordMarks(block, FindSlotWords(), &marks);
    ApplyMarks(marks, wordMarks);

    auto *marked = dynamic_cast<BlockMarks *>(currentBlockUserData());
    if (!marked) {
        marked = new BlockMarks;
        setCurrentBlockUserData(marked);
    }
    marked->Marks = marks;
    marked->DiffFormatVersion = DiffFormatVersion;
    marked->OtherModes = OtherModesOn();
    if (!marks.isEmpty() || marked->OtherModes)
        AddMarkedSpan(block.position(), block.position() + block.length());

    if (LogMarking)
        MarkLogLine(text);
    if (LastBlocksEnabled)
        MarkLastBlocks(text);
    if (MarkAtEnabled)
        MarkAt();
    if (MarkBeforeEnabled)
        MarkBefore(text);
    if (LineWordsEnabled)
        MarkLineWords(text);
    if (WordListEnabled)
        MarkWordList(text);
}

// With the runs in order (as a comparison leaves them) the block's first run is searched for;
// otherwise every run is looked at.
QVector<CMyHighlighter::Mark> CMyHighlighter::DiffMarks(int blockStart, int length,
                                                        bool runsInOrder) const
{
    QVector<Mark> marks;
    if (!ExamineDiff || !DiffMarking)
        return marks;
    const int blockEnd = blockStart + length - 1;
    const QList<CDiffRun> &runs = Side ? ExamineDiff->MissingRuns : ExamineDiff->ExtraRuns;
    const bool limited = Side ? LimitExercise : LimitInput;
    const int limit = Side ? ExamineDiff->PosExercise : ExamineDiff->PosInput;
    auto run = runs.cbegin();
    if (runsInOrder) {
        run = std::partition_point(runs.cbegin(), runs.cend(), [blockStart](const CDiffRun &r) {
            return r.Start + r.Length <= blockStart;
        });
    }
    for (; run != runs.cend() && !(runsInOrder && run->Start > blockEnd); ++run) {
        const int end = run->Start + run->Length;
        if (end <= blockStart || run->Start > blockEnd || (limited && run->Start >= limit))
            continue;
        const int from = qMax(run->Start, blockStart);
        const int to = qMin(end - 1, blockEnd);
        marks.append({from - blockStart, to - from + 1, Mark::DiffMark});
    }
    return marks;
}

void CMyHighlighter::MarkCursors()
{
    // Slots 0 and 1 share one mark only while both are on: two slots that are off share
    // their position too, and slots 2 and 3 keep their own formats then.
    const bool merge = CursorMarkEnabled[0] && CursorMarkEnabled[1]
                       && CursorMarkPos[0] == CursorMarkPos[1];
    for (int i = 0; i < SlotCount; ++i) {
        WordSpan word;
        if (!CursorMarkEnabled[i] || !NthWord(document(), CursorMarkPos[i], true, &word)
            || !currentBlock().contains(word.Start))
            continue;
        // At most to the block's end, so that the end of the mark cannot overflow.
        const int count = qMin(MarkLen[i] >= 2 ? MarkLen[i] : qMax(1, word.TrimmedLength),
                               currentBlock().length() - word.StartInBlock);
        if (merge) {
            setFormat(word.StartInBlock, count, MergedSlotFormat());
            return;
        }
        setFormat(word.StartInBlock, count, SlotFormat[i]);
    }
}

CMyHighlighter::SlotWords CMyHighlighter::FindSlotWords() const
{
    SlotWords words;
    for (int i = 0; i < SlotCount; ++i)
        words[i].Found = WordMarkEnabled[i] && WordAt(document(), WordMarkPos[i], &words[i].Word);
    return words;
}

void CMyHighlighter::AppendWordMarks(const QTextBlock &block, const SlotWords &words,
                                     QVector<Mark> *marks) const
{
    for (int i = 0; i < SlotCount; ++i) {
        const WordSpan &word = words[i].Word;
        if (!words[i].Found || !block.contains(word.Start) || MarkLen[i] > 1)
            continue;
        const int count = qMax(1, word.TrimmedLength);
        // As with the word-number marks, slots 0 and 1 share one mark only while both are on;
        // slot 1 may point elsewhere in the same word.
        const bool merge = WordMarkEnabled[0] && WordMarkEnabled[1]
                           && (WordMarkPos[0] == WordMarkPos[1]
                               || (i == 0 && words[1].Found && words[1].Word.Start == word.Start));
        if (merge) {
            marks->append({word.StartInBlock, count, Mark::MergedMark});
            return;
        }
        marks->append({word.StartInBlock, count, i});
    }
}

void CMyHighlighter::ApplyMarks(const QVector<Mark> &marks, int from)
{
    for (int i = from; i < marks.size(); ++i) {
        const Mark &mark = marks.at(i);
        setFormat(mark.Start, mark.Count,
                  mark.Format == Mark::DiffMark     ? DiffFormat
                  : mark.Format == Mark::MergedMark ? MergedSlotFormat()
                                                    : SlotFormat[mark.Format]);
    }
}

void CMyHighlighter::MarkLogLine(const QString &text)
{
    static const struct {
        const char *Keyword;
        Qt::GlobalColor Color;
    } keywords[] = {
        {"Error", Qt::red},
        {"without prototype", Qt::red},
        {"Warning", Qt::magenta},
        {"SUCCESS", Qt::darkGreen},
    };
    for (const auto &keyword : keywords) {
        if (text.contains(QLatin1String(keyword.Keyword), Qt::CaseInsensitive)) {
            setFormat(0, text.length(), BoldFormat(keyword.Color));
            return;
        }
    }
}

void CMyHighlighter::MarkLastBlocks(const QString &text)
{
    // Block numbers from the last one backwards; a count of any size cannot overflow here.
    const int fromLast = document()->lastBlock().blockNumber() - currentBlock().blockNumber();
    if (LastBlockCount > 0 && fromLast < LastBlockCount)
        setFormat(0, text.length(), RangeFormat);
    else
        setFormat(0, text.length(), QTextCharFormat());
}

void CMyHighlighter::MarkAt()
{
    const QTextBlock block = currentBlock();
    if (MarkAtPos < 0 || block.position() > MarkAtPos)
        return;
    const int offset = qMin(MarkAtPos - block.position(), block.length());
    setFormat(offset, 1, PointFormat);
}

void CMyHighlighter::MarkBefore(const QString &text)
{
    const int blockStart = currentBlock().position();
    if (blockStart < MarkBeforePos)
        setFormat(0, qMin(MarkBeforePos - blockStart, text.length()), RangeFormat);
}

void CMyHighlighter::MarkLineWords(const QString &text)
{
    for (const QString &word : qAsConst(LineWords)) {
        if (text.contains(word, Qt::CaseInsensitive)) {
            setFormat(0, text.length(), BoldFormat(Qt::red));
            return;
        }
    }
}

void CMyHighlighter::MarkWordList(const QString &text)
{
    const QTextCharFormat format = BoldFormat(Qt::yellow);
    for (const QString &word : qAsConst(WordList)) {
        // The word is a pattern of its own: callers may pass regular expressions.
        const QRegExp pattern(QStringLiteral("\\b") + word + QStringLiteral("\\b"),
                              Qt::CaseInsensitive);
        if (!pattern.isValid())
            continue;
        int position = pattern.indexIn(text);
        // An empty match would never move the search on.
        while (position >= 0 && pattern.matchedLength() > 0) {
            setFormat(position, pattern.matchedLength(), format);
            position = pattern.indexIn(text, position + pattern.matchedLength());
        }
    }
}

QTextCharFormat CMyHighlighter::MergedSlotFormat() const
{
    QTextCharFormat format = SlotFormat[0];
    format.merge(SlotFormat[1]);
    return format;
}

bool CMyHighlighter::StoreSlotMark(int (&positions)[SlotCount], int slot, int position,
                                   int length)
{
    if (positions[slot] == position && MarkLen[slot] == length)
        return false;
    positions[slot] = position;
    MarkLen[slot] = length;
    return true;
}
