#include "appserver/rules/foundation/auto_id_rule.h"

#include <QSqlQuery>
#include <cstdint>

#include "appserver/database.h"

namespace {

// Named counters beside the numbering kinds (which are written as digits).
const QString JoinCounter = QStringLiteral("JOIN");
const QString ArchivesCounter = QStringLiteral("ARCHIVES");

// Digits of the group and archive numbers: with a shop id of up to five
// characters they fit the ten characters of F_JOINID and F_ARCHIVESID.
constexpr int ShortDigits = 4;
constexpr int KindDigits = 6;        // AutoIDServerFormat
constexpr int MaxShopIDLength = 50;  // T_AUTOID.F_SHOPID

QString KindCounter(int kind) {
  if (kind < 0) throw EAutoIDError(QStringLiteral("编号类型%1无效").arg(kind));
  return QString::number(kind);
}

QString Padded(int number, int digits) {
  return QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
}

QString Key(int number, int digits, const QString& shopID) {
  const QString text = Padded(number, digits);
  return shopID.isEmpty() ? text : shopID + QLatin1Char('-') + text;
}

// One atomic step of one counter row: created at 0 when missing and moved
// on by count; the new last number comes back from the same statement.
// The caller holds the write transaction.
int ReserveIn(TDatabase& db, const QString& counter, const QString& shopID, int count) {
  if (count < 1) throw EAutoIDError(QStringLiteral("编号个数%1无效").arg(count));
  if (shopID.size() > MaxShopIDLength)
    throw EAutoIDError(QStringLiteral("店号过长: %1").arg(shopID.left(MaxShopIDLength)));
  // Kept prepared: saves number their rows on every call.
  const std::shared_ptr<QSqlQuery> q = db.ExecKept(QStringLiteral(
      "INSERT INTO T_AUTOID (F_COUNTER, F_SHOPID, F_LASTID) VALUES (?, ?, ?) "
      "ON CONFLICT (F_COUNTER, F_SHOPID) DO UPDATE SET F_LASTID = T_AUTOID.F_LASTID + excluded.F_LASTID "
      "RETURNING F_LASTID"), {counter, NotNullText(shopID), qlonglong(count)});
  const bool numbered = q->next();
  const qlonglong last = numbered ? q->value(0).toLongLong() : 0;
  q->finish();
  if (!numbered) throw EAutoIDError(QStringLiteral("编号计数器%1没有返回编号").arg(counter));
  // The numbers travel as 32-bit integers: a block that would pass the
  // largest one is refused and the counter stays where it was.
  if (last > INT32_MAX) throw EAutoIDError(QStringLiteral("编号类型%1的编号已用完").arg(counter));
  return int(last);
}

int Reserve(TDatabase& db, const QString& counter, const QString& shopID, int count) {
  TWriteTransaction tx(db);
  const int last = ReserveIn(db, counter, shopID, count);
  tx.Commit();
  return last;
}

}  // namespace

int AutoID::ReserveBlock(TDatabase& db, int kind, const QString& shopID, int count) {
  return Reserve(db, KindCounter(kind), shopID, count);
}

int AutoID::ReserveBlockInTransaction(TDatabase& db, int kind, const QString& shopID, int count) {
  return ReserveIn(db, KindCounter(kind), shopID, count);
}

QString AutoID::KeyText(int number, const QString& shopID) { return Key(number, KindDigits, shopID); }

int srv::TAutoIDRule::GetNewAutoID(int aTable, int aCount) {
  return AutoID::ReserveBlock(Db(), aTable, QString(), aCount);
}

QString srv::TAutoIDRule::GetNewStringID(int aTable, int aCount) {
  return AutoID::KeyText(AutoID::ReserveBlock(Db(), aTable, QString(), aCount), QString());
}

QString srv::TAutoIDRule::GetNewJoinID(const QString& pvShopID) {
  return Key(Reserve(Db(), JoinCounter, pvShopID, 1), ShortDigits, pvShopID);
}

// aType: the numbering routine passes 2; every value numbers alike.
int srv::TAutoIDRule::GetNewStringIDSByShop(int aTable, int aCount, int, const QString& aShopID, QString& oFormat) {
  const int last = AutoID::ReserveBlock(Db(), aTable, aShopID, aCount);
  oFormat = AutoIDServerFormat;
  return last;
}

QString srv::TAutoIDRule::GetNewStringIDByShop(int aTable, const QString& aShopID) {
  return AutoID::KeyText(AutoID::ReserveBlock(Db(), aTable, aShopID, 1), aShopID);
}

QString srv::TAutoIDRule::GetNewArchivesId(const QString& aShopID) {
  return Key(Reserve(Db(), ArchivesCounter, aShopID, 1), ShortDigits, aShopID);
}
