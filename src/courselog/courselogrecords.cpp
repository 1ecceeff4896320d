/*
 * Files typed-item records under a name and then a group inside Data. FromMap and ToMap copy Data
 * whole, so members this code never touches survive a load and a save. AddRecord builds the record
 * first, then checks the shape of what is already stored.
 */
#include "courselogrecords.h"

CCourseLogRecords::CCourseLogRecords(QVariantMap *root, const QString &key)
    : CSinglePresetBase(root, key)
{
}

void CCourseLogRecords::Clear()
{
}

void CCourseLogRecords::FromMap(const QVariantMap &map)
{
    Data = map;
}

QVariantMap CCourseLogRecords::ToMap() const
{
    return Data;
}

void CCourseLogRecords::AddRecord(const QString &name, const QString &group, bool known,
                                  const QString &text, const QVariant &pressed,
                                  const QVariantList &ms, const QDateTime *when)
{
    QVariantMap record;
    // A known item gets no "new" member at all, rather than "false".
    if (!known)
        record.insert(QStringLiteral("new"), QStringLiteral("true"));
    record.insert(QStringLiteral("text"), text);
    record.insert(QStringLiteral("timestamp"),
                  TimeStamp(when ? *when : QDateTime::currentDateTime()));
    record.insert(QStringLiteral("pressed"), pressed);
    record.insert(QStringLiteral("ms"), ms);

    const QString groupKey = group.isEmpty() ? QStringLiteral("details") : group;
    // A missing name defaults to an empty map, and a missing group to an empty list, so the first
    // record creates them.
    const QVariant nameValue = Data.value(name, QVariantMap());
    if (nameValue.userType() != QMetaType::QVariantMap)
        return;
    QVariantMap groups = nameValue.toMap();
    const QVariant groupValue = groups.value(groupKey, QVariantList());
    if (groupValue.userType() != QMetaType::QVariantList)
        return;
    // The nested map and list are copies, so each level is written back, innermost first.
    QVariantList records = groupValue.toList();
    records.append(record);
    groups.insert(groupKey, records);
    Data.insert(name, groups);
}
