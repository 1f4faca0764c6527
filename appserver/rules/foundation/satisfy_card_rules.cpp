// Satisfaction cards: the checks of a scanned card and the commission of a
// line technician (T_WORKERSATISFIED).
#include <QDateTime>
#include <algorithm>
#include <vector>
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/rules/foundation/satisfy_cards.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "srv/members/satisfy_card_rule.h"

// Finds the commission money that the satisfaction rules give for an item and writes it to
// T_WORKERSATISFIED for a technician's line. The item check and both writes take their amounts
// from the same lookup, so an amount the check reports is one the save accepts while the rules
// stay unchanged. Insert and update share one builder of save steps, told apart by a flag, and run
// it through SaveInTransaction. This helper asks only for the first row, so its callers select a
// constant.
bool SatisfyRowExists(TDatabase& db, const QString& sql, const QVariantList& values) {
  QSqlQuery q = db.Exec(sql, values);
  return q.next();
}

namespace {

// The money of each satisfaction rule that names the item among its
// "&"-joined items (or as its single item): those without a feedback text
// first, then by order and id.
std::vector<Currency> SatisfyCardMoneys(TDatabase& db, const QString& aGoodID) {
  std::vector<Currency> moneys;
  const QString goods = aGoodID.trimmed();
  // A blank item must stop here, because a rule with an empty F_GOODSID would otherwise compare
  // equal to it and count as covering it.
  if (goods.isEmpty()) return moneys;
  // The item list is a joined text, so every rule is read and matched in code. The sort order
  // matters: CheckByGoodID takes the first money found.
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_GOODSID, F_CONTACTITEM, F_MONEY FROM T_SATISFYCARD ORDER BY "
                                       "CASE WHEN COALESCE(F_EFFECT, '') = '' THEN 0 ELSE 1 END, F_ORDERINDEX, F_ID"),
                        QVariantList());
  while (q.next()) {
    // Whole parts are compared, not substrings: "12&15" covers 12 and 15 but not 1. Empty parts,
    // as in "12&&15", are dropped.
    const QStringList items = q.value(1).toString().split(u'&', Qt::SkipEmptyParts);
    bool covered = q.value(0).toString().trimmed() == goods;
    for (const QString& item : items) covered = covered || item.trimmed() == goods;
    if (covered) moneys.push_back(db.FromDb(q.value(2), TColumnKind::Money).toCurrency());
  }
  return moneys;
}

}  // namespace

bool srv::TSatisfyCardRule::CheckByGoodID(const QString& aGoodID, Currency& oMoney) {
  const std::vector<Currency> moneys = SatisfyCardMoneys(Db(), aGoodID);
  // With no matching rule oMoney is reset to zero. The result tells that case apart from a rule
  // whose money is itself zero, which still returns true.
  oMoney = moneys.empty() ? Currency() : moneys.front();
  return !moneys.empty();
}

bool srv::TSatisfyCardRule::CheckByConsumeWorkerID(const QString& aConsumeWorkerID) {
  return SatisfyRowExists(Db(), QStringLiteral("SELECT 1 FROM T_WORKERSATISFIED WHERE F_CONSUMEWORKERID = ?"),
                          {QVariant(NotNullText(aConsumeWorkerID))});
}

namespace {

// The commission of an existing line technician: a new row (aInsert) or a
// new amount of the line's row.
TSaveSteps WorkerSatisfiedSteps(TDatabase& db, const QString& aConsumeWorkerID, Currency aMoney, bool aInsert) {
  const QString id = NotNullText(aConsumeWorkerID).trimmed();
  TSaveSteps steps;
  // The steps run after this function has returned, so id, money and flag are captured by value.
  // Only db is held by reference and must outlive the steps.
  steps.statements = [&db, id, aMoney, aInsert] {
    // The LEFT JOIN keeps a line whose T_CONSUME row is gone. Its item then reads as empty, no
    // money is allowed, and only a zero amount passes.
    QSqlQuery line = db.Exec(QStringLiteral("SELECT c.F_GOODSID FROM T_CONSUMEWORKER w LEFT JOIN T_CONSUME c ON "
                                            "c.F_ID = w.F_CONSUMEID WHERE w.F_ID = ?"),
                             {QVariant(id)});
    if (!line.next()) throw ESaveRefusal(1, QStringLiteral(u"员工提成编号[%1]不存在").arg(id));
    // The money is one a satisfaction rule of the line's item gives, or none.
    const std::vector<Currency> allowed = SatisfyCardMoneys(db, line.value(0).toString());
    // If the item's rules give 5 and 8, then 5, 8 and 0 are accepted and 6 is refused. Zero skips
    // the lookup result altogether.
    if (!aMoney.isZero() && std::find(allowed.begin(), allowed.end(), aMoney) == allowed.end())
      throw ESaveRefusal(1, QStringLiteral(u"满意提成金额[%1]不是该项目满意卡的提成金额").arg(aMoney.toString()));
    const QVariant money = db.ToDb(Variant(aMoney), TColumnKind::Money);
    if (aInsert) {
      // Looked up in the same save as the insert, so a line that already has a commission is
      // refused and must be changed through the update.
      if (SatisfyRowExists(db, QStringLiteral("SELECT 1 FROM T_WORKERSATISFIED WHERE F_CONSUMEWORKERID = ?"),
                           {QVariant(id)}))
        throw ESaveRefusal(1, QStringLiteral(u"员工提成编号[%1]已有满意提成").arg(id));
      db.Exec(QStringLiteral("INSERT INTO T_WORKERSATISFIED (F_CONSUMEWORKERID, F_MONEY, F_DATETIME) VALUES (?, ?, ?)"),
              {QVariant(id), money, db.ToDb(Variant(ServerNow()), TColumnKind::DateTime)});
    } else {
      // The time is rewritten with the money, so F_DATETIME tells when the amount was last set,
      // not when the row was first made.
      QSqlQuery q = db.Exec(QStringLiteral("UPDATE T_WORKERSATISFIED SET F_MONEY = ?, F_DATETIME = ? WHERE "
                                           "F_CONSUMEWORKERID = ?"),
                            {money, db.ToDb(Variant(ServerNow()), TColumnKind::DateTime), QVariant(id)});
      // An update never creates the missing row; it refuses, which makes UpdateWorkerSatisfied
      // return false with the message.
      if (q.numRowsAffected() <= 0) throw ESaveRefusal(1, QStringLiteral(u"员工提成编号[%1]没有满意提成").arg(id));
    }
  };
  return steps;
}

}  // namespace

bool srv::TSatisfyCardRule::InsertIntoWorkerSatisfied(const QString& aConsumeWorkerID, Currency aMoney,
                                                      QString& oMessage) {
  int errors = 0;
  SaveInTransaction(WorkerSatisfiedSteps(Db(), aConsumeWorkerID, aMoney, true), errors, oMessage);
  return errors == 0;
}

bool srv::TSatisfyCardRule::UpdateWorkerSatisfied(const QString& aConsumeWorkerID, Currency aMoney,
                                                  QString& oMessage) {
  int errors = 0;
  SaveInTransaction(WorkerSatisfiedSteps(Db(), aConsumeWorkerID, aMoney, false), errors, oMessage);
  return errors == 0;
}
