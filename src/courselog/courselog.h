#ifndef COURSELOG_H
#define COURSELOG_H

#include "courselogchords.h"
#include "courselogentry.h"
#include "courseloghistory.h"
#include "courselogstate.h"
#include "courselogwords.h"

#include <QVariantMap>

// One course-log file in memory: the sections "history", "state", "chords" and "words" of one
// JSON document. Load it, open course sections on History and log typed chords and words with
// LogEntry during the course; Close (or destruction) ends the open course section and writes
// the file.
class CCourseLog
{
public:
    // The whole document: loads and saves the root map, and keeps the file name and the error
    // text and line of the last load. Its key is empty, so it never stores into the map.
    class CSinglePresetDummy : public CSinglePresetBase
    {
    public:
        explicit CSinglePresetDummy(QVariantMap *root);

        void Clear() override;
        void FromMap(const QVariantMap &map) override;
        QVariantMap ToMap() const override;
    };

    CCourseLog();
    virtual ~CCourseLog();

    // Opens the log whatever the outcome; false when the file is missing, cannot be read or is
    // not a course log.
    bool Load(QString path);
    // Stores every section and writes the document to path, or to the file of the last load.
    bool Save(QString path);
    // Ends the open course section and writes the file of the last load. A file that exists
    // but failed to load is left as it is, until a Save to it succeeds.
    void Close();
    // Records an entry once, while the log is open and the entry holds a chord.
    void LogEntry(CCourseLogEntry &entry);
    bool IsLoaded() const;

    void StoreAll();
    bool ReadAll();
    void CreateMissing();
    // Takes a copy of the other log's document; the sections' fields are not read again.
    void SetRoot(const CCourseLog &other);

    CCourseLogHistory History;
    CCourseLogState State;
    CCourseLogChords Chords;
    CCourseLogWords Words;
    QVariantMap Root;
    bool Opened = false;
    CSinglePresetDummy Document;

private:
    Q_DISABLE_COPY(CCourseLog)

    // The last load found the file but could not read it, and no Save has replaced it since:
    // Close must not replace it.
    bool KeepFile = false;
};

#endif // COURSELOG_H
