#ifndef RATIOREPORTER_H
#define RATIOREPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Shows the benchmarks as the console does, one line for each, and keeps their times, so that
// the ratios of one run can be printed beside their targets at the end.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    // One line of the table: the time of one benchmark divided by that of another, each first
    // divided by its own divisor counter when one is named (a time per character, say).
    struct Ratio
    {
        std::string Label;
        std::string Numerator;
        std::string Denominator;
        std::string Divisor;  // counter name, or empty
        double Target = 0.0;  // 0: information only
        bool AtLeast = false; // the target is a lower bound, else an upper bound
    };

    void ReportRuns(const std::vector<Run> &runs) override;

    // Prints the table; false when a target is missed or a benchmark did not run.
    bool PrintTable(const std::vector<Ratio> &ratios) const;

private:
    struct Measured
    {
        double Time = 0.0; // real time per iteration, in nanoseconds
        std::map<std::string, double> Counters;
    };
    bool Value(const std::string &name, const std::string &divisor, double *value) const;

    std::map<std::string, Measured> Results;
};

#endif // RATIOREPORTER_H
