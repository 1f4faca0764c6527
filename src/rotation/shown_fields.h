// The columns a rotation list shows of a server packet.
#pragma once
#include <span>
#include <utility>

class TClientDataSet;

// A field's name and its label (UTF-8).
using TFieldLabel = std::pair<const char*, const char*>;

// Only the named fields of aData stay visible, each with its label; a name
// the packet lacks is passed over.
void ShowOnlyFields(TClientDataSet& aData, std::span<const TFieldLabel> aLabels);
