// TBillSession: the open bill as one object. It owns the bill's datasets
// (receptions, lines, technicians, checkout, pay rows, credit, vouchers of
// the bill, the lines put aside for deletion, the bill's member and the
// member's counted uses, its WeChat payment, its charges and prints, the
// reservations taken into it) with their display and change handlers, and
// announces every change of them through Changed, so that the windows
// showing the bill follow it instead of refreshing by hand.
// The shop's reference lists (goods, rooms, workers ...) stay in TCdsDSSM.
#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "serverlink/data_set_list.h"

class TCashAssistBehavior;
class TCashBehavior;
class TCashCalcBehavior;
class TCashContext;
class TCashPrintBehavior;
class TCashStorageBehavior;
class TClientDataSet;
class TField;

class TBillSession : public QObject {
  Q_OBJECT
 public:
  // A copy (a print's own rows) never becomes the current session.
  enum TRole { Current, Copy };
  explicit TBillSession(TRole aRole = Current);
  ~TBillSession() override;
  TBillSession(const TBillSession&) = delete;
  TBillSession& operator=(const TBillSession&) = delete;

  // Every dataset of the bill, in declared order.
  const std::vector<TClientDataSet*>& DataSets() const { return FDataSets.Items(); }
  // The bill's dataset named name ("cdsConsume"), or null.
  TClientDataSet* FindDataSet(const QString& name) const { return FDataSets.Find(name); }

  TClientDataSet* cdsReceive = nullptr;
  TClientDataSet* cdsCheckOut = nullptr;
  TClientDataSet* cdsConsumeWorker = nullptr;
  TClientDataSet* cdsCredit = nullptr;
  TClientDataSet* cdsConsumePayment = nullptr;
  TClientDataSet* cdsCheckoutPayment = nullptr;
  TClientDataSet* cdsCheckOutPay = nullptr;
  TClientDataSet* cdsConsumeClone = nullptr;
  TClientDataSet* cdsTicketClone = nullptr;
  TClientDataSet* cdsTicketEdit = nullptr;
  TClientDataSet* cdsDeleteConsume = nullptr;
  TClientDataSet* cdsConsume = nullptr;
  TClientDataSet* cdsReceivePrepay = nullptr;
  // The bill's member: the member row read for the bill, which the
  // checkout debits and stores.
  TClientDataSet* cdsClient = nullptr;
  // The member's counted-use items that the bill takes (T_MEMBERBYTIME).
  TClientDataSet* cdsMemberByTime = nullptr;
  // The bill's WeChat payment (T_WEIXINPAY) and its record for the
  // business sync.
  TClientDataSet* cdsWeiXinPayLocal = nullptr;
  TClientDataSet* cdsSynBusiness = nullptr;
  // The member's counted-use items shown for the bill (the view of
  // T_MEMBERBYTIME with goods names).
  TClientDataSet* cdsVMemberByTime = nullptr;
  // The bill's bath and overnight charges, tea bills and checkout reminders.
  TClientDataSet* cdsBathAmount = nullptr;
  TClientDataSet* cdsOverNightAmount = nullptr;
  TClientDataSet* cdsTeaBill = nullptr;
  TClientDataSet* cdsAwokeCheckout = nullptr;
  // The technicians' queue statistics the bill's lines change, saved with it.
  TClientDataSet* cdsWorkerQueueStatistics = nullptr;
  TClientDataSet* cdsWorkerQueueStatisticsHistory = nullptr;
  TClientDataSet* cdsVirtualStatistics = nullptr;
  // The room-device messages of the bill's new requested technicians.
  TClientDataSet* cdsSmartMessage = nullptr;
  // The bill's sums per goods class (printed with it) and its stock
  // take-out rows.
  TClientDataSet* cdsGoodsType1Sum = nullptr;
  TClientDataSet* cdsStockInDetail = nullptr;
  // The rows of the bill's expense-card checkout receipt.
  TClientDataSet* cdsReceiveExpenseCard = nullptr;
  TClientDataSet* cdsCheckoutExpenseCard = nullptr;
  TClientDataSet* cdsConsumeExpenseCard = nullptr;
  TClientDataSet* cdsClientExpenseCard = nullptr;
  // The reservations taken into the bill (T_DESTINE), which reception fills
  // before the bill starts and the bill's save stores with it.
  TClientDataSet* cdsDestine = nullptr;

  // Puts the hand-tag display on cdsConsume's F_HandBrandID, which packets
  // and windows add as they need (cdsConsume's AfterOpen calls it).
  void BindConsumeHandBrand();

  // The checkout engine's behaviours on this bill: recalculation and
  // totals, saving and line edits, checks and states, prints, stock.
  TCashCalcBehavior& Calc() const { return *FCalc; }
  TCashBehavior& Cash() const { return *FCash; }
  TCashAssistBehavior& Assist() const { return *FAssist; }
  TCashPrintBehavior& Print() const { return *FPrint; }
  TCashStorageBehavior& Storage() const { return *FStorage; }
  // The working context the cashier window showing this bill registers.
  TCashContext& Context() const { return *FContext; }

  int ConsumeWorkerAutoID = -10000;  // next provisional id of a new technician line
  QString DelBusinessDataConsumeIDs;
  QString DelBusinessDataConsumeWorkerIDs;

 signals:
  // A dataset of the bill was opened or closed, or its rows or the current
  // row's values changed.
  void Changed(TClientDataSet* aDataSet);
  // The cursor of a dataset of the bill moved to another row.
  void Scrolled(TClientDataSet* aDataSet);

 private:
  void SetUpFields();
  void SetUpHandlers();
  void ConsumeWorkerAfterInsert(TClientDataSet* ds);

  TDataSetList FDataSets;
  std::vector<int> FListeners;
  std::unique_ptr<TCashContext> FContext;
  std::unique_ptr<TCashCalcBehavior> FCalc;
  std::unique_ptr<TCashBehavior> FCash;
  std::unique_ptr<TCashAssistBehavior> FAssist;
  std::unique_ptr<TCashPrintBehavior> FPrint;
  std::unique_ptr<TCashStorageBehavior> FStorage;
};

// The newest session alive (the program's, or a test's). The checkout
// engine's own: the program's main and every test make their bill without
// telling the module registration, which runs once, so the checkout module
// answers its open-bill slots (checkout/open_bill.h) from here. Windows are
// handed their session by their opener or ask those slots; tests reach their
// bill here too.
TBillSession* CurrentBillSession();
