// The member renumbering and the key renumbering service (TProcedureRule).
#include "appserver/rules/members/member_keys.h"

#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/save_skeleton.h"
#include "appserver/stored_value_guard.h"
#include "platform/currency.h"
#include "platform/data_packet.h"
#include "platform/verification_word.h"
#include "srv/members/procedure_rule.h"

namespace {

// The columns that name a member by its card number, in every table that
// has them; the member table's own introducer column besides.
const QStringList MemberColumns{QStringLiteral("F_CLIENTID"), QStringLiteral("F_MEMBERID")};

}  // namespace

void MemberKeys::Renumber(TDatabase& db, const QString& aOldID, const QString& aNewID) {
  const QString oldId = aOldID.trimmed(), newId = aNewID.trimmed();
  if (newId.isEmpty()) throw ESaveRefusal(1, QStringLiteral(u"新编号不能为空!"));
  if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID = ?"), {newId}).toInt() > 0)
    throw ESaveRefusal(1, QStringLiteral(u"编号[%1]已经存在!").arg(newId));
  // The check value names the card number: one that held for the old
  // number is made anew for the new one; one that did not still fails.
  QSqlQuery stored = db.Exec(QStringLiteral("SELECT F_CANCOSTMONEY, F_VerificationWord FROM T_CLIENT WHERE F_ID = ?"),
                             {oldId});
  if (!stored.next()) throw ESaveRefusal(1, QStringLiteral(u"编号[%1]不存在!").arg(oldId));
  const QString balance =
      (stored.value(0).isNull() ? Currency() : db.FromDb(stored.value(0), TColumnKind::Money).toCurrency(true)).toString();
  const QString word = stored.value(1).isNull() ? QString() : stored.value(1).toString();
  stored.finish();
  const QString key = StoredValueGuard::CheckKey();
  const QString newWord = CheckVerificationWord(oldId, balance, word, key) ? MakeVerificationWord(newId, balance, key) : word;
  if (db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_ID = ?, F_VerificationWord = ? WHERE F_ID = ?"),
              {newId, newWord.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(newWord), oldId})
          .numRowsAffected() < 1)
    throw ESaveRefusal(1, QStringLiteral(u"编号[%1]不存在!").arg(oldId));
  db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_INTRODUCERID = ? WHERE F_INTRODUCERID = ?"), {newId, oldId});
  const TSchemaCatalog& catalog = db.Catalog();
  // PostgreSQL's catalog lists the views too, which take no UPDATE.
  QStringList views;
  if (db.Dialect().DialectKind() == TSqlDialect::Kind::PostgreSQL) {
    QSqlQuery v = db.Exec(
        QStringLiteral("SELECT table_name FROM information_schema.views WHERE table_schema = current_schema()"), {});
    while (v.next()) views << v.value(0).toString();
  }
  for (const QString& name : catalog.TableNames()) {
    const TTableInfo* table = catalog.Table(name);
    if (!table || table->name.compare(QStringLiteral("T_CLIENT"), Qt::CaseInsensitive) == 0 ||
        views.contains(table->name, Qt::CaseInsensitive))
      continue;
    for (const QString& column : MemberColumns)
      if (const TColumnInfo* c = table->Column(column))
        db.Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table->name, c->name), {newId, oldId});
  }
  // The consumption card and hidden hand tag of a member card carry its
  // number.
  db.Exec(QStringLiteral("UPDATE T_ExpenseCard SET F_CARDID = ? WHERE F_CARDID = ?"), {newId, oldId});
  db.Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_SHOWID = ? WHERE F_SHOWID = ? AND F_TYPE = ?"),
          {newId, oldId, QStringLiteral(u"随意")});
}

const TDeltaTables ProcedureRuleUpdateIDByTableDeltaTables({u"TProcedureRule.UpdateIDByTable"}, {u"T_DATAUPLOADLOG"});

// The key of one record renumbered with the rows that refer to it and the
// change-log row, in one transaction. Only the member table is served.
bool srv::TProcedureRule::UpdateIDByTable(const Variant& aDataUpLoadDelta, const QString& aTableName,
                                          const QString& aPrimaryName, const QString& aOldkey, const QString& aNewKey,
                                          int, QString& oMessage) {
  TDataPacket log;
  TSaveSteps steps;
  steps.before = [&] {
    if (aTableName.trimmed().compare(QStringLiteral("T_CLIENT"), Qt::CaseInsensitive) != 0 ||
        aPrimaryName.trimmed().compare(QStringLiteral("F_ID"), Qt::CaseInsensitive) != 0)
      throw ESaveRefusal(1, QStringLiteral(u"不支持修改表%1的编号!").arg(aTableName.left(64)));
    if (aOldkey.trimmed() == aNewKey.trimmed()) throw ESaveRefusal(1, QStringLiteral(u"新老编号不能相同!"));
    if (!aDataUpLoadDelta.isEmptyOrNull()) log = TDataPacket::Parse(aDataUpLoadDelta.toBytes());
  };
  steps.statements = [&] {
    MemberKeys::Renumber(Db(), aOldkey, aNewKey);
    if (!log.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_DATAUPLOADLOG"), log);
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}
