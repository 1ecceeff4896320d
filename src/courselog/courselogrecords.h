#ifndef COURSELOGRECORDS_H
#define COURSELOGRECORDS_H

#include "singlepresetbase.h"

#include <QDateTime>
#include <QVariantList>

// What the "chords" and "words" sections share: records of typed items, filed by name and then
// by group, oldest first. The section holds its document form as it was read, unknown members
// and records of other shapes included.
class CCourseLogRecords : public CSinglePresetBase
{
public:
    // Keeps the data.
    void Clear() override;
    void FromMap(const QVariantMap &map) override;
    QVariantMap ToMap() const override;

    QVariantMap Data;

protected:
    CCourseLogRecords(QVariantMap *root, const QString &key);

    // Appends a record with "text", "timestamp" (of when, or now when it is null), "pressed",
    // "ms", and "new" as the string "true" when known is false, to the list of group (or of
    // "details" when group is empty) under name. A loaded value of another kind at the name
    // or the group is left alone, and the record is then not filed.
    void AddRecord(const QString &name, const QString &group, bool known, const QString &text,
                   const QVariant &pressed, const QVariantList &ms, const QDateTime *when);
};

#endif // COURSELOGRECORDS_H
