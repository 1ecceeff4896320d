/*
 * Ties the four log sections and the document loader to one shared root map. Load fills the map
 * and the sections read from it. Save has every section store into it before writing. Close ends
 * the open history section and saves, unless a failed load left an existing file that must be
 * kept. Sections are created in the map after each load, so they exist even when it failed.
 */
#include "courselog.h"

#include <QFileInfo>

CCourseLog::CSinglePresetDummy::CSinglePresetDummy(QVariantMap *root)
    : CSinglePresetBase(root)
{
}

// Empty: the dummy keeps no fields of its own.
void CCourseLog::CSinglePresetDummy::Clear()
{
}

void CCourseLog::CSinglePresetDummy::FromMap(const QVariantMap &)
{
}

QVariantMap CCourseLog::CSinglePresetDummy::ToMap() const
{
    return QVariantMap();
}

// The sections are constructed before Root, which is fine: they only keep its address.
CCourseLog::CCourseLog()
    : History(&Root), State(&Root), Chords(&Root), Words(&Root), Document(&Root)
{
    CreateMissing();
}

CCourseLog::~CCourseLog()
{
    Close();
}

bool CCourseLog::Load(QString path)
{
    const bool ok = Document.Load(path);
    // Only a file that exists yet failed to load is protected; a missing file is written on Close.
    KeepFile = !ok && QFileInfo::exists(Document.FileName);
    CreateMissing();
    if (ok)
        ReadAll();
    // Open even after a failed load, so entries can still be logged.
    Opened = true;
    return ok;
}

bool CCourseLog::Save(QString path)
{
    StoreAll();
    const bool saved = Document.Save(path);
    // The file that failed to load has now been replaced on purpose: Close writes it again.
    if (saved && (path.isEmpty() || QFileInfo(path) == QFileInfo(Document.FileName)))
        KeepFile = false;
    return saved;
}

void CCourseLog::Close()
{
    if (!Opened)
        return;
    // Ended before saving, so that Save, which stores History, writes the section already ended.
    History.EndSection();
    if (!KeepFile)
        Save(QString());
    Opened = false;
}

void CCourseLog::LogEntry(CCourseLogEntry &entry)
{
    if (entry.Logged)
        return;
    // Marked before the checks, so an entry skipped while closed or without chords is never logged
    // later.
    entry.Logged = true;
    if (!Opened || entry.Chords.isEmpty())
        return;
    if (entry.Kind == QLatin1String("chords")) {
        // Missing times count as 0.
        Chords.Add(entry.Name, entry.Group, entry.Known, entry.Text, entry.Chords.first(),
                   entry.Times.value(0), entry.Times.value(1), &entry.When);
    } else if (entry.Kind == QLatin1String("words")) {
        Words.Add(entry.Name, entry.Group, entry.Known, entry.Text, entry.Chords, entry.Times,
                  &entry.When);
    }
}

bool CCourseLog::IsLoaded() const
{
    return Opened;
}

void CCourseLog::StoreAll()
{
    History.Store();
    State.Store();
    Chords.Store();
    Words.Store();
}

bool CCourseLog::ReadAll()
{
    History.Read();
    State.Read();
    Chords.Read();
    Words.Read();
    // Always reports success.
    return true;
}

void CCourseLog::CreateMissing()
{
    History.CreateIfMissing();
    State.CreateIfMissing();
    Chords.CreateIfMissing();
    Words.CreateIfMissing();
}

void CCourseLog::SetRoot(const CCourseLog &other)
{
    Root = other.Root;
}
