// TTicketBrowse: the voucher list of a period without its window: the
// vouchers issued or used in the chosen shops with their shown state
// ("正常", "过期", "使用", "作废") and use kind, the delete rules,
// and the batch numbers of a voucher prefix.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/date_time.h"
#include "platform/variant.h"

class TClientDataSet;

// The state shown: "使用" (1), "作废" (2), else "过期" once the end has
// passed, else "正常".
QString VoucherStateText(int aState, const Variant& aEndDate, TDateTime aNow);
// "抵金", "整单折扣", "单品折扣" for 0, 1, 2; empty otherwise.
QString VoucherFactorText(const Variant& aFactor);

// The numbers of a batch: the prefix and the first..first+count-1 written
// with length minus the prefix's digits, zeros in front. A number beyond the
// length, or one that exists already, empties the list and gives the
// refusal.
struct TBatchNumbers {
  QStringList Numbers;
  QString Refusal;
};
TBatchNumbers BuildBatchNumbers(const QString& aPrefix, int aLength, int aFirst, int aCount,
                                const std::function<bool(const QString&)>& aExists);

class TTicketBrowse {
 public:
  TTicketBrowse();
  ~TTicketBrowse();

  // The list, with the computed F_STATENAME, F_FACTORNAME, F_ECOUPONMARK and
  // F_PACKAGEMARK.
  TClientDataSet* Tickets() const { return FTickets.get(); }
  void Load(const QString& aShops, const QString& aStart, const QString& aEnd, bool aIsSend, bool aIsUse);

  // The refusal of editing the current voucher (a used one); empty when it
  // may be edited or there is none.
  QString EditRefusal() const;
  // Deletes the current voucher after the question; false when nothing was
  // deleted (a used voucher says nothing, a package voucher refuses).
  bool DeleteCurrent();
  // The count of the listed vouchers, Σ F_MONEY, Σ F_IsECoupon and
  // Σ F_BUYERPAYMONEY.
  QString FooterText() const;

 private:
  std::unique_ptr<TClientDataSet> FTickets;
  QString FShops, FStart, FEnd;
  bool FIsSend = true, FIsUse = false;
};
