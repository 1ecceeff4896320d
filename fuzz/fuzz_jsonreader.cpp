// Reads arbitrary bytes as JSON; whatever reads successfully must write out and read back as the
// same values, doubles to the writer's six significant digits.
#include "courselogtesthelpers.h"
#include "jsonreader.h"
#include "jsonwriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    CJsonReader reader;
    bool ok = false;
    const QVariant value = reader.parse(bytes, &ok);
    if (!ok)
        return 0;

    const QByteArray written = CJsonWriter::Serialize(value, false);
    if (written.isNull())
        std::abort();
    const QVariant again = reader.parse(written, &ok);
    if (!ok || !CourseLogTest::SameValues(value, again))
        std::abort();
    return 0;
}
