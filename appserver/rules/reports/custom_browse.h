// The time limit of the administrator's own queries (TCustomBrowseRule).
#pragma once

namespace custom_browse {

// Milliseconds: the server setting [Server] QueryLimitSeconds (120 s by
// default), or what a test sets.
int TimeLimitMs();
void SetTimeLimitMs(int aMs);

}  // namespace custom_browse
