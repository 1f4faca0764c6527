// Hand-tag and bill locks: the overtime list's lock commands, the bill-lock
// list's unlock and resume, and the rows' colours. Each command takes the
// list's current row and answers after showing its messages.
#pragma once
#include <QString>

class TClientDataSet;

class TReceiveLocks {
 public:
  TReceiveLocks() = delete;

  // Row colours (0x00BBGGRR): by minutes left on the overtime list, by
  // lock state on the bill-lock list.
  static unsigned OverTimeColor(int aMinute);
  static unsigned LockStateColor(int aState);
  // The overtime list's filter while "过滤已经超时的接待单" is ticked.
  static QString OverTimeFilter() { return QStringLiteral("F_MINUTE > 0"); }

  // Locks or unlocks the hand tag of the overtime row (F_HANDBRANDSHOWID
  // looked up among tags by F_SHOWID). False when nothing was done.
  static bool SetHandBrandLock(TClientDataSet* aRows, TClientDataSet* aTags, bool aLock);
  // "超额锁定解锁" on the bill-lock row; on success the row takes state 2.
  // aBrowserForm: the open-bill browser's variant (state only, its texts).
  static bool UnlockBill(TClientDataSet* aRows, bool aBrowserForm = false);
  // "超额锁定恢复自动检查": state 0.
  static bool ResumeBillCheck(TClientDataSet* aRows);
};
