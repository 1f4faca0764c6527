// Arrears and their repayments: a save of the new record, the member's
// total and the repaid arrears in one transaction (a repayment above what
// is still owed is refused, the arrears' state follows its repayments);
// deletions move the member's total and the arrears' state in the same
// transaction; the lists of arrears and repayments.
#include <QDateTime>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/rules/storedvalue/member_debts.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/members/arrearage_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields ArrearageOperatorFields(u"T_ARREARAGE", {u"F_USERNAME"});

namespace {

// Save passes each table name of the packet to Check on this list, after the packet's own name for
// the repaid row has been turned into T_ARREARAGE, so that name needs no entry here.
const TDeltaTables ArrearageSaveDeltaTables({u"TArrearageRule.Save"}, {u"T_ARREARAGE", u"T_CLIENT"});

// These texts are stored in F_State and compared again when rows are selected. Two of the queries
// below spell them out as literals instead of using the constants, so a change here has to be made
// there as well.
const QString RepaidText = QStringLiteral(u"已还清");
const QString OpenText = QStringLiteral(u"未还清");

// Runs a query for one amount with the id as its single parameter. A NULL result, such as a SUM
// over no rows, becomes zero, so callers can compare the amount without a check of their own.
Currency ArrearageMoneyOf(TDatabase& db, const QString& sql, const QString& id) {
  const QVariant v = db.Scalar(sql, {id});
  return v.isNull() ? Currency() : db.FromDb(v, TColumnKind::Money).toCurrency();
}

// Adds up the repayments by F_BACKID alone, whichever member or shop they carry. Inside a
// transaction it sees the rows just inserted or deleted there, which both Save and DeleteByAutoID
// depend on.
Currency RepaidOf(TDatabase& db, const QString& aArrearageID) {
  return ArrearageMoneyOf(
      db, QStringLiteral(u"SELECT SUM(F_MONEY) FROM T_ARREARAGE WHERE F_TYPE = '还款' AND F_BACKID = ?"), aArrearageID);
}

// The arrears' state from its saved repayments.
void SetStateFromRepayments(TDatabase& db, const QString& aArrearageID) {
  // The state is worked out afresh and never adjusted from its old value, so repeated calls give
  // the same result. With 100 owed and repayments of 60 and 40, 100 >= 100 marks the row as paid
  // off; without the 40, 60 >= 100 fails and it is open again. The type condition of the UPDATE
  // leaves a repayment's row untouched if its id is passed.
  const Currency owed = ArrearageMoneyOf(db, QStringLiteral("SELECT F_MONEY FROM T_ARREARAGE WHERE F_ID = ?"), aArrearageID);
  const QString state = RepaidOf(db, aArrearageID) >= owed ? RepaidText : OpenText;
  db.Exec(QStringLiteral(u"UPDATE T_ARREARAGE SET F_State = ? WHERE F_ID = ? AND F_TYPE = '欠款'"), {state, aArrearageID});
}

// F_ABILLARREARAGEMONEY is what is left of this one row: 100 owed with 60 repaid shows 40.
// F_FACTARREARAGEMONEY is the member's current total, while F_ARREARAGEMONEY is the amount kept in
// the row itself. The LEFT JOIN keeps rows whose member is not found, with NULL in the member's
// columns. The text ends in a space so that a WHERE can follow.
const QString ArrearageListSelect = QStringLiteral(
    u"SELECT a.F_ID, a.F_TYPE, a.F_CLIENTID, c.F_NAME AS F_CLIENTNAME, c.F_SEX, c.F_TELEPHONE AS F_PHONE, c.F_MOVETEL, "
    u"a.F_MONEY, a.F_REMARK, a.F_USERNAME, a.F_SHOPID, a.F_ARREARAGEMONEY, c.F_ARREARAGEMONEY AS F_FACTARREARAGEMONEY, "
    u"a.F_MONEY - COALESCE((SELECT SUM(b.F_MONEY) FROM T_ARREARAGE b WHERE b.F_TYPE = '还款' AND b.F_BACKID = a.F_ID), 0) "
    u"AS F_ABILLARREARAGEMONEY, a.F_DATE, a.F_BACKDATE, a.F_State AS F_STATE, a.F_BACKID, a.F_SUPPLEMENTID "
    u"FROM T_ARREARAGE a LEFT JOIN T_CLIENT c ON c.F_ID = a.F_CLIENTID ");

// Only the first ten characters count, so a time in the text is dropped: "2024-03-05 14:20"
// becomes 00:00:00 of that day as a start and 23:59:59 as an end. Blank text gives a bound far
// enough out to leave that side open. The date must be written as yyyy-MM-dd for fromString to
// read it.
TDateTime DayBound(const QString& aText, bool aEnd) {
  const QString t = aText.trimmed().left(10);
  const QString text = (t.isEmpty() ? (aEnd ? QStringLiteral("2100-01-01") : QStringLiteral("1900-01-01")) : t) +
                       (aEnd ? QStringLiteral(" 23:59:59") : QStringLiteral(" 00:00:00"));
  return TDateTime::fromQDateTime(QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

}  // namespace

// The packet's "T_OLDARREARAGE" is the repaid arrears row of T_ARREARAGE.
void srv::TArrearageRule::Save(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  if (aAllData.isEmptyOrNull()) return;
  std::vector<std::pair<QString, TDataPacket>> rows;
  QStringList repaid;
  // Both steps capture the locals by reference: the first fills rows and repaid, the second uses
  // them. They must therefore outlive RunSave, which is called in this same function.
  TSaveSteps steps;
  steps.before = [&] {
    const TDataPacket all = TDataPacket::Parse(aAllData.toBytes());
    for (const TSaveAllRow& row : SaveAllRows(all)) {
      QString table = row.table;
      // The rename comes before the check and the type tests, so changes to the repaid row are
      // handled like any others of T_ARREARAGE.
      if (table.compare(QStringLiteral("T_OLDARREARAGE"), Qt::CaseInsensitive) == 0) table = QStringLiteral("T_ARREARAGE");
      ArrearageSaveDeltaTables.Check(table);
      if (row.delta.isEmptyOrNull()) continue;
      TDataPacket delta = row.Parse();
      if (table == u"T_ARREARAGE") {
        const int fType = delta.FieldIndex(QStringLiteral("F_TYPE")), fBack = delta.FieldIndex(QStringLiteral("F_BACKID"));
        const int fMoney = delta.FieldIndex(QStringLiteral("F_MONEY"));
        for (const TPacketRow& r : delta.Rows) {
          // Only inserted rows are tested for their amount and collected as repayments; modified
          // and deleted rows go on to ApplyDelta without these tests.
          if (r.State != TPacketRowState::Inserted || fType < 0) continue;
          if (fMoney >= 0 && !(r.Values[size_t(fMoney)].toCurrency(true) > Currency()))
            throw ESaveRefusal(1, QStringLiteral(u"请确认您输入的数据大于0!"));
          if (r.Values[size_t(fType)].toString() == u"还款" && fBack >= 0 && !r.Values[size_t(fBack)].isEmptyOrNull())
            repaid << r.Values[size_t(fBack)].toString();
        }
      }
      rows.emplace_back(table, std::move(delta));
    }
  };
  steps.statements = [&] {
    // All deltas are written before the repayments are checked, so the sum already holds the new
    // one. With 100 owed and 60 repaid, a new 50 makes 110 and is refused, while a new 40 makes
    // exactly 100 and passes. The refusal is thrown inside the transaction, so the rows just
    // written do not stay.
    for (const auto& [table, delta] : rows)
      if (!delta.Rows.empty()) Packets().ApplyDelta(table, delta);
    for (const QString& id : repaid) {
      const Currency owed = ArrearageMoneyOf(Db(), QStringLiteral("SELECT F_MONEY FROM T_ARREARAGE WHERE F_ID = ?"), id);
      if (RepaidOf(Db(), id) > owed) throw ESaveRefusal(1, QStringLiteral(u"还款数不能大于欠款数！"));
      SetStateFromRepayments(Db(), id);
    }
  };
  const TApplyResult r = RunSave(Db(), steps);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

// A record removed with the member's total moved by arrearageMoney (what
// the arrears still owed, or minus a repayment's amount); a repayment's
// arrears takes its state from the repayments left.
bool srv::TArrearageRule::DeleteByAutoID(const QString& aAutoID, const QString& aID, Currency arrearageMoney,
                                         QString& oMessage) {
  oMessage.clear();
  QString backID;
  TSaveSteps steps;
  steps.statements = [&] {
    // The repaid arrears' id has to be read before the DELETE, since it is stored only in the row
    // being removed. The member's id is part of the condition: a record of another member counts
    // as not found and ends the save before anything changes.
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_BACKID FROM T_ARREARAGE WHERE F_ID = ? AND F_CLIENTID = ?"),
                            {aAutoID, aID});
    if (!q.next()) throw EApplyError(QStringLiteral(u"欠还款记录不存在!"));
    backID = q.value(0).toString();
    q.finish();
    Db().Exec(QStringLiteral("DELETE FROM T_ARREARAGE WHERE F_ID = ?"), {aAutoID});
    // The amount is subtracted, so its sign decides the direction. From a total of 100, removing
    // arrears with 40 still owed passes 40 and leaves 60; removing a repayment of 30 passes -30
    // and gives 130.
    Db().Exec(QStringLiteral("UPDATE T_CLIENT SET F_ARREARAGEMONEY = COALESCE(F_ARREARAGEMONEY, 0) - ? WHERE F_ID = ?"),
              {Db().ToDb(Variant(arrearageMoney), TColumnKind::Money), aID});
    // Runs after the DELETE, so the removed repayment no longer counts in the sum.
    if (!backID.isEmpty()) SetStateFromRepayments(Db(), backID);
  };
  const TApplyResult r = RunSave(Db(), steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

bool srv::TArrearageRule::UpdateStateByAutoID(const QString& aAutoID) {
  TSaveSteps steps;
  steps.statements = [&] { SetStateFromRepayments(Db(), aAutoID); };
  // True means that the transaction went through, not that a row changed: an id that matches no
  // arrears also answers true.
  return RunSave(Db(), steps).errorCount == 0;
}

Currency srv::TArrearageRule::GetAlreadyBackMoneyByAutoID(const QString& aBackAutoID) { return RepaidOf(Db(), aBackAutoID); }

Variant srv::TArrearageRule::GetVArrearageByShopID(const QString& aStartDate, const QString& aEndDate,
                                                   const QString& aClientID, const QString& aShopID) {
  // Values are bound by position, so each one is pushed in the order its condition is added to the
  // text: the two dates, then the member, then the shops.
  std::vector<Variant> params{Variant(DayBound(aStartDate, false)), Variant(DayBound(aEndDate, true))};
  QString sql = ArrearageListSelect + QStringLiteral(u"WHERE a.F_TYPE = '欠款' AND a.F_DATE >= ? AND a.F_DATE <= ? ");
  if (!aClientID.trimmed().isEmpty()) {
    sql += QStringLiteral("AND a.F_CLIENTID = ? ");
    params.push_back(Variant(aClientID.trimmed()));
  }
  const QStringList shops = UnquotedList(aShopID);
  if (!shops.isEmpty()) sql += QStringLiteral("AND ") + InCondition(QStringLiteral("a.F_SHOPID"), shops, params) + u' ';
  return Packets().Query(sql + QStringLiteral("ORDER BY a.F_DATE, a.F_ID"), params);
}

Variant srv::TArrearageRule::GetVBackArrearageByShopID(const QString& aClientID, const QString& aShopID) {
  std::vector<Variant> params;
  // There is no date range here, and a blank member or shop list drops its condition; with both
  // blank, the repayments of all members and shops are returned.
  QString sql = QStringLiteral(u"SELECT F_ID, F_TYPE, F_MONEY, F_DATE, F_CLIENTID, F_BACKID, F_PAYTYPE FROM T_ARREARAGE "
                               u"WHERE F_TYPE = '还款' ");
  if (!aClientID.trimmed().isEmpty()) {
    sql += QStringLiteral("AND F_CLIENTID = ? ");
    params.push_back(Variant(aClientID.trimmed()));
  }
  const QStringList shops = UnquotedList(aShopID);
  if (!shops.isEmpty()) sql += QStringLiteral("AND ") + InCondition(QStringLiteral("F_SHOPID"), shops, params) + u' ';
  return Packets().Query(sql + QStringLiteral("ORDER BY F_DATE, F_ID"), params);
}

// Arrears still owed ("未还清") that were run up at the shop from aStartDate
// to before aEndDate, with the member's name and telephone.
Variant srv::TArrearageRule::GetAwokeVArrearageByShopID(const QString& aStartDate, const QString& aEndDate,
                                                        const QString& aShopID) {
  // The end is exclusive here, unlike in GetVArrearageByShopID: a row dated exactly at the end
  // time is left out, so adjoining periods do not list it twice.
  return PlainRead(Packets(),
                   QStringLiteral("SELECT a.*, c.F_NAME AS F_CLIENTNAME, c.F_MOVETEL FROM T_ARREARAGE a "
                                  "LEFT JOIN T_CLIENT c ON c.F_ID = a.F_CLIENTID WHERE a.F_TYPE = '欠款' AND a.F_State = '未还清' "
                                  "AND a.F_DATE >= ? AND a.F_DATE < ? AND {shop:a.F_SHOPID} ORDER BY a.F_DATE, a.F_ID"),
                   QStringLiteral("T_ARREARAGE"), NotNullText(aShopID),
                   {AwokeTime(aStartDate, false), AwokeTime(aEndDate, false)});
}

// The member's open recharge arrears: recharged money not yet paid, which
// the balance holds but may not spend.
Currency srv::TArrearageRule::GetNotCostMoneyByClientID(const QString& aClientID) {
  const QVariant v = Db().Scalar(QStringLiteral("SELECT F_ARREARAGEMONEY FROM T_CLIENT WHERE F_ID = ?"),
                                 {NotNullText(aClientID)});
  return v.isNull() ? Currency() : Db().FromDb(v, TColumnKind::Money).toCurrency();
}

// What the member still owes of the arrears the recharge left: the debts
// less their repayments.
Currency srv::TArrearageRule::GetTotalMoneyBySupplementID(const QString& aSupplementID) {
  // AND binds before OR, so the rows are the recharge's debts plus whatever repays them, found
  // through F_BACKID even if a repayment carries no F_SUPPLEMENTID. A debt of 100 with repayments
  // of 30 and 20 gives 100 - 30 - 20 = 50.
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT ") + report_rows::MoneySum(QStringLiteral("CASE WHEN a.F_TYPE = ? THEN a.F_MONEY ELSE -a.F_MONEY END")) +
          QStringLiteral(" FROM T_ARREARAGE a WHERE a.F_SUPPLEMENTID = ? AND a.F_TYPE = ? OR a.F_BACKID IN "
                         "(SELECT d.F_ID FROM T_ARREARAGE d WHERE d.F_SUPPLEMENTID = ? AND d.F_TYPE = ?)"),
      {QStringLiteral(u"欠款"), aSupplementID, QStringLiteral(u"欠款"), aSupplementID, QStringLiteral(u"欠款")});
  return q.next() ? report_rows::MoneySumAt(q, 0) : Currency();
}

// The recharge's debts not yet paid off, keyed for the reversal's save.
Variant srv::TArrearageRule::GetSupplementDataBySupplementID(const QString& aSupplementID) {
  // COALESCE keeps debts whose F_State is NULL; a plain comparison with NULL is never true and
  // would drop them.
  return Packets().Query(QStringLiteral("SELECT * FROM T_ARREARAGE WHERE F_SUPPLEMENTID = ? AND F_TYPE = ? "
                                        "AND COALESCE(F_State, '') <> ? ORDER BY F_ID"),
                         {Variant(aSupplementID), Variant(QStringLiteral(u"欠款")), Variant(QStringLiteral(u"已还清"))},
                         {QStringLiteral("T_ARREARAGE")});
}

// Opens no transaction of its own, so the statements stand or fall together only if the caller has
// one open. Debts already paid off stay with aFrom, and so do their repayments.
void MemberDebts::MoveOpenToMember(TDatabase& db, const QString& aFrom, const QString& aTo) {
  const QString debt = QStringLiteral(u"欠款");
  const QString open = QStringLiteral("SELECT d.F_ID FROM T_ARREARAGE d WHERE d.F_CLIENTID = ? AND d.F_TYPE = ? "
                                      "AND COALESCE(d.F_State, '') <> ?");
  // The repayments of an open debt first, while the debt still names aFrom.
  db.Exec(QStringLiteral("UPDATE T_ARREARAGE SET F_CLIENTID = ? WHERE F_CLIENTID = ? AND F_BACKID IN (%1)").arg(open),
          {aTo, aFrom, aFrom, debt, RepaidText});
  // The conditions match those of the subquery above, so the debts moved are the ones whose
  // repayments have just moved.
  db.Exec(QStringLiteral("UPDATE T_ARREARAGE SET F_CLIENTID = ? WHERE F_CLIENTID = ? AND F_TYPE = ? "
                         "AND COALESCE(F_State, '') <> ?"),
          {aTo, aFrom, debt, RepaidText});
  db.Exec(QStringLiteral("UPDATE T_CREDIT SET F_CLIENTID = ? WHERE F_CLIENTID = ? AND F_CLEARCREDITDATE IS NULL"),
          {aTo, aFrom});
  // A total still on aFrom goes whole to aTo (one a copy of aFrom's row
  // holds already is not counted twice).
  for (const char* column : {"F_CREDITMONEY", "F_ARREARAGEMONEY"}) {
    // A column name cannot be bound as a parameter, so it is put into the text; it comes only from
    // the two fixed names of the loop.
    const QString c = QString::fromLatin1(column);
    // The total is set, not added: with 80 on aFrom and the same 80 already copied to aTo, aTo
    // ends at 80, not 160. If aFrom holds zero or NULL, aTo keeps its own total.
    db.Exec(QStringLiteral("UPDATE T_CLIENT SET %1 = (SELECT f.%1 FROM T_CLIENT f WHERE f.F_ID = ?) WHERE F_ID = ? AND "
                           "COALESCE((SELECT f.%1 FROM T_CLIENT f WHERE f.F_ID = ?), 0) <> 0")
                .arg(c),
            {aFrom, aTo, aFrom});
    // Must follow the copy, which reads aFrom's total. Once it is zero, a second run finds nothing
    // to carry over and leaves aTo's total alone.
    db.Exec(QStringLiteral("UPDATE T_CLIENT SET %1 = 0 WHERE F_ID = ? AND COALESCE(%1, 0) <> 0").arg(c), {aFrom});
  }
}
