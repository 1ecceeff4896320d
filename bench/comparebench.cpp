/*
 * Registers the comparison benchmarks and supplies Repeated, the common setup that every
 * registered benchmark passes through. For each case, Compare and ComparePlain time the same
 * exercise and typed pair. Where requested, LinearPass times only the reading of both texts,
 * giving a floor to set Compare against. Each benchmark records the typed length as the chars
 * counter, which the ratio table divides by.
 */
#include "benchmarks.h"
#include "benchtexts.h"

#include "examinediff.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

void SetCharacters(benchmark::State &state, const CBenchTexts::Typing &typing)
{
    state.counters["chars"] = double(typing.Typed.size());
}

void RunCompare(benchmark::State &state, const CBenchTexts::Typing &typing)
{
    // One differ serves all iterations, so its construction stays out of the measured time.
    CExamineDiff diff;
    for (auto _ : state)
        benchmark::DoNotOptimize(diff.Compare(typing.Exercise, typing.Typed, true));
    SetCharacters(state, typing);
}

void RunComparePlain(benchmark::State &state, const CBenchTexts::Typing &typing)
{
    CExamineDiff diff;
    for (auto _ : state)
        benchmark::DoNotOptimize(diff.ComparePlain(typing.Exercise, typing.Typed, true));
    SetCharacters(state, typing);
}

// The least work that reading both texts takes.
void RunLinearPass(benchmark::State &state, const CBenchTexts::Typing &typing)
{
    for (auto _ : state) {
        // Summing the code units gives the loop a result that DoNotOptimize keeps, so the reading
        // cannot be dropped.
        uint sum = 0;
        for (const QString *text : {&typing.Exercise, &typing.Typed}) {
            for (const QChar c : *text)
                sum += c.unicode();
        }
        benchmark::DoNotOptimize(sum);
    }
    SetCharacters(state, typing);
}

void RegisterCase(const std::string &suffix, const CBenchTexts::Typing &typing, bool linearPass)
{
    Repeated(benchmark::RegisterBenchmark(("Compare" + suffix).c_str(), RunCompare, typing));
    Repeated(benchmark::RegisterBenchmark(("ComparePlain" + suffix).c_str(), RunComparePlain,
                                          typing));
    if (linearPass)
        Repeated(benchmark::RegisterBenchmark(("LinearPass" + suffix).c_str(), RunLinearPass,
                                              typing));
}

} // namespace

benchmark::internal::Benchmark *Repeated(benchmark::internal::Benchmark *benchmark)
{
    const auto fastest = [](const std::vector<double> &times) {
        return *std::min_element(times.begin(), times.end());
    };
    // Reports in microseconds, runs each repetition for at least 0.2 s, repeats five times and
    // adds a min statistic that takes the fastest, with only the aggregates reported.
    return benchmark->Unit(benchmark::kMicrosecond)
        ->MinTime(0.2)
        ->Repetitions(5)
        ->ComputeStatistics("min", fastest)
        ->ReportAggregatesOnly(true);
}

void RegisterComparisons(const CBenchTexts &texts)
{
    const std::vector<std::pair<std::string, int>> sizes = {
        {"2KB", 2000}, {"18KB", 18000}, {"72KB", 72000}};
    const std::vector<std::pair<std::string, double>> shares = {
        {"0%", 0.0}, {"1%", 0.01}, {"5%", 0.05}};
    // Three sizes by four variants give twelve cases, each with all three benchmarks, such as
    // Compare/18KB/5%.
    for (const auto &[size, characters] : sizes) {
        std::vector<std::pair<std::string, CBenchTexts::Typing>> cases;
        for (const auto &[share, probability] : shares)
            cases.emplace_back(share, texts.TypedWithShare(characters, probability));
        cases.emplace_back("20words", texts.TypedWithCount(characters, 20));

        for (const auto &[variant, typing] : cases)
            RegisterCase("/" + size + "/" + variant, typing, true);
    }
    // Texts that differ past dtl's limit of path points, and tokens alike in many places.
    RegisterCase("/6.9KB/swapped", texts.SwappedHalves(6900), false);
    RegisterCase("/18KB/unrelated", texts.Unrelated(18000), false);
    // 6400 numbers of ten digits joined by spaces make 6400 × 11 - 1 = 70399 characters, the 70KB
    // in the name.
    RegisterCase("/70KB/numbers", texts.LookAlikeNumbers(6400), false);
}
