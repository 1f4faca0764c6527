// TCashBehavior: the engine's operations that store the open bill and
// change its lines, over the shared bill datasets of CdsDSSM and the
// working context of TCashBaseBehavior.
#pragma once
#include <QString>
#include <functional>

#include "checkout/cash_base_behavior.h"
#include "platform/variant.h"

class TClientDataSet;
class TReport;
struct TWorkerClockMessage;

class TCashBehavior : public TCashBaseBehavior {
 public:
  // Saving the bill: receptions, consumption and the steps before the
  // packet is built. Each save shows its own message and answers false on
  // a refusal or failure; a failed save merges no change log, so the bill
  // stays as edited and can be saved again.
  static bool SaveReceive(bool aIsCheckOut);
  static bool SaveConsume(bool aIsModifyReceive, bool aIsCheckout, bool aIsBroadcastBySave);

  static void RemoveOrphanConsumeWorkers();
  // Real ids for new lines and technician rows, carried to the rows that
  // refer to them. Raises when a dataset has fewer than two fields.
  static void AssignConsumeIDs();
  static void SyncTicketEditToClone();
  static void CalcPackageTicketByCash(Variant& aTicketDelta);
  static bool CheckExpenseCardConsumption(Variant& aExpenseCardDelta, QString& aMessage);
  static void BackupDeletedBusinessData();

  // Steps of other parts of the engine that the consumption save runs;
  // one left empty is skipped. UpdateWorkerQueueStatistics runs the
  // rotation statistics rule on the shared datasets unless replaced.
  struct TSaveSteps {
    std::function<void()> UpdateConsumePrior;
    std::function<void(TClientDataSet* aWorkers, bool aIsCheckOut)> UpdateWorkerQueueStatistics;
    std::function<Variant(bool aIsCheckOut)> CreateToMasterDBAssistantInfo;
    std::function<void()> PrintChargeTea;
    std::function<void()> PrintChargeConsumeSpice;
    std::function<void()> PrintSatisfyCard;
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
  static bool HandlePriorToCheckout(bool aIsModifyReceive, bool aIsCheckout, bool aIsBroadcastBySave,
                                    bool aIsRoomCheckOutState);
  // Checks a bill booked on consumption cards out against the cards and
  // prints the card checkout receipt (aPrintCount copies).
  static bool HandleExpenseCardToCheckout(bool aIsModifyReceive, bool aIsCheckout, bool aIsBroadcastBySave,
                                          bool aIsRoomCheckOutState, bool aIsPrint, int aPrintCount);
  // Prints the prepared card checkout receipt; by default on the report's
  // printer, collated. Tests put their own here.
  static std::function<void(TReport& aReport, int aCopies)>& ExpenseCardPrinter();
};
