#include "bench/bench_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WEXO_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define WEXO_ASAN 1
#endif
#ifdef WEXO_ASAN
// As in tests/support/test_main.cpp: the leak check at exit now and then read
// a bogus dynamic TLS block of the main thread with the interception on.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

bool BenchSmokeRun() {
  static const bool smoke = [] {
    const char* v = std::getenv("WEXO_BENCH_SMOKE");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return smoke;
}

int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TErrorCountingReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.Errors() == 0) return 0;
  std::fprintf(stderr, "%d benchmark run(s) reported an error\n", reporter.Errors());
  return 1;
}
