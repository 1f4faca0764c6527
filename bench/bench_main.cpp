// main() of the benchmarks that need no Qt application.
#include "bench/bench_run.h"

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
