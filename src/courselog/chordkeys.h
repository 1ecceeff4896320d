#ifndef CHORDKEYS_H
#define CHORDKEYS_H

#include <QString>

class CJsonDefinitionFile;

// One chord of the chorded keyboard: a mask of 80 key bits plus a final flag. Key number n,
// from 1 to 80, is bit (n - 1) % 8 of Keys[(n - 1) / 8]. Key names come from the section "1.0"
// of the class-wide keyboard layout.
class CChordKeys
{
public:
    CChordKeys();

    void Clear();
    int KeyCount() const;

    // The layout for all chords; not owned, null allowed.
    static void SetKeyboardLayout(CJsonDefinitionFile *layout);

    bool HasUnderscoreKey() const;
    bool HasHashKey() const;
    bool HasOtherKeys() const;

    // 20 upper-case hexadecimal digits, most significant byte first, then " (final)" when asked.
    QString ToHex(bool withFinal) const;
    // The names of the set keys (the hexadecimal digits without a layout), then a line break
    // for a final chord when asked.
    QString ToText(bool withNewline) const;

    unsigned char Keys[10];
    bool Final;

private:
    bool HasKey(const QString &name) const;
    bool IsSet(int number) const;

    static CJsonDefinitionFile *Layout;
};

#endif // CHORDKEYS_H
