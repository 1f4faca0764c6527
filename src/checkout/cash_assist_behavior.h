// TCashAssistBehavior: the checks and lookups around a bill that the
// recalculation relies on: whether the member's card may pay a goods class,
// and the member's counted-use items.
#pragma once
#include <QString>

#include "checkout/cash_base_behavior.h"

class QImage;

class TCashAssistBehavior : public TCashBaseBehavior {
 public:
  // The code of a goods class name ("服务项目" 1, "产品" 2, "服务项目1" 3,
  // "服务项目2" 4, "服务项目3" 5, "产品1" 6); empty for any other name.
  static QString GoodsTypeCode(const QString& aGoodsTypeName);
  // True when the name is empty, there is no member or the member has no
  // card type; otherwise whether the card type's class list holds the
  // class's code.
  static bool CheckCanGoodsType(const QString& aGoodsTypeName);
  // Loads the bill member's counted-use items into cdsVMemberByTime (once
  // per member) and the commission slots of their goods.
  static void GetMemberbyTime();
  // The same from the cloud member service.
  static void GetMemberByTimeOnline();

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
  static void CreateQRCode();
  // Queues background job 1008 for the reception's mini-program code.
  static void CreateMiniAppQRCode(const QString& pvReceiveId);
  // The HouMi order code of the bill drawn into ABitmap.
  static void GetHouMiQRCodeImage(QImage& ABitmap);
  static void ShowQRCode() {}
  static void GetWeiXinCheckoutImage(QImage&) {}
  // The order id last made for an unsaved bill ("new" + yyyymmddhhmmss),
  // and its clearing when the program ends.
  static QString UnsavedOrderID();
  static void ClearUnsavedOrderID();
};
