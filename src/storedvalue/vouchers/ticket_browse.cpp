#include "storedvalue/vouchers/ticket_browse.h"

#include "checkout/checkout_rows.h"
#include "foundation/app_message_box.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "proxies/members/ticket_rule_client.h"

using namespace checkout;

namespace {

QString Col(const char* aName) { return QString::fromLatin1(aName); }

}  // namespace

QString VoucherStateText(int aState, const Variant& aEndDate, TDateTime aNow) {
  if (aState == 1) return QStringLiteral(u"使用");
  if (aState == 2) return QStringLiteral(u"作废");
  if (!aEndDate.isEmptyOrNull() && aNow > aEndDate.toDateTime()) return QStringLiteral(u"过期");
  return QStringLiteral(u"正常");
}

QString VoucherFactorText(const Variant& aFactor) {
  if (aFactor.isEmptyOrNull()) return QString();
  switch (aFactor.toInt()) {
    case 0:
      return QStringLiteral(u"抵金");
    case 1:
      return QStringLiteral(u"整单折扣");
    case 2:
      return QStringLiteral(u"单品折扣");
    default:
      return QString();
  }
}

TBatchNumbers BuildBatchNumbers(const QString& aPrefix, int aLength, int aFirst, int aCount,
                                const std::function<bool(const QString&)>& aExists) {
  TBatchNumbers out;
  const QString prefix = aPrefix.trimmed();
  const int digits = aLength - int(prefix.size());
  qint64 limit = 1;
  for (int i = 0; i < digits && limit < (qint64(1) << 50); ++i) limit *= 10;
  for (qint64 i = aFirst; i < qint64(aFirst) + aCount; ++i) {
    if (i >= limit) {
      out.Numbers.clear();
      out.Refusal = QStringLiteral(u"此号码长度内的可用【消费券】数量不足！请检查！");
      return out;
    }
    const QString number = prefix + (digits > 0 ? QString::number(i).rightJustified(digits, u'0') : QString());
    if (aExists && aExists(number)) {
      out.Numbers.clear();
      out.Refusal = QStringLiteral(u"【消费券:") + number + QStringLiteral(u"】已经存在!请重新设置!");
      return out;
    }
    out.Numbers << number;
  }
  return out;
}

TTicketBrowse::TTicketBrowse() : FTickets(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicket"))) {
  for (const char* f : {"F_STATENAME", "F_FACTORNAME", "F_ECOUPONMARK", "F_PACKAGEMARK"})
    FTickets->AddField(Col(f), ftString, 10, fkCalculated);
  FTickets->OnCalcFields = [](TClientDataSet* d) {
    d->FieldByName(Col("F_STATENAME"))
        ->SetAsString(VoucherStateText(Int(d, Col("F_STATE")), d->FieldByName(Col("F_ENDDATE"))->AsVariant(), Now()));
    const TField* kind = d->FindField(Col("F_TYPEFACTOR"));
    const Variant factor = kind && !kind->IsNull() ? kind->AsVariant() : d->FieldByName(Col("F_FACTORTYPE"))->AsVariant();
    d->FieldByName(Col("F_FACTORNAME"))->SetAsString(VoucherFactorText(factor));
    d->FieldByName(Col("F_ECOUPONMARK"))->SetAsString(Int(d, Col("F_IsECoupon")) == 1 ? QStringLiteral(u"√") : QString());
    d->FieldByName(Col("F_PACKAGEMARK"))
        ->SetAsString(Str(d, Col("F_PackageTicketIssuingID")).isEmpty() ? QString() : QStringLiteral(u"√"));
  };
}

TTicketBrowse::~TTicketBrowse() = default;

void TTicketBrowse::Load(const QString& aShops, const QString& aStart, const QString& aEnd, bool aIsSend, bool aIsUse) {
  FShops = aShops;
  FStart = aStart;
  FEnd = aEnd;
  FIsSend = aIsSend;
  FIsUse = aIsUse;
  FTickets->SetData(TTicketRuleClient().GetByBetweenDate(aShops, aStart, aEnd, aIsSend, aIsUse));
}

QString TTicketBrowse::EditRefusal() const {
  if (!HasRow(FTickets.get()) || Int(FTickets.get(), Col("F_STATE")) != 1) return QString();
  return QStringLiteral(u"【消费券:") + Str(FTickets.get(), Col("F_SNID")) + QStringLiteral(u"】已经使用，不能编辑操作！");
}

bool TTicketBrowse::DeleteCurrent() {
  TClientDataSet* t = FTickets.get();
  if (!HasRow(t) || !Str(t, Col("F_CHECKOUTID")).isEmpty()) return false;
  if (!Str(t, Col("F_PackageTicketIssuingID")).isEmpty()) {
    AppInfo(QStringLiteral(u"套票券不允许删除!"));
    return false;
  }
  const QString sn = Str(t, Col("F_SNID"));
  if (AppMessageBox(QStringLiteral(u"确定删除【消费券:") + sn + QStringLiteral(u"】吗？"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return false;
  QString message;
  const bool done = TTicketRuleClient().DeleteByID(Str(t, Col("F_ID")), message);
  if (!done) AppMessageBox(QStringLiteral(u"删除出现错误，请检查") + message, AppCaption, MB::OK | MB::ICONERROR);
  Load(FShops, FStart, FEnd, FIsSend, FIsUse);
  return done;
}

QString TTicketBrowse::FooterText() const {
  Currency sum, paid;
  int n = 0, coupons = 0;
  if (FTickets->Active()) {
    TClientDataSet walk;
    walk.CloneCursor(FTickets.get(), true);
    for (walk.First(); !walk.Eof(); walk.Next(), ++n) {
      sum += Money(&walk, Col("F_MONEY"));
      coupons += Int(&walk, Col("F_IsECoupon"));
      paid += Money(&walk, Col("F_BUYERPAYMONEY"));
    }
  }
  return QStringLiteral(u"合计: %1 张, 金额 %2, 团购券 %3, 买家实付 %4").arg(n).arg(sum.toString()).arg(coupons).arg(paid.toString());
}
