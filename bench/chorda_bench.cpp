// The examination's costs, measured in one run so that the ratios between them hold: the
// comparison against its plain reference and against one pass over the texts at several sizes,
// and whole examinations and keys in a main window with a short and a long exercise text. The
// printed table sets each ratio beside its target.

#include "benchmarks.h"
#include "benchtexts.h"
#include "ratioreporter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<CRatioReporter::Ratio> Ratios()
{
    std::vector<CRatioReporter::Ratio> ratios;
    for (const std::string size : {"18KB", "72KB"}) {
        for (const std::string share : {"1%", "5%"}) {
            const std::string suffix = "/" + size + "/" + share;
            ratios.push_back({"Compare faster than the plain path, " + size + ", " + share
                                  + " changed",
                              "ComparePlain" + suffix, "Compare" + suffix, "", 4.0, true});
        }
    }
    ratios.push_back({"Compare faster than the plain path, 6.9KB, swapped",
                      "ComparePlain/6.9KB/swapped", "Compare/6.9KB/swapped", "", 1.0, true});
    ratios.push_back({"Compare faster than the plain path, 18KB, unrelated",
                      "ComparePlain/18KB/unrelated", "Compare/18KB/unrelated", "", 1.0, true});
    ratios.push_back({"Compare faster than the plain path, 70KB, numbers alike",
                      "ComparePlain/70KB/numbers", "Compare/70KB/numbers", "", 4.0, true});
    ratios.push_back({"Compare time per char, 72KB / 2KB, 20 changed words", "Compare/72KB/20words",
                      "Compare/2KB/20words", "chars", 1.5, false});
    ratios.push_back({"Examination, 1MB / 2KB exercise, 1.8KB typed", "Examination/1MB",
                      "Examination/2KB", "", 1.5, false});
    ratios.push_back({"Non-Space key, 1MB / 2KB exercise, 1.8KB typed", "Key/1MB", "Key/2KB", "",
                      1.5, false});
    ratios.push_back({"Stop / examination, 1MB exercise, 1.8KB typed", "Stop/1MB",
                      "Examination/1MB", "", 20.0, false});
    for (const std::string variant : {"5%", "last-words", "skip-1KB", "skip-10KB", "skip-100KB",
                                      "skip-500KB", "unrelated", "repeating-skip-150KB"}) {
        ratios.push_back({"Stop's judgement / whole comparison, 1MB, " + variant,
                          "Judged/1MB/" + variant, "Whole/1MB/" + variant, "", 2.0, false});
    }
    ratios.push_back({"Reading the exercise / whole comparison, 1MB", "Read/1MB", "Whole/1MB/5%",
                      "", 0.0, false});
    ratios.push_back({"Examination, 1MB word list / 1MB prose, 1.8KB typed",
                      "Examination/1MB-words", "Examination/1MB", "", 1.5, false});
    ratios.push_back({"Examination going on, 34KB / 2KB typed, 20 changed words",
                      "GoingOn/34KB", "GoingOn/2KB", "", 3.0, false});
    ratios.push_back({"Serialize time per byte, 1,000-deep / 100-deep log", "Serialize/1000-deep",
                      "Serialize/100-deep", "bytes", 2.0, false});
    for (const std::string size : {"2KB", "18KB", "72KB"}) {
        for (const std::string variant : {"5%", "20words"}) {
            const std::string suffix = "/" + size + "/" + variant;
            ratios.push_back({"Compare / one pass over both texts, " + size + ", " + variant,
                              "Compare" + suffix, "LinearPass" + suffix, "", 0.0, false});
        }
    }
    return ratios;
}

} // namespace

int main(int argc, char **argv)
{
    // The window's pictures are compiled into the app library.
    Q_INIT_RESOURCE(res);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The repetitions of all benchmarks run interleaved, so that a busy spell of the machine
    // does not fall on one side of a ratio. Later arguments may override this.
    std::vector<char *> arguments(argv, argv + argc);
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaving);
    argc = int(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);

    const CBenchTexts texts;
    RegisterComparisons(texts);
    RegisterWindowBenchmarks(texts);
    RegisterStopJudgements(texts);
    RegisterSerialization();

    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool met = reporter.PrintTable(Ratios());
    benchmark::ClearRegisteredBenchmarks();
    benchmark::Shutdown();
    return met ? 0 : 1;
}
