/*
 * Reads a record's pay type and replaces it, together with its payment row's, inside one write
 * transaction. Each refusal returns before the first update.
 */
#include "appserver/rules/reports/pay_type_change.h"

#include "appserver/database.h"
#include "appserver/server_rule.h"

bool ChangeSinglePayType(TDatabase& aDb, const TPayTypeStatements& aStatements, const QString& aID,
                         const QString& aType) {
  const QString type = NotNullText(aType).trimmed();
  if (type.isEmpty()) return false;
  TWriteTransaction tx(aDb);
  const QVariant current = aDb.Scalar(QString::fromUtf16(aStatements.type), {aID});
  if (current.isNull()) return false;
  const QString old = current.toString();
  // The type the record already has is answered with false too, so false alone does not tell an
  // unknown record.
  if (old.contains(u'|') || old.contains(QStringLiteral(u"储值卡")) || old == u"挂账" || old == type)
    return false;
  if (aDb.Scalar(QString::fromUtf16(aStatements.payments), {aID}).toInt() > 1) return false;
  aDb.Exec(QString::fromUtf16(aStatements.setType), {type, aID});
  aDb.Exec(QString::fromUtf16(aStatements.setPaymentType), {type, aID});
  tx.Commit();
  return true;
}
