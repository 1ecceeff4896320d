#include "textsnapshot.h"

#include <QtGlobal>

CTextSnapshot::CTextSnapshot(const QString &text, int offset)
    : Text(text), Offset(offset)
{
}

void CTextSnapshot::Clear()
{
    Text = QString();
    Offset = 0;
}

bool CTextSnapshot::EndsBefore(const CTextSnapshot &other) const
{
    return other.Offset >= Offset + Text.length();
}

// The later window replaces this one from its own offset on; a negative offset means "not placed yet".
void CTextSnapshot::Merge(const CTextSnapshot &later)
{
    if (Offset < 0)
        Offset = later.Offset;
    Text.truncate(qMax(0, later.Offset - Offset));
    Text += later.Text;
}
