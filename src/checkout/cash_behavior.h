// TCashBehavior: what the cashier does to an open bill besides its
// arithmetic, as class operations over the shared bill datasets of CdsDSSM
// and the working context of TCashBaseBehavior.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "checkout/cash_base_behavior.h"

class TClientDataSet;

class TCashBehavior : public TCashBaseBehavior {
 public:
  // ---- Lines, technician rows, deletes, checkout and payment rows ----
  // Adds a line for a goods on sale (aGoodsIsSale) or a counted-use item of
  // the member, or with aIsAdd false puts the goods on the current line and
  // re-fits its technicians (oIsEditShowWorker: they no longer match).
  // False only when the counted-use item has no count left.
  static bool AppendConsume(bool aGoodsIsSale, const QString& aGoodsID, bool aIsAdd, bool& oIsEditShowWorker,
                            bool aIsAddClock, bool aIsSelfCall, const QString& aSatisfyConsumeWorkerId);
  // Adds technician aWorkerID to line aConsumeId of aConsume, appending the
  // line first when it is not there. True when a technician row was added.
  static bool AppendConsumeWorker(const QString& aReceivedID, const QString& aGoodsID, const QString& aWorkerID,
                                  const QString& aHeadShipId, const QString& aConsumeId, const QString& aConsumeWorkerID,
                                  const QString& aDelayConsumeId, TClientDataSet* aConsume,
                                  TClientDataSet* aConsumeWorker, bool aIsNamedClock, bool aIsAddClock);
  // Deletes the current line after the rights checks, with its technician
  // rows (unsaved line), its tickets and its add-on parent named in
  // F_GOODSPLUSPARENTID; a saved line is noted for the technician notice.
  static void DeleteConsume();
  static void AppendCheckOut(const QString& aType);
  static void AppendCheckOutWithChange(const QString& aType, const QString& ChangeRemark);
  static void BuildCheckoutPayment(TClientDataSet* oCheckout, TClientDataSet* oCheckoutPay,
                                   TClientDataSet* oCheckoutPayMent);
  static bool BuildSupplementPayment(TClientDataSet* oSupplement, TClientDataSet* oSupplementPay,
                                     TClientDataSet* oSupplementPayMent);
  // The reception chooser of AppendConsume: leaves cdsReceive on the chosen
  // reception. The program shows TManyReceiveAddConsumeChooseReceiveForm;
  // tests put their own.
  static std::function<void()> ChooseReceive;
  // The temporary grant of another operator for one right (summary as the
  // cashier commands write it). Without a grant window installed it answers
  // false, telling the operator when the shop allows such grants.
  static std::function<bool(int aPopedom, const QString& aFromForm, const QString& aSummary)> TempLogin;
  static bool IsSuccessfulTempLogin(int aPopedom, const QString& aFromForm, const QString& aSummary, bool IsDialog);
  // The next temporary technician-row id (ConsumeWorkerAutoID of CdsDSSM).
  static QString NextConsumeWorkerAutoID();

 private:
  static void RefitConsumeWorkers(bool& oIsEditShowWorker);
  static void RefitMinisterWorker(const QString& aMinisterHeadship, QStringList& aSummary);
  static void WriteMinisterWorker(bool aExists, QStringList& aSummary);
};
