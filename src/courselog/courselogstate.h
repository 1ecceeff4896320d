#ifndef COURSELOGSTATE_H
#define COURSELOGSTATE_H

#include "singlepresetbase.h"

// The "state" section: where the course and the user stand, each as a section number, a part
// and an item, under "course" and "user".
class CCourseLogState : public CSinglePresetBase
{
public:
    explicit CCourseLogState(QVariantMap *root);

    void Clear() override;
    // Sets all six fields; missing or unconvertible values give 0 and empty texts.
    void FromMap(const QVariantMap &map) override;
    // Exactly "course" and "user", each with "section", "part" and "item".
    QVariantMap ToMap() const override;

    int CourseSection = 0;
    QString CoursePart;
    QString CourseItem;
    int UserSection = 0;
    QString UserPart;
    QString UserItem;
};

#endif // COURSELOGSTATE_H
