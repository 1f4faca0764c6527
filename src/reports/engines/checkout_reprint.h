// The reprint of a checked-out bill's receipt from the takings journal:
// the template of the bill's type, its payment rows, the room and hand-tag
// texts of its lines, the report variables and the receipt's text objects.
// The cashier's receipt templates print it, on the same dataset names.
#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TClientDataSet;
class TReportMemos;

namespace checkout_reprint {

// The receipt: the cashier's template of the type (CheckOut1.frf for
// exactly "储值卡", "CheckOut<type>.frf", CheckOut.frf). The visual-card
// receipt: ViewCard.frf for a type containing "储值卡" when the file is
// there, else empty (no template).
QString ReprintTemplate(const QString& aType, bool aViewCard);

// aRows made with F_TYPE, F_CHECKOUTID and F_GATHERING: one row per piece
// of the bill's F_TYPE split at "|" (empty pieces kept), with the bill's
// value of the pay-type column of that name (0 without one).
void FillPaymentRows(TClientDataSet& aRows, const TClientDataSet& aBill);

// " a b": a blank and each line's value of aField, each value once (as a
// whole: "1" after "10" is its own), in line order.
QString LineTexts(TClientDataSet& aConsume, const QString& aField);

// The technicians of a line in job-title order: a F_HEADSHIPID found in
// aTitles becomes that title's F_ORDERINDEX padded with "0" to 10 places.
void SortWorkersByTitle(TClientDataSet& aWorkers, TClientDataSet* aTitles);

// Each technician by the number the guest knows: F_WORKERID becomes the
// F_ID of the worker of that F_ARCHIVESID in aWorkerList, empty for none.
void ShowWorkerNumbers(TClientDataSet& aWorkers, TClientDataSet* aWorkerList);

// The report variables: every pay type of aPayTypes with the bill's value
// of its column ("0" without one), then "现金", "储值卡" and "银行卡".
std::vector<std::pair<QString, QString>> ReprintVariables(const TClientDataSet& aBill, const QStringList& aPayTypes);

// "第n次打印" from the second print on, else empty (the text as designed).
QString PrintCountText(int aCount);

// The receipt's text objects, each only when the template has it.
struct TReprintTexts {
  QString Gathering, Rooms, HandBrands;
  int PrintCount = 0;  // 0: not counted
};
void SetReprintMemos(TReportMemos& aReport, const TReprintTexts& aTexts);
// The reprint mark: "*" after the first line of "MemoTitle" (after the
// shop's title has been put there).
void MarkReprint(TReportMemos& aReport);

// One unchanged row: the current row of aSource with its data fields.
void CopyCurrentRow(TClientDataSet& aTarget, TClientDataSet& aSource);

}  // namespace checkout_reprint
