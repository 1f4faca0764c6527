// The takings journal's reprints of its current bill: the checkout receipt
// and the visual-card receipt through the cashier's templates (preview, or
// the designer), and the shoe-bar receipt through the companion service.
#pragma once
#include <QString>

#include "platform/client_data_set.h"

class QWidget;
class TReport;

// The rows a reprint reads, kept while its report lives.
struct TCheckOutReprintData {
  TClientDataSet Bill, Consume, Workers, Receive, Client, MemberByTime, Payments;
};

// Reads the current bill of aJournal and prepares aReport from the
// template of its type; the print is counted with the shop's print log on.
// Empty when the bill has no template (the visual-card receipt of a bill
// not paid by stored value, or ViewCard.frf missing), else the template.
QString PrepareCheckOutReprint(TReport& aReport, TCheckOutReprintData& aData, TClientDataSet& aJournal, bool aViewCard);
// "结账单补打" (aViewCard false) and "可视卡补打": the preview, or with
// aDesign the template designer.
void ReprintCheckOut(QWidget* aParent, TClientDataSet& aJournal, bool aViewCard, bool aDesign);
// "鞋吧结账单补打": the bill's shoe-bar receipt to the companion service.
void ReprintShoesCheckOut(TClientDataSet& aJournal);
