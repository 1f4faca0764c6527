// TCashierHost: what the reception windows need of the cashier window, a
// slot the cashier fills. While it is empty the calls that need it say
// "该功能暂未开放!".
#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "foundation/service_slot.h"
#include "platform/variant.h"

class TBillSession;

class TCashierHost {
 public:
  virtual ~TCashierHost() = default;
  // The cashier's open bill.
  virtual TBillSession& Session() = 0;
  // Shows in the cashier's caption whether the bill is hung.
  virtual void LoadHangReceiveCaption(const QString& aReceiveID) = 0;
  // The line technicians appended to the cashier's own copy, and removed
  // from it for one bill.
  virtual void AppendConsumeWorkers(const Variant& aPacket) = 0;
  virtual void RemoveConsumeWorkersOf(const QString& aReceiveID) = 0;
  // Loads the open bill as the cashier's current bill.
  virtual void SetReceiveID(const QString& aReceiveID) = 0;
  // The hand tag was read electronically.
  virtual void SetIsUseHandBrand(bool aValue) = 0;
  // Checks out the working bills with the pay type ("现金", "储值卡",
  // "银行卡", "挂账" or "other"). While it runs the cashier's button of
  // HeldCheckOutPayType(aPayType) is held disabled (THeldButton).
  virtual void SaveCheckOut(const QString& aPayType) = 0;
  // Opens a new bill with the shop's start items and saves it; false when
  // it could not (the cashier has told why).
  virtual bool AppendAndSaveReceive(const QString& aRoomID, const QString& aHandBrandID, const QString& aStartTime,
                                    QString& oReceiveID, const QString& aJoinID) = 0;
  // The pay-order id of the merged bills is cleared.
  virtual void ClearPayOrder() = 0;
  // Shows the cashier on the bill (an empty id: a new empty bill);
  // aIsCheckOut: the bill is checked out.
  virtual void ShowReceive(const QString& aReceiveID, bool aIsCheckOut) = 0;
  // The receptions of an edited checkout, open again: the first loaded,
  // the others taken to its checkout; their next checkout carries
  // aChangeRemark as its change remark. Shown, not modally.
  virtual void ReopenChangedBill(const QStringList& aReceiveIDs, const QString& aChangeRemark) = 0;
  // Shows the cashier on a checked-out bill to correct its technicians.
  virtual void ModifyWorkers(const QString& aReceiveID) { ShowReceive(aReceiveID, true); }
  // Takes a bill to the checkout: 0 hand tag, 1 room, 2 bill id, 3 group
  // number.
  virtual void AddToCheckOut(int aType, const QString& aValue, bool aIsElectronHandBrand) = 0;
  // "刷卡F8" of the bill finder: the cashier's member-card entry for the
  // merged bills (cash type 1, no checkout, password asked, show type 3).
  virtual void InputClient() = 0;
  // "打印&P" of the bill finder: the cashier's bill print, only while its
  // print button is enabled.
  virtual void PrintBill() = 0;
  // The cashier's line list is drawn again (the finder's current bill
  // changed).
  virtual void RefreshLines() = 0;
  // A reservation's bill: a new empty bill with the member and the room
  // (each when not empty); its lines follow with AppendConsume, then
  // ShowNewBill shows it marked for saving and opens its change command.
  virtual void StartReservationBill(const QString& aClientID, const QString& aRoomID) = 0;
  // TCashForm::AppendConsume on the current bill; the new line's id.
  virtual QString AppendConsume(const QString& aGoodsID, bool aIsAdd, const QString& aFirstWorkerID,
                                const QString& aFirstWorkerHeadShipID, bool aIsFirstWorkerNamed, bool aIsSelfCall,
                                bool aIsRoomCost, const QString& aSatisfyConsumeWorkerID) = 0;
  virtual void ShowNewBill() = 0;
  // The cashier's current bill has lines not saved yet.
  virtual bool HasUnsavedBill() const = 0;
  // Saves the current bill (no checkout); false when it could not.
  virtual bool SaveBill() = 0;
  // A bill saved elsewhere (the lines added after AppendAndSaveReceive)
  // shown marked as saved; CloseCashier closes the window after a failure.
  virtual void ShowSavedBill() = 0;
  virtual void CloseCashier() = 0;
  // The cashier's option "开单显示接待信息": a new bill opens the reception
  // dialog. Without a cashier window the option reads off and is not kept.
  virtual bool InputReceiveOnNewBill() const { return false; }
  virtual void SetInputReceiveOnNewBill(bool aValue) { (void)aValue; }
};
WEXO_SERVICE_SLOT(TCashierHost);

// The pay type whose buttons (the bill finder's and the cashier's) a
// checkout started from the finder holds disabled: "现金" for "银行卡",
// else the pay type itself.
QString HeldCheckOutPayType(const QString& aPayType);

// Holds a button disabled for its scope; at the end, also through an
// exception, the button is enabled as it was before, unless aLocked then
// answers true (its window was locked meanwhile and keeps it as it is).
class THeldButton {
 public:
  explicit THeldButton(QWidget* aButton, std::function<bool()> aLocked = {});
  ~THeldButton();
  THeldButton(const THeldButton&) = delete;
  THeldButton& operator=(const THeldButton&) = delete;

 private:
  QPointer<QWidget> FButton;
  bool FWasEnabled = false;
  std::function<bool()> FLocked;
};
