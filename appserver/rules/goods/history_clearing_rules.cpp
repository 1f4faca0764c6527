// Clearing old business data kind by kind over its period, shop and member
// with every value bound, one kind or all the kinds chosen in one
// transaction: the takings and the recharges move into their backup tables
// (…_BAK) and come back from them, the other kinds are deleted.
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/rules/goods/day_sum_bulk.h"
#include "appserver/rules/members/member_points.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/date_time.h"
#include "srv/members/month_rule.h"

namespace {

// A period bound as the windows send it; "1900-01-01" and "3000-01-01" are
// the open ends, an empty text is one too.
QVariant ClearBound(TDatabase& aDb, const QString& aText, bool aEnd) {
  QString text = NotNullText(aText).trimmed().replace(u'/', u'-');
  if (text.isEmpty()) text = aEnd ? QStringLiteral("3000-01-01") : QStringLiteral("1900-01-01");
  TDateTime t;
  if (!TDateTime::TryStrToDateTime(text, &t) && !TDateTime::TryStrToDate(text, &t))
    throw ESaveRefusal(1, QStringLiteral(u"时间[%1]无效!").arg(text));
  return aDb.ToDb(Variant(t), TColumnKind::DateTime);
}

// The rows of one kind: its period, the shop (empty: every shop) and the
// member (empty: every one; a table without members then holds none).
struct TRowFilter {
  QString Sql;
  QVariantList Values;
};

TRowFilter KindFilter(TDatabase& aDb, const QString& aTimeColumn, const QString& aShopColumn,
                      const QString& aMemberColumn, const QString& aStart, const QString& aEnd, const QString& aShop,
                      const QString& aMember) {
  TRowFilter f;
  f.Sql = aTimeColumn + QStringLiteral(" >= ? AND ") + aTimeColumn + QStringLiteral(" <= ?");
  f.Values << ClearBound(aDb, aStart, false) << ClearBound(aDb, aEnd, true);
  const QString shop = NotNullText(aShop).trimmed();
  if (!aShopColumn.isEmpty() && !shop.isEmpty()) {
    std::vector<Variant> params;
    f.Sql += QStringLiteral(" AND ") + ShopCondition(aShopColumn, shop, params);
    for (const Variant& v : params) f.Values << v.toQVariant();
  }
  const QString member = NotNullText(aMember).trimmed();
  if (!member.isEmpty()) {
    if (aMemberColumn.isEmpty()) {
      f.Sql += QStringLiteral(" AND 1 = 0");
    } else {
      f.Sql += QStringLiteral(" AND ") + aMemberColumn + QStringLiteral(" = ?");
      f.Values << member;
    }
  }
  return f;
}

// The kinds that are deleted: table, period column, shop and member
// columns (empty: none).
struct TDeletedKind {
  const char16_t* Table;
  const char16_t* Time;
  const char16_t* Shop;
  const char16_t* Member;
};

void DeleteKind(TDatabase& aDb, const TDeletedKind& aKind, const QString& aStart, const QString& aEnd,
                const QString& aShop, const QString& aMember) {
  const TTableInfo* table = aDb.Catalog().Table(QString::fromUtf16(aKind.Table));
  if (!table) throw ESaveRefusal(1, QStringLiteral(u"找不到表%1!").arg(QString::fromUtf16(aKind.Table)));
  const QString time = QString::fromUtf16(aKind.Time);
  if (!table->Column(time)) throw ESaveRefusal(1, QStringLiteral(u"表%1没有时间列%2!").arg(table->name, time));
  const QString shop = aKind.Shop && table->Column(QString::fromUtf16(aKind.Shop)) ? QString::fromUtf16(aKind.Shop) : QString();
  const QString member =
      aKind.Member && table->Column(QString::fromUtf16(aKind.Member)) ? QString::fromUtf16(aKind.Member) : QString();
  const TRowFilter f = KindFilter(aDb, time, shop, member, aStart, aEnd, aShop, aMember);
  aDb.Exec(QStringLiteral("DELETE FROM ") + table->name + QStringLiteral(" WHERE ") + f.Sql, f.Values);
}

// The columns a clearing copies: every column of the source, which the
// backup must hold (a source widened after its backup was made is refused,
// so that no column is lost).
QString ClearedColumns(TDatabase& aDb, const QString& aSource, const QString& aBackup) {
  const TTableInfo* source = aDb.Catalog().Table(aSource);
  const TTableInfo* backup = aDb.Catalog().Table(aBackup);
  if (!source || !backup) throw ESaveRefusal(1, QStringLiteral(u"找不到表%1或%2!").arg(aSource, aBackup));
  QStringList columns;
  for (const TColumnInfo& c : source->columns) {
    if (!backup->Column(c.name))
      throw ESaveRefusal(1, QStringLiteral(u"备份表%1缺少列%2,不能清空!").arg(aBackup, c.name));
    columns << c.name;
  }
  return columns.join(QStringLiteral(", "));
}

// The columns a restore copies back: every column of the backup, which the
// live table must still hold (columns it gained since take their defaults).
QString RestoredColumns(TDatabase& aDb, const QString& aSource, const QString& aBackup) {
  const TTableInfo* source = aDb.Catalog().Table(aSource);
  const TTableInfo* backup = aDb.Catalog().Table(aBackup);
  if (!source || !backup) throw ESaveRefusal(1, QStringLiteral(u"找不到表%1或%2!").arg(aSource, aBackup));
  QStringList columns;
  for (const TColumnInfo& c : backup->columns) {
    if (!source->Column(c.name))
      throw ESaveRefusal(1, QStringLiteral(u"表%1缺少列%2,不能恢复!").arg(aSource, c.name));
    columns << c.name;
  }
  return columns.join(QStringLiteral(", "));
}

// One table's rows that the condition picks, copied from aFrom to aTo and
// deleted from aFrom; aSource is the live table of the two.
void MoveRows(TDatabase& aDb, const QString& aSource, const QString& aFrom, const QString& aTo, const QString& aWhere,
              const QVariantList& aValues) {
  const QString columns =
      aFrom == aSource ? ClearedColumns(aDb, aSource, aTo) : RestoredColumns(aDb, aSource, aFrom);
  aDb.Exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4").arg(aTo, columns, aFrom, aWhere), aValues);
  aDb.Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(aFrom, aWhere), aValues);
}

