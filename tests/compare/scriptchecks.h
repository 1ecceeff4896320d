#ifndef SCRIPTCHECKS_H
#define SCRIPTCHECKS_H

// Shared by the comparison tests: a longest common subsequence's length by dynamic programming,
// and the check that a printed edit script holds both texts in full.

#include "examinediff.h"

#include <QTest>

#include <algorithm>
#include <vector>

inline int LcsLength(const std::vector<int> &first, const std::vector<int> &second)
{
    std::vector<int> previous(second.size() + 1, 0);
    std::vector<int> row(second.size() + 1, 0);
    for (const int a : first) {
        for (size_t j = 0; j < second.size(); ++j)
            row[j + 1] = a == second[j] ? previous[j] + 1 : std::max(previous[j + 1], row[j]);
        std::swap(previous, row);
    }
    return previous.back();
}

inline void CompareRebuiltTexts(const QString &ses, const QString &exercise, const QString &typed)
{
    QString rebuiltExercise;
    QString rebuiltTyped;
    CExamineDiff::ParseSes(ses, &rebuiltExercise, nullptr, nullptr, &rebuiltTyped, nullptr,
                           nullptr);
    QCOMPARE(rebuiltExercise, exercise);
    QCOMPARE(rebuiltTyped, typed);
}

#endif // SCRIPTCHECKS_H
