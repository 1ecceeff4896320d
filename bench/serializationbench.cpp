#include "benchmarks.h"

#include "jsonwriter.h"

#include <QVariant>

#include <string>

namespace {

// A log nested levels arrays deep: the text grows with the square of the depth, as each line is
// indented by its level.
QVariant DeepLog(int levels)
{
    QVariant nested = QVariantList{QStringLiteral("bottom")};
    for (int level = 1; level < levels; ++level)
        nested = QVariantList{nested, level};
    return QVariantMap{{QStringLiteral("notes"), nested}};
}

void RunSerialize(benchmark::State &state, const QVariant &document)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray text = CJsonWriter::Serialize(document, false);
        bytes = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

void RegisterSerialization()
{
    for (int levels : {100, 1000}) {
        Repeated(benchmark::RegisterBenchmark(("Serialize/" + std::to_string(levels) + "-deep").c_str(),
                                              RunSerialize, DeepLog(levels)));
    }
}
