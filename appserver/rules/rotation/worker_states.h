// What the rotation rules share on the server: the technicians' states
// settled from the open bills' lines.
#pragma once
#include <QString>

class TDatabase;

// Within the caller's write transaction: a free or overtime technician on
// a started, unfinished line of an open bill is on a job (2); one on a job
// without such a line is free again (1). An empty shop: the rows without a
// shop. Answers the rows changed.
int SettleWorkerStates(TDatabase& aDb, const QString& aShopID);
