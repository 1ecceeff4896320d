#ifndef KEYBOARDDEFINITIONFILE_H
#define KEYBOARDDEFINITIONFILE_H

#include "jsondefinitionfile.h"

// The keyboard definition document with its name table filled in.
class CKeyboardDefinitionFile : public CJsonDefinitionFile
{
public:
    CKeyboardDefinitionFile();
};

#endif // KEYBOARDDEFINITIONFILE_H
