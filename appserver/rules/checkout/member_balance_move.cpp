/*
 * Reads a member's balance into a struct, then applies changes to it and writes both the member
 * row and the log row from that struct. The new balance is computed here, not in SQL, so the
 * struct must hold what was read in the caller's transaction. Several moves can follow one read.
 */
#include "appserver/rules/checkout/member_balance_move.h"

#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/server_rule.h"
#include "platform/verification_word.h"

namespace {
constexpr int MoneyLogKind = 130;
}

bool ReadMemberMoney(TDatabase& db, const QString& id, TMemberMoney& m) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_CANCOSTMONEY, F_NAME FROM T_CLIENT WHERE F_ID = ?"), {id});
  // When no row matches, m keeps its former contents.
  if (!q.next()) return false;
  m.id = id;
  // A NULL balance counts as zero.
  m.balance = q.value(0).isNull() ? Currency() : db.FromDb(q.value(0), TColumnKind::Money).toCurrency(true);
  m.name = q.value(1).toString();
  return true;
}

void MoveBalance(TDatabase& db, TMemberMoney& m, Currency change, const QString& action, const QString& keyID,
                 const QString& shop, const QString& user, const QVariant& now) {
  if (change.isZero()) return;
  const Currency old = m.balance;
  // With 100 in m and a change of -30, old keeps 100 for the log and m carries 70 into the next
  // move.
  m.balance = old + change;
  const QVariant balance = db.ToDb(Variant(m.balance), TColumnKind::Money);
  // The check value is built from the id and the new balance, so both columns change in one
  // statement.
  db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_CANCOSTMONEY = ?, F_VerificationWord = ? WHERE F_ID = ?"),
          {balance, MakeVerificationWord(m.id, m.balance.toString(), ServerVerificationKey()), m.id});
  const QString logID = AutoID::KeyText(AutoID::ReserveBlockInTransaction(db, MoneyLogKind, shop, 1), shop);
  // The operator is cut to 10 characters and the key to 20.
  db.Exec(QStringLiteral("INSERT INTO T_MONEYLOG (F_ID, F_DATETIME, F_ACTION, F_USERID, F_OLDMONEY, F_CURMONEY, F_KEYID, "
                         "F_SHOPID, F_MEMBERID, F_MEMBERNAME, F_REMARK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {logID, now, action, NotNullText(user).left(10), db.ToDb(Variant(old), TColumnKind::Money), balance,
           keyID.left(20), NotNullText(shop), m.id, NotNullText(m.name),
           QStringLiteral(u"通过[%1]余额从[%2]变化到[%3]").arg(action, old.toString(), m.balance.toString())});
}
