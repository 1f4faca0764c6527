// Three-way comparison results (-1, 0, 1) shared by the dataset, its record
// store and the filter engine.
#pragma once

namespace three_way {

inline int sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

template <typename T>
int order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace three_way
