// What the notice a dataset is sending stands for, for the data-aware views
// that draw a burst of changes once.
#pragma once

class TClientDataSet;

// True while aDataSet's EnableControls sends the one notice of what changed
// while its controls were off (the end of a DisableControls bracket).
bool EndsControlsOff(const TClientDataSet* aDataSet);
