// The mobile payment journal's reconciliation with a carrier's statement
// workbook: the statement lines, the report of what differs (sections and
// marks), its file name, and the numbers a refund sends.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "platform/currency.h"
#include "platform/date_time.h"

namespace online {

// One line of the statement: the provider's order number, "支付宝"/"微信",
// "已支付"/"已退款"/"未支付"/..., the amount, the mismatch mark and the date.
struct TMicroPayStatementLine {
  QString Id, Type, State;
  Currency Money;
  QString WrongState;
  TDateTime Date;
};

// What the reconciliation reads of a journal row.
struct TMicroPayJournalEntry {
  QString ShouQianBaId, PayCompany, State;
  Currency Money;
  QString PayTime;  // as the report shows it
};

// The statement's lines from the first sheet: row 1 the header, then column
// B the date ("." read as "-"), C the number, F the type, H the state, I the
// amount. A date or amount that does not convert raises the conversion
// error. aProgress(row, rows) follows the rows.
std::vector<TMicroPayStatementLine> ReadMicroPayStatement(const std::vector<QStringList>& aRows,
                                                          const std::function<void(int, int)>& aProgress = {});

// The report text over the statement and the journal; each statement line
// gets the mark of the last section that lists it. Lines "未支付" take part
// in nothing.
QString ReconcileMicroPay(std::vector<TMicroPayStatementLine>& ioLines,
                          const std::vector<TMicroPayJournalEntry>& aJournal, const QDateTime& aNow);

// "微支付对帐" + the date in the short date format, "/" as "-", + ".txt".
QString MicroPayReportFileName(const QDate& aToday, const QString& aShortDateFormat);
// The report as the workstation's ANSI code page (GBK) writes it.
QByteArray MicroPayReportBytes(const QString& aReport);

// A refund's request number: "yyMMddHHmmsszzz", 15 digits.
QString MicroPayRefundRequestNo(const QDateTime& aNow);
// The amount in whole fen as decimal text (12.34 → "1234").
QString MicroPayFenText(Currency aMoney);

}  // namespace online
