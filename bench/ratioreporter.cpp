/*
 * Collects each benchmark's fastest time while passing the shown runs on to the console output,
 * then computes the ratios from those times. ReportRuns must have seen every run before PrintTable
 * is called. PrintTable looks up each ratio's two names through Value and compares their quotient
 * with the ratio's target.
 */
#include "ratioreporter.h"

#include <cstdio>

namespace {

double Nanoseconds(double time, benchmark::TimeUnit unit)
{
    // Converts Google Benchmark time units to nanoseconds; values already in nanoseconds pass
    // through unchanged.
    switch (unit) {
    case benchmark::kSecond:
        return time * 1e9;
    case benchmark::kMillisecond:
        return time * 1e6;
    case benchmark::kMicrosecond:
        return time * 1e3;
    default:
        return time;
    }
}

} // namespace

void CRatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    // With repetitions the fastest one stands for the benchmark: the machine's other work only
    // ever adds time. Without, the one run does.
    std::vector<Run> shown;
    for (const Run &run : runs) {
        const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
        // Failed runs and every aggregate but min are skipped; a later run under the same function
        // name overwrites an earlier one's time.
        if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !fastest))
            continue;
        shown.push_back(run);
        Measured &measured = Results[run.run_name.function_name];
        measured.Time = Nanoseconds(run.GetAdjustedRealTime(), run.time_unit);
        for (const auto &[name, counter] : run.counters)
            measured.Counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(shown);
}

bool CRatioReporter::Value(const std::string &name, const std::string &divisor, double *value) const
{
    const auto found = Results.find(name);
    if (found == Results.end())
        return false;
    *value = found->second.Time;
    // With a divisor, the time becomes a time per counter unit: 9000 ns over a chars counter of
    // 72000 is 0.125 ns per character. A missing or nonpositive counter counts as not measured.
    if (!divisor.empty()) {
        const auto counter = found->second.Counters.find(divisor);
        if (counter == found->second.Counters.end() || counter->second <= 0)
            return false;
        *value /= counter->second;
    }
    return true;
}

bool CRatioReporter::PrintTable(const std::vector<Ratio> &ratios) const
{
    // A Markdown table.
    const auto row = [](const std::string &label, const std::string &measured,
                        const std::string &target, const std::string &verdict) {
        std::printf("| %-56s | %8s | %7s | %-12s |\n", label.c_str(), measured.c_str(),
                    target.c_str(), verdict.c_str());
    };
    std::printf("\n");
    row("ratio", "measured", "target", "");
    row(":--", "--:", "--:", ":--");

    bool allMet = true;
    for (const Ratio &ratio : ratios) {
        double numerator = 0.0;
        double denominator = 0.0;
        if (!Value(ratio.Numerator, ratio.Divisor, &numerator)
            || !Value(ratio.Denominator, ratio.Divisor, &denominator) || denominator <= 0) {
            row(ratio.Label, "-", "", "not measured");
            // A missing value fails the result only for a ratio with a target; information rows
            // may be absent without failing.
            allMet = allMet && ratio.Target <= 0;
            continue;
        }
        const double value = numerator / denominator;
        char measured[32];
        std::snprintf(measured, sizeof measured, "%.2f", value);
        if (ratio.Target <= 0) {
            row(ratio.Label, measured, "", "information");
            continue;
        }
        char target[32];
        std::snprintf(target, sizeof target, "%s %.1f", ratio.AtLeast ? ">=" : "<=", ratio.Target);
        // ComparePlain at 400 µs over Compare at 80 µs measures 5.00, which meets a lower bound of
        // 4.0.
        const bool met = ratio.AtLeast ? value >= ratio.Target : value <= ratio.Target;
        row(ratio.Label, measured, target, met ? "met" : "MISSED");
        allMet = allMet && met;
    }
    return allMet;
}
