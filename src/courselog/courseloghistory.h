#ifndef COURSELOGHISTORY_H
#define COURSELOGHISTORY_H

#include "singlepresetbase.h"

#include <QDateTime>
#include <QVariantList>

// The "history" section: one record per course section worked through, oldest first, with
// "section", "begin", "end", "type" and "chordane_serial". A section opened by BeginSection is
// recorded by EndSection.
class CCourseLogHistory : public CSinglePresetBase
{
public:
    explicit CCourseLogHistory(QVariantMap *root);

    // Keeps the list and an open section.
    void Clear() override;
    void FromMap(const QVariantMap &map) override;
    QVariantMap ToMap() const override;

    // Opens a course section now; one already open is replaced without being recorded.
    void BeginSection(int section, const QString &type, const QString &serial);
    // Records the open course section with the current time as its end.
    void EndSection();
    // Whether the first record, in list order, that ended at or after stamp ("yyyyMMddhhmmss")
    // has the type "section_continue"; true when there is none.
    bool IsContinuedSince(const QString &stamp) const;

    bool Open = false;
    QDateTime Begin;
    int Section = 0;
    QString Type;
    QString Serial;
    QVariantList List;
};

#endif // COURSELOGHISTORY_H
