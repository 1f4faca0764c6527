/*
 * Locks hand tags, and unlocks or resets bills locked for exceeding their amount, through the
 * receive service. Each operation works on the current row of the given list and runs in a fixed
 * order: row and state checks, then the user's right, then the service call. After a success it
 * asks for the rooms to be regenerated, and the two bill operations also update the row on
 * display. The colour functions stand apart and only map a number to a colour.
 */
#include "reception/receive_locks.h"

#include "foundation/app_info.h"
#include "foundation/base_form.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reception/receive_records.h"
#include "reception/reception_messages.h"

namespace {

constexpr int LockRight = 270;

bool HasRows(TClientDataSet* ds) { return ds != nullptr && ds->Active() && ds->RecordCount() > 0; }

// Shows the refusal itself, so callers just return false without a further message.
bool RightGranted() {
  QString refusal;
  if (CheckPopedom(UserPopedom, LockRight, refusal)) return true;
  ReceptionInfo(refusal);
  return false;
}

// The row's state and time set in the list, without a save.
void MarkRow(TClientDataSet* rows, int state, bool withTime) {
  rows->Edit();
  // The state column must exist, while the time column is optional and skipped when missing.
  rows->FieldByName(QStringLiteral("F_RecieveLockingState"))->SetAsInteger(state);
  if (withTime)
    if (TField* t = rows->FindField(QStringLiteral("F_RecieveLockingTime"))) t->SetAsDateTime(TDateTime::Now());
  rows->Post();
  // The service already holds the new state, so the edit is merged and not left pending as a
  // change to save. This merges the list's whole change log, not just this row.
  rows->MergeChangeLog();
}

int StateOf(TClientDataSet* rows) {
  // A missing column or a null state reads as 0.
  TField* f = rows->FindField(QStringLiteral("F_RecieveLockingState"));
  return f == nullptr || f->IsNull() ? 0 : f->AsInteger();
}

}  // namespace

unsigned TReceiveLocks::OverTimeColor(int aMinute) {
  // Negative minutes are grey: -1 gives 0xC0C0C0, 0 to 9 give 0x0000FF, and 10 or more gives
  // white.
  if (aMinute < 0) return 0xC0C0C0;
  if (aMinute < 10) return 0x0000FF;
  return 0xFFFFFF;
}

unsigned TReceiveLocks::LockStateColor(int aState) {
  if (aState == rlsLocked) return 0xC0C0C0;
  if (aState == rlsUnlocked) return 0x0000FF;
  return 0xFFFFFF;
}

bool TReceiveLocks::SetHandBrandLock(TClientDataSet* aRows, TClientDataSet* aTags, bool aLock) {
  if (!HasRows(aRows)) return false;
  const QString show = aRows->FieldByName(QStringLiteral("F_HANDBRANDSHOWID"))->AsString();
  // The row is matched by its shown tag number, and the service gets the internal id found for it.
  const QString tag = RowText(aTags, QStringLiteral("F_SHOWID"), Variant(show), QStringLiteral("F_ID"));
  if (tag.isEmpty()) return false;
  if (!ShopParameter.IsHandbrandLocking) return false;
  if (!RightGranted()) return false;
  TReceiveRuleClient client;
  if (client.SetHandBrandLockingState(tag, aLock)) {
    client.AsyncNotifyGenerateRoom(CurrentShopID);
    ReceptionInfo(aLock ? QStringLiteral("锁定成功!") : QStringLiteral("解除锁定成功!"));
    return true;
  }
  ReceptionInfo(aLock ? QStringLiteral("锁定失败!") : QStringLiteral("解除锁定失败!"));
  return false;
}

bool TReceiveLocks::UnlockBill(TClientDataSet* aRows, bool aBrowserForm) {
  if (!HasRows(aRows)) return false;
  // Only a locked bill passes here, whereas ResumeBillCheck takes every state but normal.
  if (StateOf(aRows) != rlsLocked) {
    ReceptionInfo(QStringLiteral("接待单不是超额锁定状态,不用解锁!"));
    return false;
  }
  if (!RightGranted()) return false;
  TReceiveRuleClient client;
  const bool ok = client.CancelReceiveTimingMoneyOutnumberLocking(aRows->FieldByName(QStringLiteral("F_ID"))->AsString());
  if (ok) {
    client.AsyncNotifyGenerateRoom(CurrentShopID);
    // The row changes only after the service agreed. The time is stamped only when aBrowserForm is
    // false; the same flag selects the message wording.
    MarkRow(aRows, rlsUnlocked, !aBrowserForm);
  }
  if (aBrowserForm)
    ReceptionInfo(ok ? QStringLiteral("解锁成功!") : QStringLiteral("解锁失败!"));
  else
    ReceptionInfo(ok ? QStringLiteral("重置成功!") : QStringLiteral("重置失败!"));
  return ok;
}

bool TReceiveLocks::ResumeBillCheck(TClientDataSet* aRows) {
  if (!HasRows(aRows)) return false;
  if (StateOf(aRows) == rlsNormal) {
    ReceptionInfo(QStringLiteral("接待单是正常状态!"));
    return false;
  }
  if (!RightGranted()) return false;
  TReceiveRuleClient client;
  const bool ok = client.ResetReceiveTimingMoneyOutnumberLocking(aRows->FieldByName(QStringLiteral("F_ID"))->AsString());
  if (ok) {
    client.AsyncNotifyGenerateRoom(CurrentShopID);
    MarkRow(aRows, rlsNormal, true);
  }
  ReceptionInfo(ok ? QStringLiteral("解锁成功!") : QStringLiteral("解锁失败!"));
  return ok;
}