// The takings picked by aBills (a condition on the bills of aSuffix's
// tables, "" live or "_BAK"), moved with everything that hangs on them:
// technicians, vouchers, lines, receptions, payments, then the bills.
void MoveTakings(TDatabase& aDb, const TRowFilter& aBills, bool aToBackup) {
  const QString from = aToBackup ? QString() : QStringLiteral("_BAK");
  const QString to = aToBackup ? QStringLiteral("_BAK") : QString();
  const QString bills = QStringLiteral("SELECT F_ID FROM T_CHECKOUT%1 WHERE %2").arg(from, aBills.Sql);
  const QString receptions = QStringLiteral("SELECT F_ID FROM T_RECEIVE%1 WHERE F_CHECKOUTID IN (%2)").arg(from, bills);
  const QString lines = QStringLiteral("SELECT F_ID FROM T_CONSUME%1 WHERE F_RECEIVEID IN (%2)").arg(from, receptions);
  struct TStep {
    const char* Table;
    QString Where;
  };
  // Children first while their parents still pick them; back in the live
  // tables the same order is kept (no foreign keys bind the order).
  const TStep steps[] = {
      {"T_CONSUMEWORKER", QStringLiteral("F_CONSUMEID IN (%1)").arg(lines)},
      {"T_TICKET", QStringLiteral("F_CHECKOUTID IN (%1)").arg(bills)},
      {"T_CONSUME", QStringLiteral("F_RECEIVEID IN (%1)").arg(receptions)},
      {"T_RECEIVE", QStringLiteral("F_CHECKOUTID IN (%1)").arg(bills)},
      {"T_CHECKOUTPAYMENT", QStringLiteral("F_CHECKOUTID IN (%1)").arg(bills)},
      {"T_CHECKOUT", aBills.Sql},
  };
  // The day sums: the triggers leave them while the rows move; the days
  // of the bills' lines, noted while they are live, are summed anew once
  // when the mark goes (schema goods/1001).
  const QString liveBills = QStringLiteral("SELECT F_ID FROM T_CHECKOUT WHERE %1").arg(aBills.Sql);
  const auto noteDays = [&] {
    DaySumBulk::NoteDays(aDb, QStringLiteral("F_COID IN (%1)").arg(liveBills), aBills.Values);
  };
  DaySumBulk::Begin(aDb);
  if (aToBackup) noteDays();
  for (const TStep& s : steps) {
    const QString table = QLatin1String(s.Table);
    MoveRows(aDb, table, table + from, table + to, s.Where, aBills.Values);
  }
  if (!aToBackup) noteDays();
  DaySumBulk::End(aDb);
}

