/*
 * Keeps a list of worked course sections in the "history" section. BeginSection notes the start
 * time, section, type and serial and marks a section open; EndSection turns that into one record
 * appended to List and closes it. FromMap and ToMap move only List in and out of the "list"
 * member. The open section is never written out, and Clear leaves both it and List as they are.
 */
#include "courseloghistory.h"

CCourseLogHistory::CCourseLogHistory(QVariantMap *root)
    : CSinglePresetBase(root, QStringLiteral("history"))
{
}

void CCourseLogHistory::Clear()
{
}

void CCourseLogHistory::FromMap(const QVariantMap &map)
{
    List = map.value(QStringLiteral("list")).toList();
}

QVariantMap CCourseLogHistory::ToMap() const
{
    return {{QStringLiteral("list"), List}};
}

void CCourseLogHistory::BeginSection(int section, const QString &type, const QString &serial)
{
    Begin = QDateTime::currentDateTime();
    Section = section;
    Type = type;
    Serial = serial;
    Open = true;
}

void CCourseLogHistory::EndSection()
{
    // Without an open section, a second EndSection in a row included, nothing is added.
    if (!Open)
        return;
    const QVariantMap record{
        {QStringLiteral("section"), Section},
        {QStringLiteral("begin"), TimeStamp(Begin)},
        {QStringLiteral("end"), TimeStamp(QDateTime::currentDateTime())},
        {QStringLiteral("type"), Type},
        {QStringLiteral("chordane_serial"), Serial},
    };
    List.append(record);
    Open = false;
}

bool CCourseLogHistory::IsContinuedSince(const QString &stamp) const
{
    // Stamps compare as whole numbers: text that is not digits gives 0, which matches the first
    // record whose "end" reads 0 or more.
    const qint64 since = stamp.toLongLong();
    for (const QVariant &entry : List) {
        const QVariantMap record = entry.toMap();
        if (since <= record.value(QStringLiteral("end")).toString().toLongLong())
            return record.value(QStringLiteral("type")).toString()
                   == QLatin1String("section_continue");
    }
    return true;
}
