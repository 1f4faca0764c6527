// The temporary grant of one right by another operator (a manager confirms
// an operation the operator has no right for). The grant window belongs to
// the administration, which fills the slot.
#pragma once
#include <QString>
#include <functional>

#include "foundation/service_slot.h"

struct TTempAccreditService {
  // Asks another operator to grant right aPopedom for the operation
  // (aFromForm, aSummary); true when granted, the granting operator's name
  // then in oGrantedUser.
  std::function<bool(int aPopedom, const QString& aFromForm, const QString& aSummary, QString& oGrantedUser)> Grant;
  // Asks a manager (staff) holding staff right aPopedom to approve the
  // operation by card or fingerprint; true when approved and logged.
  std::function<bool(int aPopedom, const QString& aFromForm, const QString& aSummary)> Delegate;
};
WEXO_SERVICE_SLOT(TTempAccreditService);

// The cashier's grant: refused ("对不起,您没有权限执行操作!" when IsDialog)
// unless the shop allows temporary grants; "该功能暂未开放!" while nothing
// fills the slot. Clears the last granting operator first.
bool IsSuccessfulTempLogin(int aPopedom, const QString& aFromForm, const QString& aSummary, bool IsDialog);
// A grant asked for without a word of its own: false when refused or when
// nothing fills the slot (the caller shows its own refusal).
bool TryTempLogin(int aPopedom, const QString& aFromForm, const QString& aSummary);
// The manager's approval of staff right aPopedom: refused ("对不起,您没有
// 权限执行操作!" when IsDialog) unless the shop allows temporary grants;
// "该功能暂未开放!" while nothing fills the slot.
bool IsSuccessfulDelegating(int aPopedom, const QString& aFromForm, const QString& aSummary, bool IsDialog);

// The operator who confirmed the last grant (process-wide); empty after a
// refusal.
QString TempLoginUserName();
void SetTempLoginUserName(const QString& aName);
