// The backup of a deleted checkout, as the business data deletion log reads
// it: one row of T_DELBUSINESSBACKUP (its number, time, kind and operator)
// holding the checkout, its reception bills, their lines and the lines'
// technicians as one JSON document of packets by table.
#pragma once
#include <QString>

class TDatabase;

// Writes the backup of checkout aCheckoutID as it stands (data type 1);
// the caller deletes the rows in the same transaction.
void WriteCheckoutBackup(TDatabase& aDb, const QString& aShopID, const QString& aCheckoutID, const QString& aUserID,
                         const QString& aDelType);
