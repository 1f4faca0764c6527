// The base window's source in the shared layer: the rights lists of the
// shared dataset module and the shop's last synchronisation time from the
// server.
#pragma once

// Installs the source for every base window; start-up calls it once (again
// is harmless).
void InstallBaseFormSource();
