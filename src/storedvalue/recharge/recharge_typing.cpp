/*
 * Small rules behind the recharge boxes, free of any window: they take values or datasets and
 * return a text, an amount or a yes or no. THundredRule alone keeps state between calls, namely
 * the digits typed so far and the time of the last one. An empty optional means there is no new
 * text to show, which is different from a returned "0".
 */
#include "storedvalue/recharge/recharge_typing.h"

#include <QRegularExpression>
#include <cmath>

#include "cards/card_dataset_fields.h"

using namespace cardfields;

std::optional<QString> THundredRule::KeyReleased(int aDigit, bool aEnter, qint64 aMsecs) {
  if (aEnter) return std::nullopt;
  if (aDigit < 0 || aDigit > 9) {
    FDigits.clear();
    FLast = -1;
    return FCleared;
  }
  // A digit after a pause of FPause or longer starts a new number: 1 then 2 gives 1200 when typed
  // quickly, but 200 after the pause. FLast is -1 while no digit is pending.
  if (FLast >= 0 && aMsecs - FLast >= FPause) FDigits.clear();
  FLast = aMsecs;
  FDigits += QChar(u'0' + aDigit);
  const qint64 value = FDigits.toLongLong();
  if (value == 0) {
    FDigits.clear();
    FLast = -1;
    return FCleared;
  }
  return QString::number(value * 100);
}

std::optional<QString> AveragedRebate(Currency aMemberBalance, Currency aMemberRebate, Currency aTypeStored,
                                      Currency aTypeRebate, Currency aStored, bool aTypeChosen) {
  // A zero rebate cannot be divided by, so these cases are settled before the average.
  if (aMemberRebate.isZero() || aTypeRebate.isZero()) {
    if (aTypeChosen) return aTypeRebate.toString();
    if (aMemberRebate.isZero()) return QStringLiteral("0");
    return std::nullopt;
  }
  const double memberRebate = aMemberRebate.toDouble(), typeRebate = aTypeRebate.toDouble();
  const double weight = aMemberBalance.toDouble() * 100 / memberRebate + aTypeStored.toDouble() * 100 / typeRebate;
  if (weight == 0) return aTypeChosen ? aTypeRebate.toString() : QStringLiteral("100");
  if (!aTypeChosen) return aMemberRebate.toString();
  // Money divided by its rebate is what it can buy, so the average keeps the total buying power. A
  // balance of 100 at 50 and 300 stored at 75 give 2 + 4 = 6, and 400 / 6 is cut to 66.66.
  const double below = aMemberBalance.toDouble() / memberRebate + aStored.toDouble() / typeRebate;
  if (below == 0) return aTypeRebate.toString();
  const double average = (aMemberBalance + aStored).toDouble() / below;
  // Cut, not rounded, to two places (a hair added against binary noise).
  return Currency::fromDouble(std::floor(average * 100 + 1e-7) / 100).toString();
}

Currency WorkerDeductByCategory(const TClientDataSet* aWorker, const QString& aCategory) {
  const QString c = aCategory.trimmed();
  if (c.isEmpty()) return Currency();
  // Any category not listed falls to F_MULDEDUCT; only a blank one gives zero.
  const char* field = c == u"2"   ? "F_GOODSDEDUCT"
                      : c == u"6" ? "F_GOODS1DEDUCT"
                      : c == u"1" ? "F_SERVERDEDUCT"
                      : c == u"3" ? "F_SERVER1DEDUCT"
                      : c == u"4" ? "F_SERVER2DEDUCT"
                      : c == u"5" ? "F_SERVER3DEDUCT"
                                  : "F_MULDEDUCT";
  return Money(aWorker, field);
}

QString OtherPayTypeOfSummary(const QString& aSummary) {
  // A name is a run without digits, dots, minus signs or blanks, followed by an amount: "现金100
  // 微信50.5" yields "微信".
  static const QRegularExpression entry(QStringLiteral("([^0-9.\\-\\s]+)\\s*-?[0-9]+(?:\\.[0-9]+)?"));
  for (auto it = entry.globalMatch(aSummary.trimmed()); it.hasNext();) {
    const QString name = it.next().captured(1);
    if (name != u"现金" && name != u"银行卡") return name;
  }
  return QString();
}

bool ShopGroupAllows(TClientDataSet* aGroups, TClientDataSet* aDetail, const QString& aOwn, const QString& aOther) {
  const auto groupOf = [aDetail](const QString& aShop) {
    if (!Row(aDetail)) return QString();
    const Variant g = aDetail->Lookup(QStringLiteral("F_SHOPID"), Variant(aShop), QStringLiteral("F_SHOPGROUPAUTOID"));
    return g.isEmptyOrNull() ? QString() : g.toString();
  };
  const auto closed = [aGroups](const QString& aGroup) {
    if (aGroup.isEmpty() || !Row(aGroups)) return false;
    const Variant t = aGroups->Lookup(QStringLiteral("F_AUTOID"), Variant(aGroup), QStringLiteral("F_UNIVERSALLYTYPE"));
    return !t.isEmptyOrNull() && t.toInt() == 1;
  };
  const QString own = groupOf(aOwn), other = groupOf(aOther);
  // A shop in a closed group reaches only its own group, and one in an open group reaches every
  // shop. The other shop's group is tested only when the own shop has none.
  if (!own.isEmpty()) return !closed(own) || other == own;
  return !closed(other);
}
