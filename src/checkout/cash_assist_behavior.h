// TCashAssistBehavior: the checks and lookups around a bill that the
// recalculation relies on: whether the member's card may pay a goods class,
// and the member's counted-use items.
#pragma once
#include <QString>
#include <QStringList>

class TClientDataSet;

#include "checkout/cash_base_behavior.h"
#include "platform/variant.h"

class QImage;

class TCashAssistBehavior : public TCashBaseBehavior {
 public:
  explicit TCashAssistBehavior(TBillSession& aBill) : TCashBaseBehavior(aBill) {}
  // The code of a goods class name ("服务项目" 1, "产品" 2, "服务项目1" 3,
  // "服务项目2" 4, "服务项目3" 5, "产品1" 6); empty for any other name.
  static QString GoodsTypeCode(const QString& aGoodsTypeName);
  // True when the name is empty, there is no member or the member has no
  // card type; otherwise whether the card type's class list holds the
  // class's code.
  bool CheckCanGoodsType(const QString& aGoodsTypeName);
  // Loads the bill member's counted-use items into cdsVMemberByTime (once
  // per member) and the commission slots of their goods.
  void GetMemberbyTime();
  // The same from the cloud member service.
  void GetMemberByTimeOnline();

  // ---- States, cleaning, counted uses and messages after a checkout ----
  // The room and hand-tag ids as the state methods take them: each id once,
  // quoted, joined by ","; empty entries left out.
  static QString QuotedIDList(const QStringList& aIDs);
  // The rooms' state on the server (the checkout state only outside a
  // prior checkout), then the boards and room devices told.
  void UpdateRoomState(const QStringList& aIDs, bool aIsRoomCheckOutState);
  static void UpdateHandBrandState(const QStringList& aIDs);
  // Releases rooms taken for a reservation sharing the rotation queue.
  static void UpdateRoomStateToFree(const QStringList& aIDs);
  // Queues the technician state refresh (background job 1000).
  void UpdateWorkerState(bool aIsAddReceive);
  // The server settles the shop's technician states from the open bills
  // now (after a checkout); a failure waits for the next refresh.
  static void SettleTechnicianStates();
  void UpdateWorkerQueueStatistics(TClientDataSet*& aConsumeWorker, bool aIsCheckOut);
  // Fills missing end times of the lines (nothing during a prior checkout).
  void UpdateConsumeEndTime(bool aPriorToCheckout);
  // Marks the lines outside the split reception as prior; the filter stays.
  void UpdateConsumePrior();
  void UpdateReceiveCheckOutID();
  void UpdateDestine();
  void UpdateClientLastDate();
  void UpdateWeiXinPay();
  // The sync row for the master database as a delta; Null when none.
  Variant CreateToMasterDBAssistantInfo(bool IsCheckOut);

  // A cleaning job for each listed room without an open reception left.
  void SetRoomDepurate(const QStringList& aRoomIDs);
  // A cleaning job for each listed room, with its receptions' clock counts
  // (pvReceiveIds: the checked-out receptions, quoted, comma-separated).
  void SetRoomDepurateWithReceiveId(const QStringList& aRoomIDs, const QString& pvReceiveIds);
  // The cleaning item of each room of the bill, on the room's first
  // reception, with an open technician slot.
  void AutoDispatchCleanWorker();

  // Deducts the used counts of the bill's counted-use lines from the
  // owners' items; false (with the message) when an item is short.
  bool UpdateMemberByTime();
  bool UpdateMemberByTimeOnline();
  // Marks the bill's tickets as used by this checkout.
  void UpdateTicketForCheckout();

  // The member's SMS about the checkout (aType: the payment kind).
  void SendMsgByCheckOutType(const QString& aType);
  // The text SendMsgByCheckOutType sends; empty when none is due.
  QString CheckOutMessageText(const QString& aType);
  void PushCheckoutMsgToWeChat();
  void PushCheckoutCiKaToWeChat();
  void SendCheckoutMsgToWeiXin();
  // The shoe-bar receipt and the spoken checkout through the companion.
  void SendCheckOutDataToWexoSevice();

  // Checks before save and checkout.
  // The checkout total equals the sum of the visible lines' receivable sums.
  bool VerifyCheckoutMoney();
  // False when the operator declines to move the lines the member's card
  // may not pay to a split reception ("-2").
  bool CheckAllCanGoodsType();
  void CheckAllConsumeIsPackAge(bool& oIsCanCheckOut, bool& oIsAllPackAge);
  // Every line has as many technician rows as technician names.
  static bool CheckConsumeWorkerCount(TClientDataSet* acdsConsume, TClientDataSet* acdsConsumeWorker);
  // Every commission slot of every line has a technician row.
  bool CheckSaveByWorker();
  bool CheckIsCanModifyConsume(const QString& aGoodsID);
  bool CheckIsRoomCheckout();
  void CheckMemoRandum();
  static bool CheckClientISBirthday(const QString& aClientID, QString& oBirthdayMsg);
  static bool CheckClientOpenIDNew(const QString& aClientId, TClientDataSet* cdsClient);
  // The customer advertisement put before the birthday greeting.
  static QString& CustomerAdvertText();
  // Technician names in a text separated by "|".
  static int CountWorkerNames(const QString& aText);
  // ---- Cabinet-lock cards and QR codes (cash_assist_cabinet_locks.cpp, cash_assist_qr_codes.cpp)
  // The hand tag's card written for its locker; aID is the hand tag's card
  // id (F_CARDID), may be empty. By the shop's CabinetLockType; nothing
  // without IsUseCabinetLock.
  static void IssuingCards(const QString& aID);
  // The locker card (F_CABINETLOCKCARDID aID, may be empty) cleared.
  static void CollectCards(const QString& aID);
  // A box-bound card (type 2 only) cleared, the box's QR code text in
  // oQrcode (empty otherwise).
  static void CollectCardsWithBoxId(const QString& aID, const QString& aBoxId, QString& oQrcode);
  // The member pay code of the bill, drawn by the pay library and shown on
  // the second screen.
  void CreateQRCode();
  // Queues background job 1008 for the reception's mini-program code.
  static void CreateMiniAppQRCode(const QString& pvReceiveId);
  // The HouMi order code of the bill drawn into ABitmap.
  void GetHouMiQRCodeImage(QImage& ABitmap);
  static void ShowQRCode() {}
  static void GetWeiXinCheckoutImage(QImage&) {}
  // The order id last made for an unsaved bill ("new" + yyyymmddhhmmss),
  // and its clearing when the program ends.
  static QString UnsavedOrderID();
  static void ClearUnsavedOrderID();
  // ---- Returning a line ----
  // Closes the current saved line, marks it returned ("退消费:" + its id in
  // the remark) and appends its negative copy with copies of its technician
  // rows; an unsaved line is left alone.
  void BackConsume();
};
