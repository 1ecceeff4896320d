// Loads arbitrary bytes as a keyboard definition file, plain and raw, and prints chords with it
// as the layout. A document that loads must save again; a file that fails to load is left byte
// for byte.
#include "chordkeys.h"
#include "fuzzfiles.h"
#include "keyboarddefinitionfile.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // qUncompress warns about every damaged stream.
    qInstallMessageHandler(FuzzFiles::Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    CKeyboardDefinitionFile layout;
    layout.FileName = FuzzFiles::FilePath(QStringLiteral("keyboard.json"));

    for (bool raw : {false, true}) {
        FuzzFiles::WriteFile(layout.FileName, bytes);
        const bool loaded = layout.Load(raw);
        if (loaded ? !layout.Save() : FuzzFiles::ReadFile(layout.FileName) != bytes)
            std::abort();
    }

    CChordKeys chord;
    std::memcpy(chord.Keys, data, qMin(size, sizeof chord.Keys));
    chord.Final = size % 2;
    CChordKeys::SetKeyboardLayout(&layout);
    chord.HasOtherKeys();
    chord.ToText(true);
    CChordKeys::SetKeyboardLayout(nullptr);
    return 0;
}