// Checked-out bills of the period: by checkout time, shop and member;
// aType 1 keeps the bills of members.
TRowFilter BillFilter(TDatabase& aDb, const QString& aStart, const QString& aEnd, const QString& aShop,
                      const QString& aMember, int aType) {
  TRowFilter f = KindFilter(aDb, QStringLiteral("F_CHECKOUTDATETIME"), QStringLiteral("F_SHOPID"),
                            QStringLiteral("F_CLIENTID"), aStart, aEnd, aShop, aMember);
  if (aType == 1) f.Sql += QStringLiteral(" AND (F_CLIENTID IS NULL OR F_CLIENTID = '')");
  return f;
}

void MoveSupplements(TDatabase& aDb, const TRowFilter& aRecharges, bool aToBackup) {
  const QString from = aToBackup ? QString() : QStringLiteral("_BAK");
  const QString to = aToBackup ? QStringLiteral("_BAK") : QString();
  const QString recharges = QStringLiteral("SELECT F_ID FROM T_SUPPLEMENT%1 WHERE %2").arg(from, aRecharges.Sql);
  MoveRows(aDb, QStringLiteral("T_SUPPLEMENTPAYMENT"), QStringLiteral("T_SUPPLEMENTPAYMENT") + from,
           QStringLiteral("T_SUPPLEMENTPAYMENT") + to, QStringLiteral("F_SupplementID IN (%1)").arg(recharges),
           aRecharges.Values);
  MoveRows(aDb, QStringLiteral("T_SUPPLEMENT"), QStringLiteral("T_SUPPLEMENT") + from, QStringLiteral("T_SUPPLEMENT") + to,
           aRecharges.Sql, aRecharges.Values);
}

TRowFilter RechargeFilter(TDatabase& aDb, const QString& aStart, const QString& aEnd, const QString& aShop,
                          const QString& aMember) {
  return KindFilter(aDb, QStringLiteral("F_DATETIME"), QStringLiteral("F_SHOPID"), QStringLiteral("F_CLIENTID"), aStart,
                    aEnd, aShop, aMember);
}

}  // namespace

// Each Clear method: true, or false with the refusal; nothing of the kind
// changes on a refusal.
#define WEXO_CLEAR_KIND(aStatements)                  \
  TSaveSteps steps;                                   \
  steps.statements = [&] { aStatements; };            \
  const TApplyResult r = SaveInTransaction(steps);    \
  oMessage = r.message;                               \
  return r.errorCount == 0

namespace {
const TDeletedKind AttemperKind{u"T_ATTEMPER", u"F_DATE", u"F_SHOPID", nullptr};
const TDeletedKind DestineKind{u"T_DESTINE", u"F_STARTDATETIME", u"F_SHOPID", nullptr};
const TDeletedKind AttendanceKind{u"T_ATTENDANCE", u"F_DATETIME", u"F_SHOPID", nullptr};
const TDeletedKind StopCardKind{u"T_CLIENTSTATECHANGELOG", u"F_DATETIME", u"F_SHOPID", u"F_CLIENTID"};
const TDeletedKind IntegralChangeKind{u"T_INTEGRALCHANGE", u"F_DATE", u"F_SHOPID", u"F_CLIENTID"};
const TDeletedKind MemberCostKind{u"T_MEMBERCOST", u"F_DATE", u"F_SHOPID", u"F_MEMBERID"};
const TDeletedKind SupplementAmountKind{u"T_SUPPLEMENTAMOUNT", u"F_DATE", u"F_SHOPID", u"F_MEMBERID"};
const TDeletedKind StockInKind{u"T_STOCKINDETAIL", u"F_DATE", u"F_SHOPID", nullptr};
const TDeletedKind TakeOutKind{u"T_TAKEOUTDETAIL", u"F_DATE", u"F_SHOPID", nullptr};
const TDeletedKind AdjustKind{u"T_ADJUSTDETAIL", u"F_DATE", u"F_SHOPID", nullptr};
const TDeletedKind CardChangeKind{u"T_CARDCHANGELOG", u"F_DATETIME", u"F_CURSHOPID", nullptr};
const TDeletedKind ArrearageKind{u"T_ARREARAGE", u"F_DATE", nullptr, nullptr};
}  // namespace

