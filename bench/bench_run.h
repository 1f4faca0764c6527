// The benchmarks' run: Google Benchmark's flags, every matching benchmark,
// and an exit code that fails when a benchmark reported an error (Google
// Benchmark itself answers 0 after state.SkipWithError).
//
// WEXO_BENCH_SMOKE=1 (the test build's run of each benchmark once) cuts the
// iterations and minimum times a benchmark sets for itself, which would
// otherwise override --benchmark_min_time.
#pragma once
#include <benchmark/benchmark.h>

int RunBenchmarks(int argc, char** argv);

bool BenchSmokeRun();
// n, or 1 in a smoke run.
inline benchmark::IterationCount BenchIterations(benchmark::IterationCount n) { return BenchSmokeRun() ? 1 : n; }
// seconds, or a nanosecond (one round of the first estimate) in a smoke run.
inline double BenchMinTime(double seconds) { return BenchSmokeRun() ? 1e-9 : seconds; }
// Seven runs of the benchmark reported as their median (with their mean and
// spread), one in a smoke run: a stall of the machine moves one of them, not
// the figure. Goals that compare two benchmarks of one run take both so.
inline void BenchRepeated(benchmark::internal::Benchmark* b) {
  b->Repetitions(BenchSmokeRun() ? 1 : 7)->ReportAggregatesOnly(true);
}
