/*
 * Moves the course and the user position between six flat fields and two nested maps of the same
 * shape. GroupFromMap reads one group and GroupToMap writes one. The constructor sets the defaults
 * through Clear, and a load overwrites all six fields.
 */
#include "courselogstate.h"

namespace {

const QString CourseKey = QStringLiteral("course");
const QString UserKey = QStringLiteral("user");
const QString SectionKey = QStringLiteral("section");
const QString PartKey = QStringLiteral("part");
const QString ItemKey = QStringLiteral("item");

void GroupFromMap(const QVariant &value, int &section, QString &part, QString &item)
{
    // A missing or non-map value gives an empty map, so section reads 0 and part and item are
    // empty.
    const QVariantMap group = value.toMap();
    section = group.value(SectionKey).toInt();
    part = group.value(PartKey).toString();
    item = group.value(ItemKey).toString();
}

QVariantMap GroupToMap(int section, const QString &part, const QString &item)
{
    return {{SectionKey, section}, {PartKey, part}, {ItemKey, item}};
}

} // namespace

CCourseLogState::CCourseLogState(QVariantMap *root)
    : CSinglePresetBase(root, QStringLiteral("state"))
{
    Clear();
}

void CCourseLogState::Clear()
{
    CourseSection = 0;
    CoursePart.clear();
    CourseItem.clear();
    UserSection = 0;
    UserPart.clear();
    UserItem.clear();
}

void CCourseLogState::FromMap(const QVariantMap &map)
{
    GroupFromMap(map.value(CourseKey), CourseSection, CoursePart, CourseItem);
    GroupFromMap(map.value(UserKey), UserSection, UserPart, UserItem);
}

QVariantMap CCourseLogState::ToMap() const
{
    // Both groups are always written, even when they hold only defaults.
    return {{CourseKey, GroupToMap(CourseSection, CoursePart, CourseItem)},
            {UserKey, GroupToMap(UserSection, UserPart, UserItem)}};
}
