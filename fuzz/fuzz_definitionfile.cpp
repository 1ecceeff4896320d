// Loads arbitrary bytes as a keyboard definition file, plain and raw, and prints chords with it
// as the layout. A document that loads must save again.
#include "chordkeys.h"
#include "keyboarddefinitionfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

QString FilePath()
{
    static const QTemporaryDir dir;
    return dir.filePath(QStringLiteral("keyboard.json"));
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // qUncompress warns about every damaged stream.
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    CKeyboardDefinitionFile layout;
    layout.FileName = FilePath();

    for (bool raw : {false, true}) {
        WriteFile(layout.FileName, bytes);
        if (layout.Load(raw) && !layout.Save())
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
