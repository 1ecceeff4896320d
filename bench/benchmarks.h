#ifndef BENCHMARKS_H
#define BENCHMARKS_H

#include <benchmark/benchmark.h>

class CBenchTexts;

// Every benchmark runs a few times; the table takes the fastest run of each.
benchmark::internal::Benchmark *Repeated(benchmark::internal::Benchmark *benchmark);

// Compare, the plain path and one pass over the texts, named "<kind>/<typed size>/<changes>".
// Every benchmark counts the typed characters in "chars".
void RegisterComparisons(const CBenchTexts &texts);

// Examinations, keys, Spaces, read ticks and Stop in a real main window, named
// "<kind>/<exercise size>" ("-paragraph": the text as one paragraph). The windows live in the
// registered benchmarks: clear them while the application object still exists.
void RegisterWindowBenchmarks(const CBenchTexts &texts);

// Stop's judgement of a whole typed text in a 1 MB exercise already read ("Judged/1MB/<case>"),
// one comparison of the whole texts ("Whole/1MB/<case>") and the reading of the exercise
// ("Read/1MB").
void RegisterStopJudgements(const CBenchTexts &texts);

// The course log's text form of logs nested 100 and 1,000 arrays deep, named
// "Serialize/<levels>-deep", with the bytes written in "bytes".
void RegisterSerialization();

#endif // BENCHMARKS_H
