#include "appserver/rules/reports/pay_type_change.h"

#include "appserver/database.h"
#include "appserver/server_rule.h"

bool ChangeSinglePayType(TDatabase& aDb, const QString& aTable, const QString& aPaymentTable, const QString& aLink,
                         const QString& aID, const QString& aType) {
  const QString type = NotNullText(aType).trimmed();
  if (type.isEmpty()) return false;
  TWriteTransaction tx(aDb);
  const QVariant current = aDb.Scalar(QStringLiteral("SELECT F_TYPE FROM %1 WHERE F_ID = ?").arg(aTable), {aID});
  if (current.isNull()) return false;
  const QString old = current.toString();
  if (old.contains(u'|') || old.contains(QStringLiteral(u"储值卡")) || old == u"挂账" || old == type) return false;
  if (aDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(aPaymentTable, aLink), {aID}).toInt() > 1)
    return false;
  aDb.Exec(QStringLiteral("UPDATE %1 SET F_TYPE = ? WHERE F_ID = ?").arg(aTable), {type, aID});
  aDb.Exec(QStringLiteral("UPDATE %1 SET F_TYPE = ? WHERE %2 = ?").arg(aPaymentTable, aLink), {type, aID});
  tx.Commit();
  return true;
}
