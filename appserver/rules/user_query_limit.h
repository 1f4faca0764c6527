// The time limit of the administrator's own queries (TCustomBrowseRule),
// set from the server's settings.
#pragma once

// Milliseconds: the server setting [Server] QueryLimitSeconds (120 s by
// default), or what a test sets.
int UserQueryLimitMs();
void SetUserQueryLimitMs(int aMs);
