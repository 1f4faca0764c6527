/*
 * Routes every run through a reporter that forwards to the library's display reporter and tallies
 * errors on the way, so that RunBenchmarks can turn the tally into its exit code. Flags are parsed
 * first, since the choice of display reporter depends on them.
 */
#include "bench/bench_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/asan_default_options.h"

namespace {

// Passes everything to the display reporter the flags chose and counts the
// runs that reported an error.
class TErrorCountingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit TErrorCountingReporter(benchmark::BenchmarkReporter* aDisplay) : FDisplay(aDisplay) {}
  bool ReportContext(const Context& aContext) override { return FDisplay->ReportContext(aContext); }
  void ReportRuns(const std::vector<Run>& aRuns) override {
    for (const Run& r : aRuns)
      if (r.error_occurred) ++FErrors;
    FDisplay->ReportRuns(aRuns);
  }
  void Finalize() override { FDisplay->Finalize(); }
  int Errors() const { return FErrors; }

 private:
  benchmark::BenchmarkReporter* FDisplay;  // owned by the library
  int FErrors = 0;
};

}  // namespace


bool BenchSmokeRun() {
  // Read once, at the first call, and kept for the process. Unset, empty and "0" mean no smoke
  // run; any other text, even "false", means one.
  static const bool smoke = [] {
    const char* v = std::getenv("WEXO_BENCH_SMOKE");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return smoke;
}

int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken the flags it knows out of argv, so whatever is left is a mistyped or
  // foreign one.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TErrorCountingReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.Errors() == 0) return 0;
  std::fprintf(stderr, "%d benchmark run(s) reported an error\n", reporter.Errors());
  return 1;
}
