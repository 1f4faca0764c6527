// Package tickets: the definitions with their voucher lines, the packages
// issued when their goods is checked out, voiding and restoring an issued
// package with its unused vouchers (a return deletes the checkout that sold
// it: checkout_reversal_rules.cpp).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/server_now.h"
#include "appserver/rules/storedvalue/package_ticket_issue.h"
#include "appserver/rules/storedvalue/period_bound.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/members/package_ticket_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields PackageTicketOperatorFields(u"T_PACKAGETICKET", {u"F_CREATEUSERID", u"F_MODIFYUSERID"});

namespace {

// These texts are stored in F_STATE and compared as they stand: issuing writes the normal one, and
// voiding and restoring test for the voided one. A changed text would no longer match the rows
// already stored.
const QString PackageVoidedState = QStringLiteral(u"作废");
const QString PackageNormalState = QStringLiteral(u"正常");

// A Boolean method's one transaction: false with the failure's text.
bool RunPackageStep(TDatabase& db, const std::function<void()>& statements, QString& oMessage) {
  // The lambdas passed in report a refusal by throwing ESaveRefusal. The caller gets only the text
  // and the flag, as the error count is reduced to whether it is 0.
  TSaveSteps steps;
  steps.statements = statements;
  const TApplyResult r = RunSave(db, steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// COALESCE gives a package without a state an empty text, which leaves a null result to mean that
// no row has the id. Voiding and restoring both call this first, so an unknown id is refused
// before their updates, which do not check how many rows they changed.
QString IssuedPackageState(TDatabase& db, const QString& id) {
  const QVariant v = db.Scalar(QStringLiteral("SELECT COALESCE(F_STATE, '') FROM T_PACKAGETICKETISSUING WHERE F_ID = ?"), {id});
  if (v.isNull()) throw ESaveRefusal(1, QStringLiteral(u"套票[%1]不存在!").arg(id));
  return v.toString();
}

}  // namespace

// ---- Definitions ----

Variant srv::TPackageTicketRule::GetAllByShopId(const QString& aShopID) {
  // The shop is bound twice: an empty one makes the first test true and lists the packages of all
  // shops, otherwise the second test picks the shop's own.
  const QString shop = NotNullText(aShopID).trimmed();
  return Packets().Query(QStringLiteral("SELECT p.*, g.F_NAME AS F_GOODSNAME FROM T_PACKAGETICKET p "
                                        "LEFT JOIN T_GOODS g ON g.F_ID = p.F_GOODSID "
                                        "WHERE (? = '' OR p.F_SHOPID = ?) ORDER BY p.F_ID"),
                         {Variant(shop), Variant(shop)}, {QStringLiteral("T_PACKAGETICKET")});
}

// The flag is ignored. The lines of all packages come back grouped by package, and the left join
// keeps a line whose voucher type is gone, with no name.
Variant srv::TPackageTicketRule::GetVPackageTicketTypeByAll(bool) {
  return Packets().Query(QStringLiteral("SELECT l.*, y.F_NAME FROM T_PACKAGETICKETTYPE l "
                                        "LEFT JOIN T_TICKETTYPE y ON y.F_ID = l.F_TicketTypeID "
                                        "ORDER BY l.F_PackageTicketID, l.F_ID"),
                         {}, {QStringLiteral("T_PACKAGETICKETTYPE")});
}

Variant srv::TPackageTicketRule::GetById(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_PACKAGETICKET WHERE F_ID = ?"), {Variant(NotNullText(aID).trimmed())},
                         {QStringLiteral("T_PACKAGETICKET")});
}

Variant srv::TPackageTicketRule::GetTicketsByPackageId(const QString& aPackageID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_PACKAGETICKETTYPE WHERE F_PackageTicketID = ? ORDER BY F_ID"),
                         {Variant(NotNullText(aPackageID).trimmed())}, {QStringLiteral("T_PACKAGETICKETTYPE")});
}

const TDeltaTables PackageTicketRuleSaveDeltaTables({u"TPackageTicketRule.Save"},
                                                    {u"T_PACKAGETICKET", u"T_PACKAGETICKETTYPE"});