bool srv::TMonthRule::ClearAttemper(const QString& aStartDateTime, const QString& aEndDateTime, const QString& aShopID,
                                    QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), AttemperKind, aStartDateTime, aEndDateTime, aShopID, QString()));
}

bool srv::TMonthRule::ClearDestine(const QString& aStartDateTime, const QString& aEndDateTime, const QString& aShopID,
                                   const QString& aMemberID, bool, QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), DestineKind, aStartDateTime, aEndDateTime, aShopID, aMemberID));
}

bool srv::TMonthRule::ClearGathering(const QString& aStartDateTime, const QString& aEndDateTime, const QString& aShopID,
                                     const QString& aMemberID, bool, int aGatheringType, QString& oMessage) {
  WEXO_CLEAR_KIND(
      MoveTakings(Db(), BillFilter(Db(), aStartDateTime, aEndDateTime, aShopID, aMemberID, aGatheringType), true));
}

bool srv::TMonthRule::ClearSupplement(const QString& aStartDateTime, const QString& aEndDateTime,
                                      const QString& aShopID, const QString& aMemberID, bool, QString& oMessage) {
  WEXO_CLEAR_KIND(MoveSupplements(Db(), RechargeFilter(Db(), aStartDateTime, aEndDateTime, aShopID, aMemberID), true));
}

bool srv::TMonthRule::ClearAttendance(const QString& aStartDateTime, const QString& aEndDateTime,
                                      const QString& aShopID, QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), AttendanceKind, aStartDateTime, aEndDateTime, aShopID, QString()));
}

bool srv::TMonthRule::ClearStopCard(const QString& aStartDateTime, const QString& aEndDateTime, const QString& aShopID,
                                    const QString& aMemberID, bool, QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), StopCardKind, aStartDateTime, aEndDateTime, aShopID, aMemberID));
}

bool srv::TMonthRule::ClearIntegralChange(const QString& aStartDateTime, const QString& aEndDateTime,
                                          const QString& aShopID, const QString& aMemberID, bool, QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), IntegralChangeKind, aStartDateTime, aEndDateTime, aShopID, aMemberID));
}

bool srv::TMonthRule::ClearMemberCost(const QString& aStartDateTime, const QString& aEndDateTime,
                                      const QString& aShopID, const QString& aMemberID, bool, QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), MemberCostKind, aStartDateTime, aEndDateTime, aShopID, aMemberID));
}

bool srv::TMonthRule::ClearSupplementAmount(const QString& aStartDateTime, const QString& aEndDateTime,
                                            const QString& aShopID, const QString& aMemberID, bool,
                                            QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), SupplementAmountKind, aStartDateTime, aEndDateTime, aShopID, aMemberID));
}

// Uses of counted-use items paid at the checkout are lines of their bills
// (F_ISTIME 1), which go with the takings; deleting them alone would break
// the bills, and the uses left are the members' balances. Nothing of its
// own to clear.
bool srv::TMonthRule::ClearConsumeByTime(const QString&, const QString&, const QString&, const QString&, bool,
                                         QString& oMessage) {
  oMessage.clear();
  return true;
}

bool srv::TMonthRule::ClearStockIn(const QString& aStartDateTime, const QString& aEndDateTime, const QString& aShopID,
                                   QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), StockInKind, aStartDateTime, aEndDateTime, aShopID, QString()));
}

bool srv::TMonthRule::ClearTakeOut(const QString& aStartDateTime, const QString& aEndDateTime, const QString& aShopID,
                                   QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), TakeOutKind, aStartDateTime, aEndDateTime, aShopID, QString()));
}

bool srv::TMonthRule::ClearAdjust(const QString& aStartDateTime, const QString& aEndDateTime, const QString& aShopID,
                                  QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), AdjustKind, aStartDateTime, aEndDateTime, aShopID, QString()));
}

