// Credits put on a member's account: the lists, a settlement that stamps
// only an open credit and lowers the member's credit total with it, and
// the cancel of a settlement, which returns a stored-value settlement's
// money to the balance with its balance row, all in one transaction each.
#include <QDateTime>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "appserver/rules/storedvalue/period_bound.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "platform/verification_word.h"
#include "srv/frontdesk/credit_rule.h"

namespace {

const QString CreditListSelect = QStringLiteral(
    "SELECT r.F_ID, r.F_CHECKOUTID, r.F_CREDITMONEY, r.F_CREDITDATE, r.F_CLIENTID, c.F_NAME AS F_CLIENTNAME, "
    "r.F_CLEARCREDITDATE, r.F_USERID, r.F_SHOPID, r.F_TYPE FROM T_CREDIT r LEFT JOIN T_CLIENT c ON c.F_ID = r.F_CLIENTID ");

const TDeltaTables CreditSaveDeltaTables({u"TCreditRule.Save"}, {u"T_CREDIT", u"T_CLIENT", u"T_MONEYLOG"});

// The balance row kind of the numbering service.
constexpr int MoneyLogKind = 130;

}  // namespace

Variant srv::TCreditRule::GetVByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                     const QString& aClientID, bool aIsOnlyShowCredit) {
  std::vector<Variant> params;
  QString sql = CreditListSelect + QStringLiteral("WHERE 1 = 1 ");
  if (aIsOnlyShowCredit) {
    // The open credits up to the end: the start does not count.
    sql += QStringLiteral("AND r.F_CLEARCREDITDATE IS NULL AND r.F_CREDITDATE <= ? ");
  } else {
    sql += QStringLiteral("AND r.F_CREDITDATE >= ? AND r.F_CREDITDATE <= ? ");
    params.push_back(Variant(PeriodBound(aStartDate, "1900-01-01 00:00:00")));
  }
  params.push_back(Variant(PeriodBound(aEndDate, "3000-01-01 00:00:00")));
  if (!aClientID.trimmed().isEmpty()) {
    sql += QStringLiteral("AND r.F_CLIENTID = ? ");
    params.push_back(Variant(aClientID.trimmed()));
  }
  const QStringList shops = UnquotedList(aShopID);
  if (!shops.isEmpty()) sql += QStringLiteral("AND ") + InCondition(QStringLiteral("r.F_SHOPID"), shops, params) + u' ';
  return Packets().Query(sql + QStringLiteral("ORDER BY r.F_CREDITDATE, r.F_ID"), params);
}

Variant srv::TCreditRule::GetVByClientID(const QString& aClientID, bool aIsOnlyShowCredit) {
  return Packets().Query(CreditListSelect + QStringLiteral("WHERE r.F_CLIENTID = ? ") +
                             (aIsOnlyShowCredit ? QStringLiteral("AND r.F_CLEARCREDITDATE IS NULL ") : QString()) +
                             QStringLiteral("ORDER BY r.F_CREDITDATE, r.F_ID"),
                         {Variant(aClientID)});
}

Variant srv::TCreditRule::GetByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CREDIT WHERE F_ID = ?"), {Variant(aID)},
                         {QStringLiteral("T_CREDIT")});
}

