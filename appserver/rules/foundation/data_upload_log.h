// Change-log rows (T_DATAUPLOADLOG) that a rule writes itself, for the
// changes the server makes without a workstation's save: the same columns
// as the workstations' change log, the server's time.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class TDatabase;

struct TDataUploadLogRow {
  QString Table, KeyID, Operation, Remark, UserName, ShopID;
  // F_CHECKOUTID, F_RECEIVEID, F_CONSUMEID, F_ROOMID, F_HANDBRANDID,
  // F_CONSUMEWORKERID, F_WORKERID by position; a shorter list fills the first.
  QStringList IdList;
};

// True when the installation keeps the change log (system parameter IsDataUpLoad).
bool DataUploadLogOn(TDatabase& db);
// Stores the rows in one transaction, each with a new id; the main
// program is their platform, as the change it follows was asked by it.
void AppendDataUploadLog(TDatabase& db, const std::vector<TDataUploadLogRow>& rows);
