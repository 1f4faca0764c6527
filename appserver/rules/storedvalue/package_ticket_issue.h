// Packages of vouchers given by a sold package goods: one issued package
// per whole unit of a checked-out line whose goods sells a package in use,
// with its vouchers, inside the caller's write transaction.
#pragma once
#include <QStringList>

class TDatabase;

// The lines of the receptions the checkouts hold; a line that issued its
// packages already issues none again.
void IssueSoldPackageTickets(TDatabase& db, const QStringList& aCheckOutIDs);
