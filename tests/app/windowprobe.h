#ifndef WINDOWPROBE_H
#define WINDOWPROBE_H

// Small helpers for tests that drive the main window: widgets by object name, the marks a
// highlighter left in a text view, the recorded event types and the meta-object slot calls.

#include "eventrecorder.h"
#include "runevents.h"

#include <QByteArray>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QWidget>

namespace WindowProbe {

// The form's widget of that name; a missing one stops the test run with its name.
template <typename T = QWidget>
T *Find(const QObject &window, const char *name)
{
    T *widget = window.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget named %s of the expected class", name);
    return widget;
}

// Calls a slot, private ones included, the way a timer or signal would.
inline bool Invoke(QObject *receiver, const char *slot)
{
    return QMetaObject::invokeMethod(receiver, slot, Qt::DirectConnection);
}

// The highlighter formats covering a document position, merged in their order.
inline QTextCharFormat MarkAt(const QPlainTextEdit *edit, int position)
{
    const QTextBlock block = edit->document()->findBlock(position);
    QTextCharFormat merged;
    const QVector<QTextLayout::FormatRange> ranges = block.layout()->formats();
    for (const QTextLayout::FormatRange &range : ranges) {
        const int inBlock = position - block.position();
        if (inBlock >= range.start && inBlock < range.start + range.length)
            merged.merge(range.format);
    }
    return merged;
}

inline bool IsMarked(const QPlainTextEdit *edit)
{
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        if (!block.layout()->formats().isEmpty())
            return true;
    }
    return false;
}

inline QStringList EventTypes(const EventRecorder &recorder)
{
    QStringList types;
    for (const QVariantMap &event : recorder.Events())
        types << event.value(RunEvents::TypeKey).toString();
    return types;
}

inline QStringList EventValues(const EventRecorder &recorder, const QString &type)
{
    QStringList values;
    for (const QVariantMap &event : recorder.EventsOfType(type))
        values << event.value(RunEvents::ValueKey).toString();
    return values;
}

} // namespace WindowProbe

#endif // WINDOWPROBE_H