// The package and its lines together; either delta may be null.
void srv::TPackageTicketRule::Save(const Variant& aDelta, const Variant& aTicketTypeDelta, int& oErrorCount,
                                   QString& oMessage) {
  TSaveSteps steps;
  // The definition is applied before its lines, and a null delta skips its table, so a save may
  // change just one of the two. Both run in one transaction, so a failure in the lines also takes
  // back the package.
  steps.statements = [&] {
    if (!aDelta.isEmptyOrNull()) Packets().ApplyDelta(QStringLiteral("T_PACKAGETICKET"), DeltaOrEmpty(aDelta));
    if (!aTicketTypeDelta.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_PACKAGETICKETTYPE"), DeltaOrEmpty(aTicketTypeDelta));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// A definition with its lines; refused while an issued package names it.
bool srv::TPackageTicketRule::DeleteByID(const QString& aID, QString& oMessage) {
  const QString id = NotNullText(aID).trimmed();
  return RunPackageStep(
      Db(),
      [&] {
        // The state is not looked at, so a voided package also blocks the deletion of its
        // definition.
        if (!Db().Scalar(QStringLiteral("SELECT 1 FROM T_PACKAGETICKETISSUING WHERE F_PackageTicketID = ?"), {id}).isNull())
          throw ESaveRefusal(1, QStringLiteral(u"套票[%1]已经发放,不能删除!").arg(id));
        // The lines go first, then the definition. When no definition has the id, the refusal that
        // follows also undoes this deletion of lines.
        Db().Exec(QStringLiteral("DELETE FROM T_PACKAGETICKETTYPE WHERE F_PackageTicketID = ?"), {id});
        if (Db().Exec(QStringLiteral("DELETE FROM T_PACKAGETICKET WHERE F_ID = ?"), {id}).numRowsAffected() == 0)
          throw ESaveRefusal(1, QStringLiteral(u"套票[%1]不存在!").arg(id));
      },
      oMessage);
}

// ---- Issued packages ----

Variant srv::TPackageTicketRule::GetPackageTicketIssuing(const QString& aStartDate, const QString& aEndDate,
                                                         const QString& aShopId) {
  // The values must stand in the order of the placeholders: the two dates first, then the shops
  // that InCondition adds.
  std::vector<Variant> params{Variant(PeriodBound(aStartDate, "1900-01-01")), Variant(PeriodBound(aEndDate, "3000-01-01"))};
  // Two goods names are answered: F_PackageName comes from the goods of the package definition,
  // F_GOODSNAME from the goods of the consumption line that issued it. All joins are left joins,
  // so an issued package stays in the list when its definition, hand tag or line is gone.
  QString sql = QStringLiteral(
      "SELECT i.*, p.F_GOODSID AS F_PackageGOODSID, g.F_NAME AS F_PackageName, h.F_SHOWID AS F_HANDBRANDSHOWID, "
      "cg.F_NAME AS F_GOODSNAME FROM T_PACKAGETICKETISSUING i "
      "LEFT JOIN T_PACKAGETICKET p ON p.F_ID = i.F_PackageTicketID LEFT JOIN T_GOODS g ON g.F_ID = p.F_GOODSID "
      "LEFT JOIN T_HANDBRAND h ON h.F_ID = i.F_HANDBRANDID LEFT JOIN T_CONSUME c ON c.F_ID = i.F_CONSUMEID "
      "LEFT JOIN T_GOODS cg ON cg.F_ID = c.F_GOODSID WHERE i.F_SendDateTime >= ? AND i.F_SendDateTime <= ?");
  if (const QStringList shops = UnquotedList(aShopId); !shops.isEmpty())
    sql += QStringLiteral(" AND ") + InCondition(QStringLiteral("i.F_SHOPID"), shops, params);
  return Packets().Query(sql + QStringLiteral(" ORDER BY i.F_SendDateTime, i.F_ID"), params,
                         {QStringLiteral("T_PACKAGETICKETISSUING")});
}

// Voids an issued package and its unused vouchers (state 2); used ones
// stay as they are.
bool srv::TPackageTicketRule::UpdatePackageByID(const QString& aID, QString& oMessage) {
  const QString id = NotNullText(aID).trimmed();
  return RunPackageStep(
      Db(),
      [&] {
        if (IssuedPackageState(Db(), id) == PackageVoidedState) throw ESaveRefusal(1, QStringLiteral(u"套票[%1]已经作废!").arg(id));
        Db().Exec(QStringLiteral("UPDATE T_PACKAGETICKETISSUING SET F_STATE = ? WHERE F_ID = ?"), {PackageVoidedState, id});
        // Moving only state 0 to 2 is what lets the restore find these vouchers again. Of 5
        // vouchers with 2 used, 3 go to state 2 here, and SetPackageNormalByID brings those 3 back
        // to 0.
        Db().Exec(QStringLiteral("UPDATE T_TICKET SET F_STATE = 2 WHERE F_PackageTicketIssuingID = ? AND F_STATE = 0"), {id});
      },
      oMessage);
}

// Undoes UpdatePackageByID: the package normal, its voided vouchers free.
bool srv::TPackageTicketRule::SetPackageNormalByID(const QString& aID, QString& oMessage) {
  const QString id = NotNullText(aID).trimmed();
  return RunPackageStep(
      Db(),
      [&] {
        // A state other than voided is refused, an empty one included. The end dates are left
        // alone, so a restored package and its vouchers keep the validity they were issued with.
        if (IssuedPackageState(Db(), id) != PackageVoidedState) throw ESaveRefusal(1, QStringLiteral(u"套票[%1]没有作废!").arg(id));
        Db().Exec(QStringLiteral("UPDATE T_PACKAGETICKETISSUING SET F_STATE = ? WHERE F_ID = ?"), {PackageNormalState, id});
        Db().Exec(QStringLiteral("UPDATE T_TICKET SET F_STATE = 0 WHERE F_PackageTicketIssuingID = ? AND F_STATE = 2"), {id});
      },
      oMessage);
}

// Works in two passes: it first collects the lines that still have packages to issue, then writes
// the packages and vouchers of each. It opens no transaction of its own, so the rows stand or fall
// with the caller's.
void IssueSoldPackageTickets(TDatabase& db, const QStringList& aCheckOutIDs) {
  if (aCheckOutIDs.isEmpty()) return;
  struct TLine {
    QString id, package, shop, card, tag, client, user;
    int units, days;
  };
  // The lines are read to the end before the first insert, because the query tests
  // T_PACKAGETICKETISSUING, the table the second pass fills.
  std::vector<TLine> lines;
  // Skipping repeats relies on the query's order by line, then package. If packages P1 and P2 both
  // sell through the goods of one line, the rows are adjacent and only P1, the lower id, is
  // issued.
  const auto read = [&lines](QSqlQuery& q) {
    QString last;
    while (q.next()) {
      const QString line = q.value(0).toString();
      if (line == last) continue;  // one package per goods
      last = line;
      // The values follow the order of the selected columns. The amount is cut to whole units, so
      // 2.5 issues 2 packages and 0.5 none. A missing or zero validity counts as 1 day.
      lines.push_back({line, q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                       q.value(5).toString(), QString(), int(q.value(6).toDouble()), std::max(1, q.value(7).toInt())});
    }
  };
  // Both ways of choosing checkouts share this text, so their rules cannot drift apart. A package
  // with no F_AVAILABLE value counts as in use, and one without a shop is sold in every shop. The
  // NOT EXISTS test ignores the state, so a line whose package was voided gets no new one.
  const auto sql = [](const QString& checkouts) {
    return QStringLiteral("SELECT c.F_ID, p.F_ID, r.F_SHOPID, r.F_ExpenseCardID, r.F_HANDBRANDID, r.F_CLIENTID, c.F_AMOUNT, "
                          "p.F_ValidityDay FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                          "JOIN T_PACKAGETICKET p ON p.F_GOODSID = c.F_GOODSID AND COALESCE(p.F_AVAILABLE, 1) = 1 "
                          "AND (p.F_SHOPID IS NULL OR p.F_SHOPID = '' OR p.F_SHOPID = r.F_SHOPID) WHERE ") +
           checkouts +
           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM T_PACKAGETICKETISSUING i WHERE i.F_CONSUMEID = c.F_ID) "
                          "ORDER BY c.F_ID, p.F_ID");
  };
  if (aCheckOutIDs.size() == 1) {
    // A checkout's own call: the statement stays prepared.
    const TDatabase::TKeptQuery q(db.ExecKept(sql(QStringLiteral("r.F_CHECKOUTID = ?")), {aCheckOutIDs.front()}));
    read(*q);
  } else {
    // The number of placeholders follows the number of checkouts, so the statement text varies
    // here.
    std::vector<Variant> params;
    const QString in = InCondition(QStringLiteral("r.F_CHECKOUTID"), aCheckOutIDs, params);
    QSqlQuery q = TPacketService(db).Rows(sql(in), params);
    read(q);
  }
  if (lines.empty()) return;
  // The time is read once, so all packages and vouchers of the call carry the same send time. The
  // database's own value is written back, and the decoded one serves only to compute the end.
  const QVariant nowValue = ServerNowValue(db);
  const TDateTime now = db.FromDb(nowValue, TColumnKind::DateTime).toDateTime();
  for (const TLine& l : lines) {
    // Money and factor stay as the database gave them, so they reach the vouchers without a
    // conversion, nulls included.
    struct TKind {
      QString type;
      int amount;
      QVariant money, factor;
    };
    // The voucher kinds are kept in a list because every unit of the line goes through them again.
    // The inner join drops a line whose voucher type does not exist.
    std::vector<TKind> kinds;
    QSqlQuery k = db.Exec(QStringLiteral("SELECT l.F_TicketTypeID, l.F_Amount, y.F_MONEY, y.F_FACTORTYPE FROM T_PACKAGETICKETTYPE l "
                                         "JOIN T_TICKETTYPE y ON y.F_ID = l.F_TicketTypeID WHERE l.F_PackageTicketID = ? "
                                         "ORDER BY l.F_ID"),
                          {l.package});
    while (k.next()) kinds.push_back({k.value(0).toString(), k.value(1).toInt(), k.value(2), k.value(3)});
    // The end counts from the issue: with 30 days, a package issued on 1 March ends on 31 March.
    // Its vouchers share this end.
    const QVariant end = db.ToDb(Variant(now.IncDay(l.days)), TColumnKind::DateTime);
    for (int unit = 1; unit <= l.units; ++unit) {
      // Ids are built from the line's id: line A7 with 2 units gives packages A7-1 and A7-2, and
      // the first voucher of the second is A7-2-1.
      const QString issued = l.id + u'-' + QString::number(unit);
      // The SELECT supplies the checkout's operator, the one value not bound. It reaches the
      // checkout through the line's reception, so the line must already belong to a stored
      // checkout, or no package row is written. The line's id is bound twice, for F_CONSUMEID and
      // for the condition.
      db.Exec(QStringLiteral("INSERT INTO T_PACKAGETICKETISSUING (F_ID, F_PackageTicketID, F_ExpenseCardID, F_HANDBRANDID, "
                             "F_ClientID, F_STATE, F_SendDateTime, F_UserID, F_ValidityDay, F_EndDateTime, F_SHOPID, F_CONSUMEID) "
                             "SELECT ?, ?, ?, ?, ?, ?, ?, ch.F_USERID, ?, ?, ?, ? FROM T_CHECKOUT ch JOIN T_RECEIVE r "
                             "ON r.F_CHECKOUTID = ch.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID WHERE c.F_ID = ?"),
              {issued, l.package, l.card, l.tag, l.client, PackageNormalState, nowValue, l.days, end, l.shop, l.id, l.id});
      // The count runs on across the kinds: 2 vouchers of one kind and 3 of the next are numbered
      // 1 to 5. Restarting it for each kind would repeat ids.
      int n = 0;
      for (const TKind& kind : kinds)
        for (int i = 0; i < kind.amount; ++i) {
          const QString voucher = issued + u'-' + QString::number(++n);
          // A voucher starts in state 0, the one voiding looks for, and its value is stored as
          // both the current and the old money. Without a member on the reception, the consumption
          // card's number stands in as F_CLIENTID.
          db.Exec(QStringLiteral("INSERT INTO T_TICKET (F_ID, F_SNID, F_TYPE, F_MONEY, F_OLDMONEY, F_FACTORTYPE, F_STATE, "
                                 "F_STARTDATE, F_ENDDATE, F_SENDUSER, F_SENDDATE, F_SENDSHOPID, F_CLIENTID, "
                                 "F_PackageTicketIssuingID) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, '', ?, ?, ?, ?)"),
                  {voucher, voucher, kind.type, kind.money, kind.money, kind.factor, nowValue, end, nowValue, l.shop,
                   l.client.isEmpty() ? l.card : l.client, issued});
        }
    }
  }
}

// ---- The return: the checkout of the package's line ----
