// The reversal of a checked-out bill (TCheckOutRule.DeleteByID): from the
// takings journal an edit or a delete, from the package tickets a return.
// Everything the checkout moved goes back in one transaction with the rows
// that record it; the recharge, introducer and line technician rows through
// their owners' rules.
#include <QSqlQuery>
#include <utility>
#include <vector>

#include "appserver/database.h"
#include "appserver/rules/checkout/member_balance_move.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/foundation/micro_pay_orders.h"
#include "appserver/rules/members/member_points.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/storedvalue/supplement_rows.h"
#include "appserver/rules/server_now.h"
#include "appserver/server_rule.h"
#include "platform/currency.h"
#include "srv/frontdesk/check_out_rule.h"

namespace {

const QString StoredValueType = QStringLiteral(u"储值卡");
const QString StoredValueGiftType = QStringLiteral(u"储值卡赠送");
const QString TopUpType = QStringLiteral(u"补充");

QVariant DbMoney(TDatabase& db, Currency c) { return db.ToDb(Variant(c), TColumnKind::Money); }

Currency SumOf(TDatabase& db, const QString& sql, const QVariantList& values) {
  return MoneyColumn(db, db.Scalar(sql, values));
}

}  // namespace

// aIsChange: an edit; the receptions stay with their lines, open again,
// and only the checkout, its payments and what they moved are undone.
// Otherwise the bill goes whole: receptions, lines, their technicians and
// the packages its lines issued. Both give back what the checkout took:
// stored value (a balance-log row each, the check value renewed), the
// credit bill, the supplementary recharge made with it (deducted), the
// vouchers it used, the member's timed-item counts, the points the bill
// gave the member and its introducer and the member's consumption totals.
// Refused: a bill not there (deleted meanwhile), a consumption card's
// checkout, a mobile payment not refunded, a credit bill already settled, a package with a used voucher,
// a prior checkout whose bill is still open.
void srv::TCheckOutRule::DeleteByID(bool aIsChange, const QString& aID, const QString& aUserID, const QString& aShopID,
                                    int& oErrorCount, QString& oMessage) {
  const QString id = NotNullText(aID).trimmed();
  const QString user = ActingOperator(aUserID);
  TSaveSteps steps;
  steps.statements = [&] {
    TDatabase& db = Db();
    // The claim: a second workstation deleting the same bill waits here
    // and then finds it gone.
    if (db.Exec(QStringLiteral("UPDATE T_CHECKOUT SET F_ID = F_ID WHERE F_ID = ?"), {id}).numRowsAffected() != 1)
      throw ESaveRefusal(1, QStringLiteral(u"结账单[%1]不存在!").arg(id));
    QString member, shop = NotNullText(aShopID);
    {
      QSqlQuery q = db.Exec(QStringLiteral("SELECT F_CLIENTID, F_SHOPID FROM T_CHECKOUT WHERE F_ID = ?"), {id});
      if (q.next()) {
        member = q.value(0).toString().trimmed();
        if (shop.isEmpty()) shop = q.value(1).toString();
      }
    }
    // A consumption card's checkout took its money from the cards (and
    // members) of its lines, which this reversal does not give back; a
    // card's bill is corrected by a return on the card.
    if (!db.Scalar(QStringLiteral("SELECT 1 FROM T_EXPENSECARDCHECKOUT WHERE F_ID = ?"), {id}).isNull())
      throw ESaveRefusal(1, QStringLiteral(u"结账单[%1]是消费卡结账,不允许改单或删单!").arg(id));
    if (CheckoutHoldsUnrefundedMicroPay(db, id, QString()))
      throw ESaveRefusal(1, QStringLiteral(u"此结帐单支付方式为微支付,如需改删单需要先退款。"));
    if (!db.Scalar(QStringLiteral("SELECT 1 FROM T_CREDIT WHERE F_CHECKOUTID = ? AND F_CLEARCREDITDATE IS NOT NULL"), {id})
             .isNull())
      throw ESaveRefusal(1, QStringLiteral(u"结账单[%1]的挂账单已还款,不能删除!").arg(id));
    // A prior checkout not yet turned into its checkout: undone, its bill
    // would be turned later under a checkout that is gone.
    if (!db.Scalar(QStringLiteral("SELECT 1 FROM T_RECEIVE WHERE F_PRIORCHECKOUTID = ? AND COALESCE(F_CHECKOUTID, '') = ''"), {id})
             .isNull())
      throw ESaveRefusal(1, QStringLiteral(u"请先把预结账单转为结账单再进行改单删单操作！"));
    const QString lines =
        QStringLiteral("SELECT c.F_ID FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE r.F_CHECKOUTID = ?");

    // The member's money.
    const Currency stored = SumOf(db, QStringLiteral("SELECT SUM(F_GATHERING) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = ? AND F_TYPE = ?"),
                                  {id, StoredValueType});
    const Currency gift = SumOf(db, QStringLiteral("SELECT SUM(F_GATHERING) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = ? AND F_TYPE = ?"),
                                {id, StoredValueGiftType});
    const Currency credit = SumOf(db, QStringLiteral("SELECT SUM(F_CREDITMONEY) FROM T_CREDIT WHERE F_CHECKOUTID = ?"), {id});
    QStringList topUps;
    Currency topUp;
    if (!member.isEmpty()) {
      QSqlQuery q = db.Exec(QStringLiteral("SELECT s.F_ID, s.F_CANCOSTMONEY FROM T_SUPPLEMENT s JOIN T_CHECKOUT c "
                                           "ON s.F_CLIENTID = c.F_CLIENTID AND s.F_DATETIME = c.F_CHECKOUTDATETIME "
                                           "WHERE c.F_ID = ? AND s.F_SUPPLEMENTTYPE = ? AND COALESCE(s.F_UNSUPPLEMENTID, '') = ''"),
                            {id, TopUpType});
      while (q.next()) {
        topUps << q.value(0).toString();
        topUp += MoneyColumn(db, q.value(1));
      }
    }
    if (!member.isEmpty() && (!stored.isZero() || !gift.isZero() || !credit.isZero() || !topUps.isEmpty())) {
      TMemberMoney m;
      if (!ReadMemberMoney(db, member, m)) throw ESaveRefusal(1, QStringLiteral(u"该会员记录不存在，请检查！"));
      const QString action = aIsChange ? QStringLiteral(u"营业流水改单") : QStringLiteral(u"营业流水删单");
      const QVariant now = ServerNowValue(db);
      MoveBalance(db, m, stored, action, id, shop, user, now);
      MoveBalance(db, m, -topUp, QStringLiteral(u"删除补充充值"), topUps.value(0), shop, user, now);
      db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_PRESENTMONEY = COALESCE(F_PRESENTMONEY, 0) + ?, "
                             "F_CREDITMONEY = COALESCE(F_CREDITMONEY, 0) - ?, "
                             "F_SUPPLEMENTTOTALMONEY = COALESCE(F_SUPPLEMENTTOTALMONEY, 0) - ? WHERE F_ID = ?"),
              {DbMoney(db, gift), DbMoney(db, credit), DbMoney(db, topUp), member});
      for (const QString& s : topUps) Supplements::DeleteWithRows(db, s);
    }
    db.Exec(QStringLiteral("DELETE FROM T_CREDIT WHERE F_CHECKOUTID = ?"), {id});

    // The points the bill gave its member and the introducer's share
    // credited for it, and the bill in the member's consumption totals.
    if (!member.isEmpty()) {
      Currency points, gathering;
      {
        QSqlQuery q =
            db.Exec(QStringLiteral("SELECT F_INTEGRAL, F_GATHERINGSUM FROM T_CHECKOUT WHERE F_ID = ?"), {id});
        if (q.next()) {
          points = MoneyColumn(db, q.value(0));
          gathering = MoneyColumn(db, q.value(1));
        }
      }
      db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_INTEGRAL = COALESCE(F_INTEGRAL, 0) - ?, "
                             "F_CONSUMETOTALMONEY = COALESCE(F_CONSUMETOTALMONEY, 0) - ?, "
                             "F_CONSUMETOTALTIME = CASE WHEN COALESCE(F_CONSUMETOTALTIME, 0) > 0 "
                             "THEN F_CONSUMETOTALTIME - 1 ELSE 0 END WHERE F_ID = ?"),
              {DbMoney(db, points), DbMoney(db, gathering), member});
    }
    {
      std::vector<std::pair<QString, Currency>> shares;
      QSqlQuery q = db.Exec(
          QStringLiteral("SELECT F_CLIENTID, F_INTEGRAL FROM T_INTRODUCERINTEGRAL WHERE F_CHECKOUTID = ?"),
          {id});
      while (q.next()) shares.emplace_back(q.value(0).toString(), MoneyColumn(db, q.value(1)));
      q.finish();
      for (const auto& [introducer, share] : shares)
        db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_INTEGRAL = COALESCE(F_INTEGRAL, 0) - ? WHERE F_ID = ?"),
                {DbMoney(db, share), introducer});
      MemberPoints::DeleteIntroducerShares(db, id);
    }

    // The member's timed items, as the checkout took them.
    {
      struct TUse {
        QString line, owner, goods;
        QVariant amount;
      };
      std::vector<TUse> uses;
      QSqlQuery q = db.Exec(QStringLiteral("SELECT c.F_ID, c.F_TIMEMEMBERID, c.F_GOODSID, c.F_AMOUNT FROM T_CONSUME c JOIN T_RECEIVE r "
                                           "ON r.F_ID = c.F_RECEIVEID WHERE r.F_CHECKOUTID = ? AND COALESCE(c.F_ISTIME, 0) = 1 "
                                           "AND COALESCE(c.F_TIMEMEMBERID, '') <> '' ORDER BY c.F_ID"),
                            {id});
      while (q.next()) uses.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3)});
      q.finish();
      for (const TUse& u : uses) {
        if (db.Exec(QStringLiteral("UPDATE T_MEMBERBYTIME SET F_AMOUNT = F_AMOUNT + ? WHERE F_MEMBERID = ? AND F_GOODSID = ?"),
                    {u.amount, u.owner, u.goods})
                .numRowsAffected() > 0)
          continue;
        // Used up at the checkout, the item row went: it comes back.
        db.Exec(QStringLiteral("INSERT INTO T_MEMBERBYTIME (F_ID, F_MEMBERID, F_GOODSID, F_AMOUNT, F_PRICE) VALUES (?, ?, ?, ?, 0)"),
                {u.line, u.owner, u.goods, u.amount});
      }
    }

    // Vouchers used by the bill are free again.
    db.Exec(QStringLiteral("UPDATE T_TICKET SET F_STATE = 0, F_MONEY = F_OLDMONEY, F_CHECKOUTID = NULL, F_CHECKOUTSHOPID = NULL, "
                           "F_CHECKOUTTIME = NULL, F_CHECKOUTUSER = NULL, F_RECEIVEID = NULL, F_CONSUMEID = NULL "
                           "WHERE F_CHECKOUTID = ?"),
            {id});
    if (aIsChange) {
      db.Exec(QStringLiteral("DELETE FROM T_BATHAMOUNT WHERE F_CONSUMEID IN (") + lines + u')', {id});
      // A bill checked out from its prior checkout opens as a plain open
      // bill, its lines editable, to be checked out anew.
      db.Exec(QStringLiteral("UPDATE T_CONSUME SET F_ISPRIOR = 0 WHERE F_ISPRIOR = 1 AND F_ID IN (") + lines + u')', {id});
      db.Exec(QStringLiteral("UPDATE T_RECEIVE SET F_CHECKOUTID = NULL, F_PRIORCHECKOUTID = NULL, F_ISPRIORCHECKOUT = 0 "
                             "WHERE F_CHECKOUTID = ?"),
              {id});
    } else {
      const QString issued = QStringLiteral("SELECT F_ID FROM T_PACKAGETICKETISSUING WHERE F_CONSUMEID IN (") + lines + u')';
      if (!db.Scalar(QStringLiteral("SELECT 1 FROM T_TICKET WHERE F_STATE = 1 AND F_PackageTicketIssuingID IN (") + issued + u')',
                     {id})
               .isNull())
        throw ESaveRefusal(1, QStringLiteral(u"套票中有消费券已被使用\r不允许退套票!"));
      db.Exec(QStringLiteral("DELETE FROM T_TICKET WHERE F_PackageTicketIssuingID IN (") + issued + u')', {id});
      db.Exec(QStringLiteral("DELETE FROM T_PACKAGETICKETISSUING WHERE F_CONSUMEID IN (") + lines + u')', {id});
      Reception::DeleteCheckoutTechnicians(db, id);
      db.Exec(QStringLiteral("DELETE FROM T_BATHAMOUNT WHERE F_CONSUMEID IN (") + lines + u')', {id});
      db.Exec(QStringLiteral("DELETE FROM T_CONSUME WHERE F_ID IN (") + lines + u')', {id});
      db.Exec(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_CHECKOUTID = ?"), {id});
    }
    db.Exec(QStringLiteral("DELETE FROM T_WEIXINPAY WHERE F_CHECKOUTID = ?"), {id});
    db.Exec(QStringLiteral("DELETE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = ?"), {id});
    db.Exec(QStringLiteral("DELETE FROM T_CHECKOUT WHERE F_ID = ?"), {id});
  };
  steps.broadcast = QStringLiteral("1");
  SaveInTransaction(steps, oErrorCount, oMessage);
}