bool srv::TMonthRule::ClearCardChangeData(const QString& aStartDateTime, const QString& aEndDateTime,
                                          const QString& aShopID, bool, QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), CardChangeKind, aStartDateTime, aEndDateTime, aShopID, QString()));
}

bool srv::TMonthRule::ClearArrearage(const QString& aStartDateTime, const QString& aEndDateTime, QString& oMessage) {
  WEXO_CLEAR_KIND(DeleteKind(Db(), ArrearageKind, aStartDateTime, aEndDateTime, QString(), QString()));
}

namespace {

// One kind of the clearing by its name (the window's order names them);
// a name of no kind is refused.
void ClearKind(TDatabase& aDb, const QString& aKind, const QString& aStart, const QString& aEnd,
               const QString& aShop, const QString& aMember, int aGatheringType) {
  const std::pair<const char16_t*, const TDeletedKind*> shopKinds[] = {
      {u"Attemper", &AttemperKind}, {u"Attendance", &AttendanceKind}, {u"StockIn", &StockInKind},
      {u"TakeOut", &TakeOutKind},   {u"Adjust", &AdjustKind},         {u"CardChangeData", &CardChangeKind}};
  const std::pair<const char16_t*, const TDeletedKind*> memberKinds[] = {
      {u"Destine", &DestineKind},
      {u"StopCard", &StopCardKind},
      {u"IntegralChange", &IntegralChangeKind},
      {u"MemberCost", &MemberCostKind},
      {u"SupplementAmount", &SupplementAmountKind}};
  for (const auto& [name, kind] : shopKinds)
    if (aKind == QStringView(name)) return DeleteKind(aDb, *kind, aStart, aEnd, aShop, QString());
  for (const auto& [name, kind] : memberKinds)
    if (aKind == QStringView(name)) return DeleteKind(aDb, *kind, aStart, aEnd, aShop, aMember);
  if (aKind == u"Gathering")
    return MoveTakings(aDb, BillFilter(aDb, aStart, aEnd, aShop, aMember, aGatheringType), true);
  if (aKind == u"Supplement")
    return MoveSupplements(aDb, RechargeFilter(aDb, aStart, aEnd, aShop, aMember), true);
  if (aKind == u"Arrearage") return DeleteKind(aDb, ArrearageKind, aStart, aEnd, QString(), QString());
  if (aKind == u"ConsumeByTime") return;  // see ClearConsumeByTime
  if (aKind == u"Integral") return MemberPoints::Clear(aDb, aMember);
  throw ESaveRefusal(1, QStringLiteral(u"没有[%1]这种数据!").arg(aKind));
}

}  // namespace

// The kinds of aKinds (names, comma-separated) in their order, all or none:
// a refusal of one leaves every kind as it was and names it in oFailedKind.
bool srv::TMonthRule::ClearHistory(const QString& aStartDateTime, const QString& aEndDateTime,
                                   const QString& aShopID, const QString& aMemberID, bool, int aGatheringType,
                                   const QString& aKinds, QString& oFailedKind, QString& oMessage) {
  oFailedKind.clear();
  const QStringList kinds = NotNullText(aKinds).split(u',', Qt::SkipEmptyParts);
  TSaveSteps steps;
  steps.statements = [&] {
    for (const QString& kind : kinds) {
      oFailedKind = kind.trimmed();
      ClearKind(Db(), oFailedKind, aStartDateTime, aEndDateTime, aShopID, aMemberID, aGatheringType);
    }
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  if (r.errorCount == 0) oFailedKind.clear();
  return r.errorCount == 0;
}

bool srv::TMonthRule::ResumeSupplement(const QString& aStartDateTime, const QString& aEndDateTime,
                                       const QString& aShopID, const QString& aMemberID, QString& oMessage) {
  WEXO_CLEAR_KIND(MoveSupplements(Db(), RechargeFilter(Db(), aStartDateTime, aEndDateTime, aShopID, aMemberID), false));
}

bool srv::TMonthRule::ResumeGathering(const QString& aStartDateTime, const QString& aEndDateTime,
                                      const QString& aShopID, const QString& aMemberID, QString& oMessage) {
  WEXO_CLEAR_KIND(MoveTakings(Db(), BillFilter(Db(), aStartDateTime, aEndDateTime, aShopID, aMemberID, 0), false));
}

#undef WEXO_CLEAR_KIND
