// TCashBehavior: the engine's operations that store the open bill of its
// session and change its lines, over the session's datasets and the working
// context of TCashBaseBehavior.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "checkout/cash_base_behavior.h"
#include "foundation/service_slot.h"
#include "platform/variant.h"

class TBillSession;
class TClientDataSet;
class TReport;
struct TWorkerClockMessage;

// The window that chooses the reception new consumption joins when the
// bill holds several: it leaves the bill's cdsReceive on the chosen one.
struct TChooseReceiveWindow {
  std::function<void(TBillSession& aBill)> Show;
};
WEXO_SERVICE_SLOT(TChooseReceiveWindow);

class TCashBehavior : public TCashBaseBehavior {
 public:
  explicit TCashBehavior(TBillSession& aBill) : TCashBaseBehavior(aBill) {}
  // Saving the bill: receptions, consumption and the steps before the
  // packet is built. Each save shows its own message and answers false on
  // a refusal or failure; a failed save merges no change log, so the bill
  // stays as edited and can be saved again.
  bool SaveReceive(bool aIsCheckOut);
  bool SaveConsume(bool aIsModifyReceive, bool aIsCheckout, bool aIsBroadcastBySave);

  void RemoveOrphanConsumeWorkers();
  // Real ids for new lines and technician rows, carried to the rows that
  // refer to them. Raises when a dataset has fewer than two fields.
  void AssignConsumeIDs();
  void SyncTicketEditToClone();
  void CalcPackageTicketByCash(Variant& aTicketDelta);
  bool CheckExpenseCardConsumption(Variant& aExpenseCardDelta, QString& aMessage);
  void BackupDeletedBusinessData();

  // Steps of other parts of the engine that the consumption save runs on
  // the bill being saved; one left empty is skipped. UpdateWorkerQueueStatistics
  // runs the rotation statistics rule on the bill unless replaced.
  struct TSaveSteps {
    std::function<void(TBillSession& aBill)> UpdateConsumePrior;
    std::function<void(TBillSession& aBill, TClientDataSet* aWorkers, bool aIsCheckOut)> UpdateWorkerQueueStatistics;
    std::function<Variant(TBillSession& aBill, bool aIsCheckOut)> CreateToMasterDBAssistantInfo;
    std::function<void(TBillSession& aBill)> PrintChargeTea;
    std::function<void(TBillSession& aBill)> PrintChargeConsumeSpice;
    std::function<void(TBillSession& aBill)> PrintSatisfyCard;
    // The "退钟" and "删除项目" notices to technicians, sent after a save.
    std::function<void(const TWorkerClockMessage&)> PushWorkerClockMsg;
  };
  static TSaveSteps& SaveSteps();
  // The steps as the program starts with them.
  static void ResetSaveSteps();

  // ---- Prior checkout and consumption-card conversion ----
  // Turns the prior-checked-out receptions into a checkout; lines added
  // after the prior checkout move to a new open reception. True when
  // converted.
  bool HandlePriorToCheckout(bool aIsModifyReceive, bool aIsCheckout, bool aIsBroadcastBySave,
                                    bool aIsRoomCheckOutState);
  // Checks a bill booked on consumption cards out against the cards and
  // prints the card checkout receipt (aPrintCount copies).
  bool HandleExpenseCardToCheckout(bool aIsModifyReceive, bool aIsCheckout, bool aIsBroadcastBySave,
                                          bool aIsRoomCheckOutState, bool aIsPrint, int aPrintCount);
  // Prints the prepared card checkout receipt; by default on the report's
  // printer, collated. Tests put their own here.
  static std::function<void(TReport& aReport, int aCopies)>& ExpenseCardPrinter();

  // ---- Lines, technician rows, deletes, checkout and payment rows ----
  // Adds a line for a goods on sale (aGoodsIsSale) or a counted-use item of
  // the member, or with aIsAdd false puts the goods on the current line and
  // re-fits its technicians (oIsEditShowWorker: they no longer match).
  // False only when the counted-use item has no count left.
  bool AppendConsume(bool aGoodsIsSale, const QString& aGoodsID, bool aIsAdd, bool& oIsEditShowWorker,
                            bool aIsAddClock, bool aIsSelfCall, const QString& aSatisfyConsumeWorkerId);
  // Adds technician aWorkerID to line aConsumeId of aConsume, appending the
  // line first when it is not there. True when a technician row was added.
  bool AppendConsumeWorker(const QString& aReceivedID, const QString& aGoodsID, const QString& aWorkerID,
                                  const QString& aHeadShipId, const QString& aConsumeId, const QString& aConsumeWorkerID,
                                  const QString& aDelayConsumeId, TClientDataSet* aConsume,
                                  TClientDataSet* aConsumeWorker, bool aIsNamedClock, bool aIsAddClock);
  // Deletes the current line after the rights checks, with its technician
  // rows (unsaved line), its tickets and its add-on parent named in
  // F_GOODSPLUSPARENTID; a saved line is noted for the technician notice.
  void DeleteConsume();
  void AppendCheckOut(const QString& aType);
  void AppendCheckOutWithChange(const QString& aType, const QString& ChangeRemark);
  void BuildCheckoutPayment(TClientDataSet* oCheckout, TClientDataSet* oCheckoutPay,
                                   TClientDataSet* oCheckoutPayMent);
  bool BuildSupplementPayment(TClientDataSet* oSupplement, TClientDataSet* oSupplementPay,
                                     TClientDataSet* oSupplementPayMent);
  // The reception chooser of AppendConsume: leaves cdsReceive on the chosen
  // reception. It shows the window of slot TChooseReceiveWindow (the
  // cashier's "选择要加入的接待单"); tests put their own.
  static std::function<void(TBillSession& aBill)> ChooseReceive;
  // The next temporary technician-row id (ConsumeWorkerAutoID of CdsDSSM).
  QString NextConsumeWorkerAutoID();

 private:
  void RefitConsumeWorkers(bool& oIsEditShowWorker);
  void RefitMinisterWorker(const QString& aMinisterHeadship, QStringList& aSummary);
  void WriteMinisterWorker(bool aExists, QStringList& aSummary);
};
