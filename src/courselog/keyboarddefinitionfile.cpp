/*
 * Fills the name table under "/" with two lists in the same order: Keys, Number, Position and *,
 * number, pos.
 */
#include "keyboarddefinitionfile.h"

CKeyboardDefinitionFile::CKeyboardDefinitionFile()
{
    NameTable.insert(QStringLiteral("/"),
                     {{QStringLiteral("Keys"), QStringLiteral("Number"), QStringLiteral("Position")},
                      {QStringLiteral("*"), QStringLiteral("number"), QStringLiteral("pos")}});
}
