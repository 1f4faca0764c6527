// The version of the rows a client dataset shares with its clones: it moves
// with every row posted or deleted and when the rows are loaded or emptied
// anew; {0, 0} for a closed dataset. A cache of values read from the rows
// stays good while it is unchanged (and the change count with it).
#pragma once
#include <cstdint>
#include <utility>

class TClientDataSet;

std::pair<uint64_t, uint64_t> RowsVersion(const TClientDataSet& aDataSet);
