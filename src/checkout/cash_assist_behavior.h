// TCashAssistBehavior: the checks and lookups around a bill that the
// recalculation relies on: whether the member's card may pay a goods class,
// and the member's counted-use items.
#pragma once
#include <QString>

class TClientDataSet;

#include "checkout/cash_base_behavior.h"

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
  // Checks before save and checkout.
  // The checkout total equals the sum of the visible lines' receivable sums.
  static bool VerifyCheckoutMoney();
  // False when the operator declines to move the lines the member's card
  // may not pay to a split reception ("-2").
  static bool CheckAllCanGoodsType();
  static void CheckAllConsumeIsPackAge(bool& oIsCanCheckOut, bool& oIsAllPackAge);
  // Every line has as many technician rows as technician names.
  static bool CheckConsumeWorkerCount(TClientDataSet* acdsConsume, TClientDataSet* acdsConsumeWorker);
  // Every commission slot of every line has a technician row.
  static bool CheckSaveByWorker();
  static bool CheckIsCanModifyConsume(const QString& aGoodsID);
  static bool CheckIsRoomCheckout();
  static void CheckMemoRandum();
  static bool CheckClientISBirthday(const QString& aClientID, QString& oBirthdayMsg);
  static bool CheckClientOpenIDNew(const QString& aClientId, TClientDataSet* cdsClient);
  // The customer advertisement put before the birthday greeting.
  static QString& CustomerAdvertText();
  // Technician names in a text separated by "|".
  static int CountWorkerNames(const QString& aText);
};
