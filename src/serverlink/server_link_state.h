// The server link's state as the foundation's error handler sees it: the
// reconnect count of the connection pool, and marking the link lost.
#pragma once

// Installs the server link's state into the foundation (start-up and tests
// of the link call it once).
void InstallDSLinkState();
