/*
 * Turns card values into the texts, amounts and row colours that the card editors show, log and
 * send. The functions keep no state, and those that depend on the current time take it as an
 * argument. Amounts pass through MoneyText and dates through DateTimeText, while PaymentRows
 * decides which amounts count for both the payment rows and the pay-type text. UnbindText is the
 * one function that moves a caller's dataset cursor.
 */
#include "storedvalue/expensecards/expense_card_texts.h"

#include <cmath>

#include "cards/card_dataset_fields.h"
#include "storedvalue/expensecards/expense_card_rows.h"
#include "platform/client_data_set.h"

using namespace cardfields;

namespace expensecards {

namespace {
// A date value of exactly 0 counts as no date, just like null.
bool NoDate(const Variant& v) { return v.isEmptyOrNull() || v.toDateTime().value() == 0.0; }
}  // namespace

// The distance in milliseconds carries no sign, so the comparison adds it. A limit 90 seconds
// ahead gives 1, one 90 seconds past gives -1, and anything under a minute either way gives 0.
std::optional<qint64> RemainingMinutes(const Variant& aLimit, TDateTime aNow) {
  if (NoDate(aLimit)) return std::nullopt;
  // Milliseconds first: the day fraction times 1440 rounds badly.
  return TDateTime::MilliSecondsBetween(aLimit.toDateTime(), aNow) / 60000 *
         (aLimit.toDateTime().value() >= aNow.value() ? 1 : -1);
}

QString RemainingMinutesText(const Variant& aLimit, TDateTime aNow) {
  const auto m = RemainingMinutes(aLimit, aNow);
  return m ? QString::number(*m) : QString();
}

TRowTone RowTone(const Variant& aLimit, TDateTime aNow, int aWarningMinutes) {
  // The fallback stands for "no limit" and leaves the row uncoloured as long as the warning span
  // is not larger. With a warning of 30, 29 minutes is orange and 30 has no colour; a limit 59
  // seconds ahead counts as 0 and is already red.
  const qint64 m = RemainingMinutes(aLimit, aNow).value_or(999999);
  if (m > 0 && m < aWarningMinutes) return {true, 254, 208, 124};
  if (m <= 0) return {true, 232, 171, 171};
  return {};
}

QString DateTimeText(const Variant& aValue) {
  return NoDate(aValue) ? QString() : aValue.toDateTime().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"));
}

QString NewLimitDateText(const Variant& aOldLimit, int aDays, TDateTime aNow) {
  if (aDays == ClearLimitDays) return QStringLiteral("NULL");
  const TDateTime from = NoDate(aOldLimit) ? aNow : aOldLimit.toDateTime();
  return DateTimeText(Variant(from.IncHour(int64_t(aDays) * 24)));
}

QString LimitDateLogText(const QString& aCard, const QString& aOperator, const Variant& aOldLimit, int aDays) {
  const QString head = S(u"消费卡[") + aCard + S(u"]操作员[") + aOperator + S(u"],") + DateTimeText(aOldLimit);
  if (aDays == ClearLimitDays) return head + S(u"->取消到期时间");
  return head + S(u"延时") + QString::number(aDays) + S(u"天");
}

QString LimitMoneyLogText(const QString& aCard, const QString& aOperator, const QString& aOldMoney, int aMoney) {
  return S(u"消费卡[") + aCard + S(u"]操作员[") + aOperator + S(u"],变更限制金额") + aOldMoney + S(u"->") +
         (aMoney == NoLimitMoney ? S(u"无限制金额") : QString::number(aMoney));
}

QString MoneyText(Currency aMoney) {
  QString t = aMoney.toString();
  // Zeros are cut only behind a decimal point: "12.50" becomes "12.5" and "150.00" becomes "150",
  // while "150" keeps its zero.
  if (t.contains(u'.')) {
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
  }
  return t;
}

QString BuildPayTypeText(const TPayAmounts& a) {
  QString text;
  for (const TPaymentRow& row : PaymentRows(a)) text += u'[' + row.Type + S(u"]:") + MoneyText(row.Money);
  return text;
}

std::vector<TPaymentRow> PaymentRows(const TPayAmounts& a) {
  std::vector<TPaymentRow> rows;
  const Currency zero;
  if (a.Cash > zero) rows.push_back({S(u"现金"), a.Cash});
  if (a.Bank > zero) rows.push_back({S(u"银行卡"), a.Bank});
  if (a.Other1 > zero) rows.push_back({a.Other1Name, a.Other1});
  if (a.Other2 > zero) rows.push_back({a.Other2Name, a.Other2});
  return rows;
}

TPayAmounts RefundCashChanged(TPayAmounts a, Currency aBalance) {
  const Currency zero;
  for (Currency* c : {&a.Cash, &a.Other1, &a.Other2})
    if (*c < zero) *c = zero;
  if (a.Cash > aBalance) a.Cash = aBalance;
  // Makes the four amounts add up to the balance: with 100, cash 60 and other 1 at 10, the bank
  // card gets 30.
  a.Bank = aBalance - a.Cash - a.Other1 - a.Other2;
  return a;
}

QString UnbindText(bool aAsSlave, TClientDataSet* aRelations) {
  if (!Row(aRelations)) return QString();
  // The heading reads the first row, so the cursor must stand there before the loop; afterwards it
  // is at the end.
  aRelations->First();
  QString text = aAsSlave ? S(u"从卡解绑: 从卡[") + Text(aRelations, "F_SlaveCARDID") + u']'
                          : S(u"主从卡解绑: 主卡[") + Text(aRelations, "F_MasterCARDID") + u']';
  for (; !aRelations->Eof(); aRelations->Next())
    text += S(u"[从卡:") + Text(aRelations, "F_SlaveCARDID") + S(u" 限制金额:") + MoneyText(Money(aRelations, "F_LimitMoney")) +
            S(u" 限制时间:") + DateTimeText(aRelations->FieldByName(QStringLiteral("F_LimitDateTime"))->AsVariant()) + u']';
  return text;
}

QString TransferLogText(const QString& aOut, Currency aOutBalance, const QString& aIn, Currency aInBalance,
                        const QString& aAmountText) {
  return S(u"消费卡转卡[") + aOut + S(u" 转出前可用金额:") + MoneyText(aOutBalance) + S(u"]->[") + aIn +
         S(u" 转入前可用金额:") + MoneyText(aInBalance) + S(u"],金额:") + aAmountText;
}

}  // namespace expensecards
