// Loads arbitrary bytes as a course-log file, logs a chord and a word into it and closes it.
// A document that loads must save again; a file that fails to load must be left byte for byte,
// whatever its encoding, after Close.
#include "courselog.h"
#include "fuzzfiles.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

CCourseLogEntry Entry(const QString &kind, const uint8_t *data, size_t size)
{
    CCourseLogEntry entry;
    entry.Kind = kind;
    entry.Name = QStringLiteral("name");
    entry.Known = size % 2;
    entry.When = QDateTime::currentDateTime();
    CChordKeys chord;
    std::memcpy(chord.Keys, data, qMin(size, sizeof chord.Keys));
    entry.Chords = {chord, chord};
    entry.Times = {int(size)};
    return entry;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(FuzzFiles::Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzFiles::FilePath(QStringLiteral("courselog.json"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    FuzzFiles::WriteFile(path, bytes);

    CCourseLog log;
    const bool loaded = log.Load(path);
    log.History.BeginSection(1, QStringLiteral("section_continue"), QString());
    log.History.IsContinuedSince(QStringLiteral("20240101000000"));
    CCourseLogEntry chord = Entry(QStringLiteral("chords"), data, size);
    CCourseLogEntry word = Entry(QStringLiteral("words"), data, size);
    log.LogEntry(chord);
    log.LogEntry(word);
    if (loaded && !log.Save(QString()))
        std::abort();
    log.Close();
    if (!loaded && FuzzFiles::ReadFile(path) != bytes)
        std::abort();
    return 0;
}
