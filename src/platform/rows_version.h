// The version of the rows a client dataset shares with its clones: it moves
// with every change of them (a row posted or deleted, the change log merged,
// cancelled or reverted, the rows emptied or loaded anew); {0, 0} for a
// closed dataset. A cache of values read from the rows stays good while it
// is unchanged.
#pragma once
#include <cstdint>
#include <utility>

class TClientDataSet;

std::pair<uint64_t, uint64_t> RowsVersion(const TClientDataSet& aDataSet);