// A settlement from stored value: the stamped credit, the member's lowered
// balance and credit and the balance row in one transaction. Each changed
// row is compared with what the workstation read: a credit settled or a
// balance moved meanwhile refuses the whole save.
void srv::TCreditRule::Save(const Variant& aCreditDelta, const Variant& aClientDelta, const Variant& aMoneyLogDelta,
                            int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  std::vector<std::pair<QString, TDataPacket>> deltas;
  TSaveSteps steps;
  steps.before = [&] {
    const std::pair<const char*, const Variant*> parts[] = {
        {"T_CREDIT", &aCreditDelta}, {"T_CLIENT", &aClientDelta}, {"T_MONEYLOG", &aMoneyLogDelta}};
    for (const auto& [table, delta] : parts) {
      if (delta->isEmptyOrNull()) continue;
      CreditSaveDeltaTables.Check(QString::fromLatin1(table));
      deltas.emplace_back(QString::fromLatin1(table), TDataPacket::Parse(delta->toBytes()));
    }
  };
  steps.statements = [&] {
    for (const auto& [table, delta] : deltas)
      if (!delta.Rows.empty()) Packets().ApplyDelta(table, delta);
  };
  const TApplyResult r = RunSave(Db(), steps);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

// Stamps an open credit only: a second settlement of the same credit (two
// workstations, a resent call) changes nothing and answers false. The
// member's credit total goes down by the credit's own amount, whatever
// amount the call names. "储值卡" is refused: that settlement takes the
// balance with its balance row (Save), and its cancel gives money back.
bool srv::TCreditRule::UpdateClearCreditDate(const QString& aID, const QString& aType, const QString& aclientId,
                                             Currency) {
  if (aType.trimmed() == u"储值卡") return false;
  bool stamped = false;
  TSaveSteps steps;
  steps.statements = [&] {
    // Bound as money: PostgreSQL reads the column's text form, which an
    // untyped parameter beside an integer 0 does not take.
    const QVariant amount = Db().ToDb(
        Variant(MoneyColumn(Db(), Db().Scalar(QStringLiteral("SELECT F_CREDITMONEY FROM T_CREDIT WHERE F_ID = ? AND F_CLIENTID = ?"),
                                              {aID, aclientId}))),
        TColumnKind::Money);
    const QVariant now = ServerNowValue(Db());
    QSqlQuery u = Db().Exec(QStringLiteral("UPDATE T_CREDIT SET F_CLEARCREDITDATE = ?, F_TYPE = ? "
                                           "WHERE F_ID = ? AND F_CLIENTID = ? AND F_CLEARCREDITDATE IS NULL"),
                            {now, aType, aID, aclientId});
    stamped = u.numRowsAffected() > 0;
    u.finish();
    if (!stamped) return;
    Db().Exec(QStringLiteral("UPDATE T_CLIENT SET F_CREDITMONEY = COALESCE(F_CREDITMONEY, 0) - ? WHERE F_ID = ?"),
              {amount, aclientId});
  };
  return RunSave(Db(), steps).errorCount == 0 && stamped;
}

// The credit open again, of type "储值卡" as the checkout wrote it, and the
// member's credit total back; a settlement
// from stored value gives its money back to the balance, with its row. The
// amount and the kind of the settlement are the credit's as stored, not
// the call's.
bool srv::TCreditRule::UpdateCancelClearCreditData(const QString& aCreditID, const QString& aClientID, Currency,
                                                   bool) {
  bool cancelled = false;
  QString logID, shop;
  // The balance row names the operator who gave the money back.
  const QString user = SessionUser().left(10);
  TSaveSteps steps;
  const QString storedValue = QStringLiteral(u"储值卡");
  steps.before = [&] {
    QSqlQuery c = Db().Exec(QStringLiteral("SELECT F_SHOPID, F_TYPE FROM T_CREDIT WHERE F_ID = ?"), {aCreditID});
    if (!c.next()) return;
    shop = c.value(0).toString();
    if (c.value(1).toString().trimmed() == storedValue)
      logID = AutoID::KeyText(AutoID::ReserveBlock(Db(), MoneyLogKind, shop, 1), shop);
  };
  steps.statements = [&] {
    Currency given;
    bool fromBalance = false;
    {
      QSqlQuery c = Db().Exec(QStringLiteral("SELECT F_CREDITMONEY, F_TYPE FROM T_CREDIT WHERE F_ID = ? AND F_CLIENTID = ?"),
                              {aCreditID, aClientID});
      if (c.next()) {
        given = c.value(0).isNull() ? Currency() : Db().FromDb(c.value(0), TColumnKind::Money).toCurrency(true);
        fromBalance = c.value(1).toString().trimmed() == storedValue && !logID.isEmpty();
      }
    }
    // Open again, the credit is of the kind a checkout's credit is written
    // with.
    QSqlQuery u = Db().Exec(QStringLiteral("UPDATE T_CREDIT SET F_CLEARCREDITDATE = NULL, F_TYPE = ? "
                                           "WHERE F_ID = ? AND F_CLIENTID = ? AND F_CLEARCREDITDATE IS NOT NULL"),
                            {storedValue, aCreditID, aClientID});
    cancelled = u.numRowsAffected() > 0;
    u.finish();
    if (!cancelled) return;
    const QVariant money = Db().ToDb(Variant(given), TColumnKind::Money);
    Db().Exec(QStringLiteral("UPDATE T_CLIENT SET F_CREDITMONEY = COALESCE(F_CREDITMONEY, 0) + ? WHERE F_ID = ?"),
              {money, aClientID});
    if (!fromBalance) return;
    QSqlQuery m = Db().Exec(QStringLiteral("SELECT F_CANCOSTMONEY, F_NAME FROM T_CLIENT WHERE F_ID = ?"), {aClientID});
    if (!m.next()) throw EApplyError(QStringLiteral(u"该会员记录不存在，请检查!"));
    const Currency old = Db().FromDb(m.value(0), TColumnKind::Money).toCurrency(true);
    const QString name = m.value(1).toString();
    m.finish();
    Db().Exec(QStringLiteral("UPDATE T_CLIENT SET F_CANCOSTMONEY = ?, F_VerificationWord = ? WHERE F_ID = ?"),
              {Db().ToDb(Variant(old + given), TColumnKind::Money),
               MakeVerificationWord(aClientID, (old + given).toString(), ServerVerificationKey()), aClientID});
    Db().Exec(QStringLiteral("INSERT INTO T_MONEYLOG (F_ID, F_DATETIME, F_ACTION, F_USERID, F_OLDMONEY, F_CURMONEY, "
                             "F_KEYID, F_SHOPID, F_MEMBERID, F_MEMBERNAME, F_REMARK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {logID, ServerNowValue(Db()), QStringLiteral(u"取消储值卡还账"), NotNullText(user),
               Db().ToDb(Variant(old), TColumnKind::Money),
               Db().ToDb(Variant(old + given), TColumnKind::Money), aCreditID, shop, aClientID, name,
               QStringLiteral(u"通过[取消储值卡还账]余额从[%1]变化到[%2]").arg(old.toString(), (old + given).toString())});
  };
  return RunSave(Db(), steps).errorCount == 0 && cancelled;
}
