/*
 * Implements a chord as a ten-byte mask of 80 key bits plus a final flag, and renders it as text.
 * Key names come from one layout shared by every chord, with hexadecimal digits when no layout is
 * set. The underscore and hash tests look their keys up by name in that layout, so without one
 * both report false.
 */
#include "chordkeys.h"

#include "jsondefinitionfile.h"

#include <QtGlobal>

#include <cstring>

namespace {
const QString LayoutSection = QStringLiteral("1.0");
const int KeyBits = 80;
}

CJsonDefinitionFile *CChordKeys::Layout = nullptr;

CChordKeys::CChordKeys()
{
    Clear();
}

void CChordKeys::Clear()
{
    std::memset(Keys, 0, sizeof Keys);
    Final = false;
}

int CChordKeys::KeyCount() const
{
    int count = 0;
    for (unsigned char byte : Keys)
        count += qPopulationCount(byte);
    return count;
}

void CChordKeys::SetKeyboardLayout(CJsonDefinitionFile *layout)
{
    Layout = layout;
}

bool CChordKeys::HasUnderscoreKey() const
{
    return HasKey(QStringLiteral("_"));
}

bool CChordKeys::HasHashKey() const
{
    return HasKey(QStringLiteral("#"));
}

bool CChordKeys::HasOtherKeys() const
{
    const int special = int(HasUnderscoreKey()) + int(HasHashKey());
    // Example: a chord with "_" and two other keys counts 3 against special 1, so it has other
    // keys.
    return KeyCount() > special;
}

QString CChordKeys::ToHex(bool withFinal) const
{
    QString hex;
    // The last byte comes first, so a chord holding only key 1 ends in "01".
    for (int i = int(sizeof Keys) - 1; i >= 0; --i)
        hex += QString::asprintf("%02X", Keys[i]);
    if (Final && withFinal)
        hex += QStringLiteral(" (final)");
    return hex;
}

QString CChordKeys::ToText(bool withNewline) const
{
    QString text;
    if (Layout) {
        // Names follow ascending key number and are joined with no separator.
        for (int number = 1; number <= KeyBits; ++number) {
            if (IsSet(number))
                text += Layout->NameOf(number, LayoutSection);
        }
    } else {
        text = ToHex(false);
    }
    if (Final && withNewline)
        text += QLatin1Char('\n');
    return text;
}

bool CChordKeys::HasKey(const QString &name) const
{
    return Layout && IsSet(Layout->NumberOf(name, LayoutSection));
}

// A number outside 1 to 80 names no key of the mask.
bool CChordKeys::IsSet(int number) const
{
    if (number < 1 || number > KeyBits)
        return false;
    const int bit = number - 1;
    // Example: key 10 is bit 9, which is bit 1 of Keys[1].
    return Keys[bit / 8] & (1u << (bit % 8));
}
