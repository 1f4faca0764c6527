// What the rotation rules share on the server: the technicians' states
// settled from the open bills' lines and from the reservations.
#pragma once
#include <QString>

class TDatabase;

// Within the caller's write transaction: a free, overtime or reserved
// technician on a started, unfinished line of an open bill is on a job (2);
// one on a job without such a line is free again (1). An empty shop: the
// rows without a shop. Answers the rows changed.
int SettleWorkerStates(TDatabase& aDb, const QString& aShopID);

// Within a write transaction of its own: with the shop parameter
// IsDestineCombineWorkerQueue on, a free technician (1) with an open
// reservation due at aCurTime ("hh:nn:ss" of today on the server's clock)
// becomes reserved (6); a reserved one without such a reservation, and
// every reserved one while the parameter is off, is free again. Answers
// the rows changed.
int SettleReservedWorkers(TDatabase& aDb, const QString& aShopID, const QString& aCurTime);
