// A property of the code under test that an input broke: reported as a
// crash, so that libFuzzer keeps the input.
#pragma once
#include <cstdio>
#include <cstdlib>

inline void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz target: %s\n", what);
  std::abort();
}
