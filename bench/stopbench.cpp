#include "benchmarks.h"
#include "benchtexts.h"

#include "examinediff.h"
#include "examineresult.h"
#include "typistplace.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// An exercise and a typed text for Stop's judgement, and the exercise read as the typing box
// reads it when the exercise starts.
struct CJudged
{
    QString Exercise;
    QString Typed;
    CTypistPlace Place;
};

// The first 900 characters typed, then a passage of about skip characters left out, then 900
// characters more.
QString WithSkip(const QString &exercise, int skip)
{
    const int cut = exercise.indexOf(QLatin1Char(' '), 900);
    const int after = exercise.indexOf(QLatin1Char(' '), 900 + skip);
    return exercise.left(cut) + exercise.mid(after, 900);
}

// What Stop does once the exercise is read: the whole typed text placed in it, and classified.
void RunJudged(benchmark::State &state, const std::shared_ptr<CJudged> &judged)
{
    CExamineDiff diff;
    for (auto _ : state) {
        judged->Place.Explain(judged->Typed, true, &diff);
        CExamineResult result;
        result.Examine(diff, judged->Place.Exercise(), judged->Typed);
        benchmark::DoNotOptimize(result.Count());
    }
}

// One comparison of the whole texts.
void RunWhole(benchmark::State &state, const std::shared_ptr<CJudged> &judged)
{
    CExamineDiff diff;
    for (auto _ : state)
        benchmark::DoNotOptimize(diff.Compare(judged->Exercise, judged->Typed, true));
}

// Reading the exercise text into tokens and the index of its words.
void RunRead(benchmark::State &state, const std::shared_ptr<CJudged> &judged)
{
    CTypistPlace place;
    for (auto _ : state) {
        place.SetExercise(judged->Exercise, true);
        place.IndexWords();
    }
}

} // namespace

void RegisterStopJudgements(const CBenchTexts &texts)
{
    const QString exercise = texts.Exercise(1000000);
    const QString typed = texts.TypedWithShare(1800, 0.05).Typed;
    QString lastWordsChanged = typed;
    lastWordsChanged.chop(40);
    lastWordsChanged += QStringLiteral(" xqzw brood qqq lekker");
    // One paragraph over and over, so that every passage of the text comes again.
    QString repeating;
    while (repeating.size() < 1000000)
        repeating += exercise.left(2000) + QLatin1Char('\n');

    std::vector<std::pair<std::string, std::pair<QString, QString>>> cases = {
        {"5%", {exercise, typed}},
        {"last-words", {exercise, lastWordsChanged}},
        {"unrelated", {exercise, texts.Unrelated(1800).Typed}},
        {"repeating-skip-150KB", {repeating, WithSkip(repeating, 150000)}},
    };
    for (const auto &[name, skip] : std::vector<std::pair<std::string, int>>{
             {"skip-1KB", 1000}, {"skip-10KB", 10000}, {"skip-100KB", 100000},
             {"skip-500KB", 500000}})
        cases.push_back({name, {exercise, WithSkip(exercise, skip)}});

    for (const auto &[name, pair] : cases) {
        auto judged = std::make_shared<CJudged>();
        judged->Exercise = pair.first;
        judged->Typed = pair.second;
        judged->Place.SetExercise(judged->Exercise, true);
        judged->Place.IndexWords();
        Repeated(benchmark::RegisterBenchmark(("Judged/1MB/" + name).c_str(), RunJudged, judged));
        Repeated(benchmark::RegisterBenchmark(("Whole/1MB/" + name).c_str(), RunWhole, judged));
        if (name == "5%")
            Repeated(benchmark::RegisterBenchmark("Read/1MB", RunRead, judged));
    }
}
