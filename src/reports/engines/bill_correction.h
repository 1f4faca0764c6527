// The edit and delete of a checked-out bill from the takings journal,
// below the window: the texts it asks and records, the id lists it sends,
// the SMS to the member, and the stock the bill took out given back.
#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/currency.h"
#include "platform/date_time.h"

class TClientDataSet;

namespace bill_correction {

// The receptions of the journal's blank-separated F_RECEIVEID: every piece
// quoted and joined by "," (R), and the pieces themselves (R0 is the first).
struct TReceptions {
  QString quoted;
  QStringList ids;
};
TReceptions Receptions(const QString& aReceiveText);
// The rooms of F_ROOMID: the non-empty pieces quoted, each once, joined by ",".
QString Rooms(const QString& aRoomText);

// True when the bill's pay types ("a|b|…") include aType.
bool TypesInclude(const QString& aTypes, const QString& aType);

struct TVoucher {
  QString id;
  QString money;
};
// The question asked before the change.
QString Question(bool aIsChange, const QString& aCheckOutID, const QString& aTypes, Currency aSupplementMoney,
                 const std::vector<TVoucher>& aVouchers);

// The backup text of the journal's current row: "/改单记录备份 - " and, for
// every field in order, its caption, ":", its value and a blank.
QString BackupText(TClientDataSet& aJournal);
// The captions of the backup text; a field without one shows its name.
QString BackupCaption(const QString& aFieldName);

struct TSmsValues {
  QString cardID, name, shopName, checkOutID, user;
  Currency amount, balance;
  bool isChange = false;
  int cardDigits = 4;
  QString timeFormat;
  TDateTime now;
};
// The template with every placeholder replaced, in all occurrences and
// ignoring case.
QString SmsText(const QString& aTemplate, const TSmsValues& aValues);

// The stock-out lines of the bill removed and their quantities taken back
// from the month's stock, in one save-all packet (aIDList: the receptions
// "(…)", else the checkout aCheckOutID). The lines travel under their own
// table's key, "T_TAKEOUTDETAIL": the server refuses stock lines of another
// kind. A refused save is reported.
void RecalcStockOut(const QString& aIDList, const QString& aCheckOutID);

}  // namespace bill_correction
