// TCashAssistBehavior: the checks and lookups around a bill that the
// recalculation relies on: whether the member's card may pay a goods class,
// and the member's counted-use items.
#pragma once
#include <QString>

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

  // ---- Returning a line ----
  // Closes the current saved line, marks it returned ("退消费:" + its id in
  // the remark) and appends its negative copy with copies of its technician
  // rows; an unsaved line is left alone.
  static void BackConsume();
};
