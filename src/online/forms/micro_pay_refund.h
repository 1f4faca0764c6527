// The refunds and state refreshes of the mobile payment journal's rows,
// through the carrier that took each payment: "WEXO" the shop's own pay
// gateway, "ShouQianBa" the aggregator; a row without a carrier through the
// gateway when the workstation uses it, else the aggregator. Widget-free.
#pragma once
#include <QDateTime>
#include <QString>

class TClientDataSet;

// Refunds the current row ("支付成功") and marks it "退款成功" with the refund's
// number, time and amount (F_UpdateState 2, posted); false with the
// carrier's message, the row unchanged.
bool RefundMicroPayRow(TClientDataSet& aJournal, const QString& aOperator, const QDateTime& aNow,
                       QString& oError);

// Asks the aggregator for every row's state and payer (rows it cannot
// answer are skipped); true when a row changed.
bool RefreshMicroPayRows(TClientDataSet& aJournal);

// Sends the journal's changes; false with the server's message, the changes
// kept pending.
bool SaveMicroPayRows(TClientDataSet& aJournal, QString& oMessage);
