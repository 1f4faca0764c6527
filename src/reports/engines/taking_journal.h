// The takings journal's rules: the journal's fields with a column per pay
// type, the share of the takings shown to an operator without right 108,
// and the server's rows (one per bill and payment) spread into one row per
// bill.
#pragma once
#include <QDateTime>
#include <QStringList>

#include "platform/currency.h"

class TClientDataSet;

namespace taking_journal {

// The journal's fields, then "现金", "储值卡", "银行卡" and aOtherTypes.
void CreateCheckOutFields(TClientDataSet& aJournal, const QStringList& aOtherTypes);
// The amounts of every row times aPercentage / 100 (the deposit and the
// points as delivered); nothing at 100.
void ApplyBusinessPercentage(TClientDataSet& aRows, Currency aPercentage);
// The bill rows spread into aJournal: "√" for the card and package flags,
// each payment in its type's column (two of one type add up; a type
// without a column gets one), the swiped amounts summed.
void FillCheckOutRows(TClientDataSet& aJournal, TClientDataSet& aRows);

// The shopping mall's sales lines of the journal's visible rows, stored-
// value bills left out: tab-separated, with the export's date and time on
// every line.
QStringList MallSalesLines(TClientDataSet& aJournal, const QString& aShopID, const QString& aWorkID,
                           const QString& aGoodsID, const QDateTime& aNow);
// aFolder/<shop><yyyyMMdd>.txt.
QString MallSalesFileName(const QString& aFolder, const QString& aShopID, const QDate& aDay);
// The lines in GBK, each ended by CR LF; an existing file is replaced.
bool WriteMallSalesFile(const QString& aFileName, const QStringList& aLines);

}  // namespace taking_journal
