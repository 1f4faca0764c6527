// The checks of a checkout's money after its save: read back as stored, so
// what the workstation sent in any table of the packet is what is checked.
#include "appserver/rules/checkout/checkout_money_check.h"

#include <QSqlQuery>
#include <map>

#include "appserver/database.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"

namespace {

const QString CreditType = QStringLiteral(u"挂账");

struct TCheckoutMoney {
  QString shop, member;
  Currency consume, rebate, ticket, earnest, oddment, gatheringSum;
};

bool ReadCheckout(TDatabase& db, const QString& id, TCheckoutMoney& c) {
  const TDatabase::TKeptQuery q(db.ExecKept(
      QStringLiteral("SELECT F_SHOPID, F_CONSUME, F_REBATEMONEY, F_TICKET, F_EARNEST, F_ODDMENT, F_GATHERINGSUM, "
                     "F_CLIENTID FROM T_CHECKOUT WHERE F_ID = ?"),
      {id}));
  if (!q->next()) return false;
  c.shop = TextOf(q->value(0));
  Currency* money[] = {&c.consume, &c.rebate, &c.ticket, &c.earnest, &c.oddment, &c.gatheringSum};
  for (int i = 0; i < 6; ++i) *money[i] = MoneyColumn(db, q->value(i + 1));
  c.member = TextOf(q->value(7)).trimmed();
  return true;
}

// Sums per text of the first column (an empty text for null).
std::map<QString, Currency> SumsBy(TDatabase& db, const QString& sql, const QVariantList& values) {
  std::map<QString, Currency> sums;
  const TDatabase::TKeptQuery q(db.ExecKept(sql, values));
  while (q->next()) sums[TextOf(q->value(0))] += MoneyColumn(db, q->value(1));
  return sums;
}

QString Yuan(Currency c) { return c.toFixed(2); }

bool Differs(Currency a, Currency b, Currency allowed) {
  const Currency d = a - b;
  return d > allowed || -d > allowed;
}

// The bills a checkout checks out, in a statement's condition on r.
const QString OfCheckout = QStringLiteral("(r.F_CHECKOUTID = ? OR r.F_PRIORCHECKOUTID = ?)");

void RefuseLinesOutOfStep(TDatabase& db, const QString& id, const TCheckoutMoney& c) {
  const TDatabase::TKeptQuery q(db.ExecKept(
      QStringLiteral("SELECT COUNT(*), SUM(c.F_RECEIVABLESUM), SUM(c.F_RECEIVABLESUM - c.F_GATHERINGSUM) "
                     "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE ") +
          OfCheckout,
      {id, id}));
  q->next();
  const qint64 lines = q->value(0).toLongLong();
  const Currency receivable = MoneyColumn(db, q->value(1)), rebate = MoneyColumn(db, q->value(2));
  // A line's sums are stored to the cent; the workstation adds them unrounded.
  const Currency halfCent = Currency::fromRaw(50 * lines);
  if (Differs(c.rebate, rebate, halfCent + halfCent))
    throw ESaveRefusal(1, QStringLiteral(u"结账单[%1]的折扣金额%2与消费明细的折扣合计%3不符,请重新计算后再结账!")
                              .arg(id, Yuan(c.rebate), Yuan(rebate)));
  // The parameters are read only for a total that differs.
  const auto typedTotalAllowed = [&] {
    return SystemParameterValue(db, QStringLiteral("IsCheckOutMustCheckIn")).trimmed() != u"1" &&
           !Reception::ShopParameterOn(db, c.shop, QStringLiteral("IsVerifyCheckoutMoney"));
  };
  if (Differs(c.consume, receivable, halfCent) && !typedTotalAllowed())
    throw ESaveRefusal(1, QStringLiteral(u"结账单[%1]的消费金额%2与消费明细合计%3不符,请重新计算后再结账!")
                              .arg(id, Yuan(c.consume), Yuan(receivable)));
}

Currency Paid(TDatabase& db, const QString& id, std::map<QString, Currency>* byType = nullptr) {
  const std::map<QString, Currency> payments =
      SumsBy(db, QStringLiteral("SELECT F_TYPE, F_GATHERING FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = ?"), {id});
  Currency paid = MoneyColumn(db, db.Scalar(QStringLiteral("SELECT SUM(F_CREDITMONEY) FROM T_CREDIT WHERE F_CHECKOUTID = ?"),
                                            {id}));
  for (const auto& [type, money] : payments) paid += money;
  if (byType) *byType = payments;
  return paid;
}

void RefusePaymentsOutOfStep(TDatabase& db, const QString& id, const TCheckoutMoney& c,
                             std::map<QString, Currency>* byType = nullptr) {
  const Currency paid = Paid(db, id, byType);
  // A member who tops up the card pays the consumption without rebate and
  // oddment (the card payment's due amount).
  const bool fullPrice = !c.member.isEmpty() && paid == c.consume - c.ticket - c.earnest;
  if (paid != c.gatheringSum && !fullPrice)
    throw ESaveRefusal(1, QStringLiteral(u"结账单[%1]的付款合计%2与应收金额%3不符,请重新结账!")
                              .arg(id, Yuan(paid), Yuan(c.gatheringSum)));
}

void RefusePrepaymentsOutOfStep(TDatabase& db, const QString& id, const TCheckoutMoney& c,
                                const std::map<QString, Currency>& payments) {
  const std::map<QString, Currency> prepaid = SumsBy(
      db,
      QStringLiteral("SELECT p.F_PAYMENTTYPE, p.F_GATHERING FROM T_RECEIVEPREPAY p JOIN T_RECEIVE r ON r.F_ID = "
                     "p.F_RECEIVEID WHERE ") +
          OfCheckout,
      {id, id});
  Currency total;
  for (const auto& [type, money] : prepaid) total += money;
  // The payment rows carry the prepayments; a checkout row that still
  // states them must state what the bills hold.
  if (!c.earnest.isZero() && c.earnest != total)
    throw ESaveRefusal(1, QStringLiteral(u"结账单[%1]的预付金额%2与接待单预付合计%3不符,请重新打开账单后再结账!")
                              .arg(id, Yuan(c.earnest), Yuan(total)));
  // A bill that costs less than was prepaid gives money back in a pay type.
  if (c.gatheringSum < total) return;
  for (const auto& [type, money] : prepaid) {
    if (type == CreditType || money <= Currency()) continue;
    const auto it = payments.find(type);
    const Currency paid = it == payments.end() ? Currency() : it->second;
    if (paid < money)
      throw ESaveRefusal(1, QStringLiteral(u"结账单[%1]的%2付款%3少于接待单的%2预付%4,请重新打开账单后再结账!")
                                .arg(id, type.isEmpty() ? QStringLiteral(u"未知方式") : type, Yuan(paid), Yuan(money)));
  }
}

void RefuseAmountToCollectOutOfStep(const QString& id, const TCheckoutMoney& c) {
  const Currency owed = c.consume - c.rebate - c.ticket - c.oddment - c.earnest;
  if (owed != c.gatheringSum)
    throw ESaveRefusal(1, QStringLiteral(u"结账单[%1]的应收金额%2与消费减去折扣、消费券、零头和预付后的%3不符,请重新计算后再结账!")
                              .arg(id, Yuan(c.gatheringSum), Yuan(owed)));
}

}  // namespace

void RefuseCheckoutMoneyOutOfStep(TDatabase& db, const QStringList& aCheckoutIDs) {
  for (const QString& id : aCheckoutIDs) {
    TCheckoutMoney c;
    if (!ReadCheckout(db, id, c)) continue;
    RefuseLinesOutOfStep(db, id, c);
    RefuseAmountToCollectOutOfStep(id, c);
    std::map<QString, Currency> payments;
    RefusePaymentsOutOfStep(db, id, c, &payments);
    RefusePrepaymentsOutOfStep(db, id, c, payments);
  }
}

void RefuseCheckoutPaymentsOutOfStep(TDatabase& db, const QStringList& aCheckoutIDs) {
  for (const QString& id : aCheckoutIDs) {
    TCheckoutMoney c;
    if (ReadCheckout(db, id, c)) RefusePaymentsOutOfStep(db, id, c);
  }
}
