// The time limit of the administrator's own queries (TCustomBrowseRule).
#pragma once

namespace custom_browse {

// Milliseconds; 10,000 unless set (tests).
int TimeLimitMs();
void SetTimeLimitMs(int aMs);

}  // namespace custom_browse
