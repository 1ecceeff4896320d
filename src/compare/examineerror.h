#ifndef EXAMINEERROR_H
#define EXAMINEERROR_H

#include <QString>

// The kind of a classified difference, stored as an int in CExamineError::Type.
enum ExamineErrorType {
    ErrorMissing = 0,          // exercise text that was not typed
    ErrorMissingSeparator = 1, // the same for white space and punctuation only
    ErrorExtra = 2,            // typed text the exercise does not have
    ErrorTypo = 3,             // exercise text replaced by other typed text
    ErrorCase = 4,             // a change in letter case only
    ErrorSeparatorOnly = 5,    // a change of white space and punctuation
    ErrorAccent = 6,           // a change in diacritics (and case) only
    ErrorNospace = 7,          // a word typed with a space inside it
    ErrorNospaceTypo = 8       // the same, and still different without the spaces
};

// One classified difference, placed in the exercise text.
class CExamineError
{
public:
    int Position = 0;
    QString Expected;
    QString Typed;
    int Type = ErrorMissing;

    // Findings are ordered by position alone.
    bool operator<(const CExamineError &other) const { return Position < other.Position; }
};

#endif // EXAMINEERROR_H
