// The stock reads: stock rows with their goods and depot, the movement
// lines of the ledger in one sorted list, the two-month comparison, the
// note and transfer lists, and deleting one stock row.
#include <QSqlQuery>
#include <cmath>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/goods/stock_booking.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "srv/staff/attemper_rule.h"
#include "srv/staff/stock_in_detail_rule.h"
#include "srv/staff/storage_rule.h"

namespace {

// The stock rows with goods, unit, categories, depot and current stock.
#define WEXO_STORAGE_VIEW                                                                                          \
  u"SELECT s.*, g.F_NAME AS F_GOODSNAME, u.F_NAME AS F_GOODSUNIT, g.F_GOODSTYPEID, t.F_NAME AS F_GOODSTYPENAME, "   \
  u"g.F_GOODSTYPE1ID, t1.F_NAME AS F_GOODSTYPE1NAME, "                                                             \
  u"s.F_INITIAL + s.F_IN - s.F_OUT + s.F_ADJUST + s.F_ATTEMPER AS F_AMOUNT, g.F_SAFEAMOUNT, g.F_PRICE, g.F_COST, " \
  u"g.F_COSTTYPE, d.F_NAME AS F_DEPOTNAME FROM T_STORAGE s LEFT JOIN T_GOODS g ON g.F_ID = s.F_GOODSID "           \
  u"LEFT JOIN T_UNIT u ON u.F_ID = g.F_UNITID LEFT JOIN T_GOODSTYPE t ON t.F_ID = g.F_GOODSTYPEID "                \
  u"LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "                                                      \
  u"LEFT JOIN T_DEPOT d ON d.F_SHOPID = s.F_SHOPID AND d.F_ID = s.F_DEPOTID "

// The table name passed with reads whose rows are those of T_STORAGE. The ledger and the two-month
// comparison pass an empty name instead, as their rows are put together from several tables.
const char16_t* const StorageKey = u"T_STORAGE";

// Keeps the order of the list, so callers must give one entry per question mark, in the order the
// marks stand in the SQL. A value tested twice is listed twice. Trimming turns an id of blanks
// into '', which switches off the filters written as (? = '' OR column = ?).
std::vector<Variant> Texts(std::initializer_list<QString> values) {
  std::vector<Variant> out;
  for (const QString& v : values) out.emplace_back(NotNullText(v).trimmed());
  return out;
}

// The first moment of the day of a "yyyy-MM-dd" text, and of the day after
// it (a range's exclusive end); the text itself when it is no date.
Variant DayBound(const QString& text, int daysAfter) {
  TDateTime d;
  // Only the first ten characters are parsed, so a time behind the date is ignored. Text that does
  // not parse goes back as it came, without trimming, and daysAfter has no effect on it.
  if (!TDateTime::TryStrToDate(NotNullText(text).trimmed().left(10), &d)) return Variant(NotNullText(text));
  // The floor drops the time of day before the days are added: "2024-03-31" with 1 gives
  // 2024-04-01 00:00, and with 0 gives 2024-03-31 00:00.
  return Variant(TDateTime(std::floor(d.value())).IncDay(daysAfter));
}

// The note table of a kind's name; any other name counts as stock-in.
QString NoteTable(const QString& kind) {
  // The name is compared without regard to case or outer blanks, so " takeoutdetail " gives
  // T_TAKEOUTDETAIL. Only three table names can come out, which matters because the result is put
  // into the statement text and is not bound as a value.
  const QString k = kind.trimmed().toUpper();
  if (k == QStringLiteral("TAKEOUTDETAIL") || k == QStringLiteral("ADJUSTDETAIL")) return QStringLiteral("T_") + k;
  return QStringLiteral("T_STOCKINDETAIL");
}

// The lines of a note kind with names joined in.
QString StockInDetailView(const QString& table) {
  // The left joins keep a line whose goods, worker or supplier is no longer found; its name
  // columns are then null. A depot is found by shop and id together, with a null shop read as ''.
  // The unit is that of the line's goods unit when there is one, else the goods' own. The text
  // ends with a blank so that callers can append their WHERE.
  return QStringLiteral(
             "SELECT l.*, d.F_NAME AS F_DEPOTNAME, g.F_NAME AS F_GOODSNAME, u.F_NAME AS f_unitname, "
             "gu.F_RATE AS F_GOODUNITRATE, t1.F_NAME AS F_GOODSTYPE1NAME, w.F_NAME AS F_WORKERNAME, "
             "p.F_NAME AS F_SUPPLIERNAME, st.F_NAME AS F_TYPENAME FROM %1 l "
             "LEFT JOIN T_DEPOT d ON d.F_SHOPID = COALESCE(l.F_SHOPID, '') AND d.F_ID = l.F_DEPOTID "
             "LEFT JOIN T_GOODS g ON g.F_ID = l.F_GOODSID LEFT JOIN T_GOODUNIT gu ON gu.F_AUTOID = l.F_GOODUNITAUTOID "
             "LEFT JOIN T_UNIT u ON u.F_ID = COALESCE(gu.F_UNITID, g.F_UNITID) "
             "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
             "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = l.F_WORKERID LEFT JOIN T_SUPPLIER p ON p.F_AUTOID = l.F_SUPPLIERID "
             "LEFT JOIN T_STOCKINTYPE st ON st.F_ID = l.F_TYPE ")
      .arg(table);
}

// Transfer lines with names joined in.
const char16_t* const AttemperView =
    u"SELECT a.*, g.F_NAME AS F_GOODSNAME, t1.F_NAME AS F_GOODSTYPE1NAME, u.F_NAME AS f_unitname, "
    u"df.F_NAME AS F_DEPOTFROMNAME, dt.F_NAME AS F_DEPOTTONAME, sf.F_NAME AS F_SHOPNAME, st.F_NAME AS F_SHOPIDTONAME "
    u"FROM T_ATTEMPER a LEFT JOIN T_GOODS g ON g.F_ID = a.F_GOODSID "
    u"LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID LEFT JOIN T_GOODUNIT gu ON gu.F_AUTOID = a.F_GOODUNITAUTOID "
    u"LEFT JOIN T_UNIT u ON u.F_ID = COALESCE(gu.F_UNITID, g.F_UNITID) "
    u"LEFT JOIN T_DEPOT df ON df.F_SHOPID = COALESCE(a.F_SHOPID, '') AND df.F_ID = a.F_DEPOTIDFROM "
    u"LEFT JOIN T_DEPOT dt ON dt.F_SHOPID = COALESCE(a.F_SHOPIDTO, '') AND dt.F_ID = a.F_DEPOTIDTO "
    u"LEFT JOIN T_SHOP sf ON sf.F_ID = a.F_SHOPID LEFT JOIN T_SHOP st ON st.F_ID = a.F_SHOPIDTO ";

}  // namespace

// Both months are included, so passing the same month twice reads just that month. An empty depot
// means every depot.
Variant srv::TStorageRule::GetVByBetweenMonth(const QString& aStartMonth, const QString& aEndMonth, const QString& aShopID,
                                              const QString& aDepotID) {
  // The {shop:...} mark is filled by the plain read from aShopID and takes nothing from the value
  // list. The four values therefore belong to the two months and the doubled depot test.
  return PlainRead(Packets(),
                   QString::fromUtf16(WEXO_STORAGE_VIEW) +
                       QStringLiteral("WHERE s.F_MONTH >= ? AND s.F_MONTH <= ? AND {shop:s.F_SHOPID} AND "
                                      "(? = '' OR s.F_DEPOTID = ?) ORDER BY s.F_MONTH, s.F_SHOPID, s.F_DEPOTID, s.F_GOODSID"),
                   QString::fromUtf16(StorageKey), aShopID, Texts({aStartMonth, aEndMonth, aDepotID, aDepotID}));
}

// The same read as GetVByBetweenMonth with a goods filter added, where an empty goods id means all
// goods. The shop is not part of the sort here: rows go by month, depot and goods.
Variant srv::TStorageRule::GetVStorageByBetweenMonth(const QString& aStartMonth, const QString& aEndMonth,
                                                     const QString& aShopID, const QString& aDepotID,
                                                     const QString& aGoodsID) {
  return PlainRead(Packets(),
                   QString::fromUtf16(WEXO_STORAGE_VIEW) +
                       QStringLiteral("WHERE s.F_MONTH >= ? AND s.F_MONTH <= ? AND {shop:s.F_SHOPID} AND "
                                      "(? = '' OR s.F_DEPOTID = ?) AND (? = '' OR s.F_GOODSID = ?) "
                                      "ORDER BY s.F_MONTH, s.F_DEPOTID, s.F_GOODSID"),
                   QString::fromUtf16(StorageKey), aShopID,
                   Texts({aStartMonth, aEndMonth, aDepotID, aDepotID, aGoodsID, aGoodsID}));
}

// The current-month rows of the shop below their goods' safety amount.
Variant srv::TStorageRule::GetAworkStorageMonth(const QString& aMonth, const QString& aShopID) {
  // The month is the one the caller passes; nothing here looks up the current one. The sum repeats
  // the view's F_AMOUNT expression, because a WHERE clause cannot use a select alias, so both must
  // change together. With initial 10, in 5, out 12, adjustment -1 and transfer 0 the stock is 2:
  // it is listed for a safety amount of 3, but not for 2.
  return PlainRead(Packets(),
                   QString::fromUtf16(WEXO_STORAGE_VIEW) +
                       QStringLiteral("WHERE s.F_MONTH = ? AND {shop:s.F_SHOPID} AND g.F_SAFEAMOUNT IS NOT NULL AND "
                                      "s.F_INITIAL + s.F_IN - s.F_OUT + s.F_ADJUST + s.F_ATTEMPER < g.F_SAFEAMOUNT "
                                      "ORDER BY s.F_DEPOTID, s.F_GOODSID"),
                   QString::fromUtf16(StorageKey), aShopID, Texts({aMonth}));
}

// The rows of a month of one shop, or of two (a transfer's).
Variant srv::TStorageRule::GetByMonthAndShopID(const QString& aMonth, const QString& aShopID, const QString& aShopID1) {
  // With no second shop the first is bound twice, so the OR matches that shop alone. Binding the
  // empty text would also bring in rows stored with an empty shop id.
  return Packets().Query(QStringLiteral("SELECT * FROM T_STORAGE WHERE F_MONTH = ? AND (F_SHOPID = ? OR F_SHOPID = ?) "
                                        "ORDER BY F_SHOPID, F_DEPOTID, F_GOODSID"),
                         Texts({aMonth, aShopID, aShopID1.trimmed().isEmpty() ? aShopID : aShopID1}),
                         {QString::fromUtf16(StorageKey)});
}

// All four keys must match exactly. An empty depot or shop is no wildcard here, unlike the empty
// shop in GetByGoodsID.
Variant srv::TStorageRule::GetByGoodsID1(const QString& aGoodsID, const QString& aDepotID, const QString& aShopID,
                                         const QString& aMonth) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_STORAGE WHERE F_GOODSID = ? AND F_DEPOTID = ? AND F_SHOPID = ? "
                                        "AND F_MONTH = ? ORDER BY F_AUTOID"),
                         Texts({aGoodsID, aDepotID, aShopID, aMonth}), {QString::fromUtf16(StorageKey)});
}

// A transfer line's two rows: the goods in either depot of the month, in
// the shop (every shop for an empty one).
Variant srv::TStorageRule::GetByGoodsID(const QString& aGoodsID, const QString& aDepotIDFrom, const QString& aDepotIDTo,
                                        const QString& aShopID, const QString& aMonth) {
  // The shop is bound twice for its empty test, and the month comes last, as in the statement.
  // When both depots are the same, the OR still returns each row once.
  return Packets().Query(QStringLiteral("SELECT * FROM T_STORAGE WHERE F_GOODSID = ? AND (F_DEPOTID = ? OR F_DEPOTID = ?) "
                                        "AND (? = '' OR F_SHOPID = ?) AND F_MONTH = ? ORDER BY F_AUTOID"),
                         Texts({aGoodsID, aDepotIDFrom, aDepotIDTo, aShopID, aShopID, aMonth}),
                         {QString::fromUtf16(StorageKey)});
}

// Every movement of the range, sorted by month, depot, goods and time, so
// that the ledger is one pass: stock-in and positive adjustments in,
// take-outs and negative adjustments out, transfers out of and into the
// shop's depots.
Variant srv::TStorageRule::GetVStorageDetailByBetweenMonth(const QString& aStartMonth, const QString& aEndMonth,
                                                           const QString& aShopID, const QString& aDepotID,
                                                           const QString& aGoodsID) {
  // One SELECT for every kind of movement: %1 is the label, %2 the shop, %3 the depot, %4 the
  // amount in, %5 the amount out and %6 the table. UNION ALL pairs columns by position, so every
  // kind has to keep this column list. The unit name is the goods' own unit, not the one of a
  // line's goods unit.
  const QString part = QStringLiteral(
      "SELECT '%1' AS F_RULETYPE, l.F_DATE, l.F_AUTOID, l.F_ID, u.F_NAME AS F_UNITNAME, %2 AS F_SHOPID, "
      "%3 AS F_DEPOTID, d.F_NAME AS F_DEPOTNAME, l.F_MONTH, l.F_GOODSID, %4 AS F_STOCKINAMOUNT, "
      "%5 AS F_TAKEOUTAMOUNT FROM %6 l LEFT JOIN T_GOODS g ON g.F_ID = l.F_GOODSID "
      "LEFT JOIN T_UNIT u ON u.F_ID = g.F_UNITID LEFT JOIN T_DEPOT d ON d.F_SHOPID = %2 AND d.F_ID = %3 "
      "WHERE l.F_MONTH >= ? AND l.F_MONTH <= ? AND {shop:%2} AND (? = '' OR %3 = ?) AND (? = '' OR l.F_GOODSID = ?)");
  // A null shop is read as '', so that such lines can still be compared with a depot's shop and
  // with the shop filter.
  const QString shop = QStringLiteral("COALESCE(l.F_SHOPID, '')"), shopTo = QStringLiteral("COALESCE(l.F_SHOPIDTO, '')");
  // T_ATTEMPER is read twice, since one transfer is two movements: 5 pieces from depot A to depot
  // B give a line with 5 out under A and one with 5 in under B. The second reading filters on the
  // receiving shop and depot. An adjustment of -3 becomes 0 in and 3 out; one of 0 still gives a
  // line, with zeros on both sides.
  const QStringList parts = {
      part.arg(QStringLiteral(u"入库单"), shop, QStringLiteral("l.F_DEPOTID"), QStringLiteral("l.F_AMOUNT"),
               QStringLiteral("0"), QStringLiteral("T_STOCKINDETAIL")),
      part.arg(QStringLiteral(u"出库单"), shop, QStringLiteral("l.F_DEPOTID"), QStringLiteral("0"),
               QStringLiteral("l.F_AMOUNT"), QStringLiteral("T_TAKEOUTDETAIL")),
      part.arg(QStringLiteral(u"调整单"), shop, QStringLiteral("l.F_DEPOTID"),
               QStringLiteral("CASE WHEN l.F_AMOUNT > 0 THEN l.F_AMOUNT ELSE 0 END"),
               QStringLiteral("CASE WHEN l.F_AMOUNT < 0 THEN -l.F_AMOUNT ELSE 0 END"), QStringLiteral("T_ADJUSTDETAIL")),
      part.arg(QStringLiteral(u"调拨出库"), shop, QStringLiteral("l.F_DEPOTIDFROM"), QStringLiteral("0"),
               QStringLiteral("l.F_AMOUNT"), QStringLiteral("T_ATTEMPER")),
      part.arg(QStringLiteral(u"调拨入库"), shopTo, QStringLiteral("l.F_DEPOTIDTO"), QStringLiteral("l.F_AMOUNT"),
               QStringLiteral("0"), QStringLiteral("T_ATTEMPER")),
  };
  std::vector<Variant> values;
  // Each part has six question marks of its own, so the same six values are appended once per
  // part, 30 for the five parts. A further part needs no change here, but a new mark in the
  // template needs its value in this list.
  for (int i = 0; i < parts.size(); ++i) {
    const std::vector<Variant> v = Texts({aStartMonth, aEndMonth, aDepotID, aDepotID, aGoodsID, aGoodsID});
    values.insert(values.end(), v.begin(), v.end());
  }
  // One shop list per part: the plain read repeats it for every mark.
  return PlainRead(Packets(),
                   QStringLiteral("SELECT * FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
                       QStringLiteral(") m ORDER BY F_MONTH, F_DEPOTID, F_GOODSID, F_DATE, F_AUTOID"),
                   QString(), aShopID, values);
}

// Per goods and depot of the shop, the movements of two months side by
// side; a goods with a row in one month only has zeros in the other.
Variant srv::TStorageRule::GetVStorageMonthAnalysis(const QString& aMonth1, const QString& aMonth2, const QString& aDepotID,
                                                    const QString& aShopID) {
  // The inner select k collects each goods, shop and depot found in either month; a and b then
  // fetch the row of the first and the second month. A key with two rows in one month would come
  // out twice. The shop is filtered by bound values here, not by a {shop:...} mark, so the shop
  // argument of the plain read stays empty. The values follow the marks, with shop before depot,
  // although the parameters come the other way round.
  return PlainRead(
      Packets(),
      QStringLiteral(
          "SELECT k.F_GOODSID, g.F_NAME AS F_GOODSNAME, k.F_SHOPID, k.F_DEPOTID, d.F_NAME AS F_DEPOTNAME, "
          "? AS F_MONTH, ? AS F_MONTH2, COALESCE(a.F_IN, 0) AS F_IN, COALESCE(a.F_OUT, 0) AS F_OUT, "
          "COALESCE(a.F_ADJUST, 0) AS F_ADJUST, COALESCE(a.F_ATTEMPER, 0) AS F_ATTEMPER, COALESCE(b.F_IN, 0) AS F_IN2, "
          "COALESCE(b.F_OUT, 0) AS F_OUT2, COALESCE(b.F_ADJUST, 0) AS F_ADJUST2, COALESCE(b.F_ATTEMPER, 0) AS F_ATTEMPER2 "
          "FROM (SELECT DISTINCT F_GOODSID, F_SHOPID, F_DEPOTID FROM T_STORAGE WHERE (F_MONTH = ? OR F_MONTH = ?) "
          "AND (? = '' OR F_SHOPID = ?) AND (? = '' OR F_DEPOTID = ?)) k "
          "LEFT JOIN T_STORAGE a ON a.F_MONTH = ? AND a.F_GOODSID = k.F_GOODSID AND a.F_SHOPID = k.F_SHOPID AND "
          "a.F_DEPOTID = k.F_DEPOTID LEFT JOIN T_STORAGE b ON b.F_MONTH = ? AND b.F_GOODSID = k.F_GOODSID AND "
          "b.F_SHOPID = k.F_SHOPID AND b.F_DEPOTID = k.F_DEPOTID LEFT JOIN T_GOODS g ON g.F_ID = k.F_GOODSID "
          "LEFT JOIN T_DEPOT d ON d.F_SHOPID = k.F_SHOPID AND d.F_ID = k.F_DEPOTID "
          "ORDER BY k.F_SHOPID, k.F_DEPOTID, k.F_GOODSID"),
      QString(), QString(),
      Texts({aMonth1, aMonth2, aMonth1, aMonth2, aShopID, aShopID, aDepotID, aDepotID, aMonth1, aMonth2}));
}

// Deletes one stock row: the one change of stock outside the notes.
bool srv::TStorageRule::DeleteByAutoID(int aAutoID, bool, QString& oMessage) {
  oMessage.clear();
  TSaveSteps steps;
  // The steps run inside SaveInTransaction below, so the check of the month and the delete share
  // one transaction. The lambda captures by reference, which holds because it is run before this
  // method returns.
  steps.statements = [&] {
    // A row of a closed month is history the months after it were opened from.
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_SHOPID, F_MONTH FROM T_STORAGE WHERE F_AUTOID = ?"), {aAutoID});
    // A row that is not found counts as not closed; the delete below then affects no row and
    // reports that it is already gone.
    const bool closed = q.next() && Goods::StockMonthClosed(Db(), TextOf(q.value(0)), TextOf(q.value(1)));
    // Releases the select before the next statement runs on the same database.
    q.finish();
    if (closed) throw ESaveRefusal(1, QStringLiteral(u"历史数据不能删除，请检查！"));
    // No row affected means that the row was deleted before, for instance from another
    // workstation; the caller gets a message instead of a silent success.
    if (Db().Exec(QStringLiteral("DELETE FROM T_STORAGE WHERE F_AUTOID = ?"), {aAutoID}).numRowsAffected() == 0)
      throw ESaveRefusal(1, QStringLiteral(u"该库存记录已被删除"));
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// The kind's name picks the note table through NoteTable, both for the statement and for the table
// name of the result, so the two cannot differ.
Variant srv::TStockInDetailRule::GetVByBetweenMonth(const QString& aTableName, const QString& aStartMonth,
                                                    const QString& aEndMonth, const QString& aShopID,
                                                    const QString& aDepotID) {
  return PlainRead(Packets(),
                   StockInDetailView(NoteTable(aTableName)) +
                       QStringLiteral("WHERE l.F_MONTH >= ? AND l.F_MONTH <= ? AND {shop:l.F_SHOPID} AND "
                                      "(? = '' OR l.F_DEPOTID = ?) ORDER BY l.F_DATE, l.F_AUTOID"),
                   NoteTable(aTableName), aShopID, Texts({aStartMonth, aEndMonth, aDepotID, aDepotID}));
}

// Dates as "yyyy-MM-dd", the end day included.
Variant srv::TStockInDetailRule::GetVByBetweenDate(const QString& aTableName, const QString& aStartDate,
                                                   const QString& aEndDate, const QString& aShopID,
                                                   const QString& aDepotID) {
  // The end is exclusive and one day on: for 2024-03-01 to 2024-03-31 the range stops before
  // 2024-04-01 00:00, so a line of 23:30 on the 31st is included. The list is built by hand
  // because Texts makes only text values, while the bounds are dates.
  return PlainRead(Packets(),
                   StockInDetailView(NoteTable(aTableName)) +
                       QStringLiteral("WHERE l.F_DATE >= ? AND l.F_DATE < ? AND {shop:l.F_SHOPID} AND "
                                      "(? = '' OR l.F_DEPOTID = ?) ORDER BY l.F_DATE, l.F_AUTOID"),
                   NoteTable(aTableName), aShopID,
                   {DayBound(aStartDate, 0), DayBound(aEndDate, 1), Variant(NotNullText(aDepotID).trimmed()),
                    Variant(NotNullText(aDepotID).trimmed())});
}

// Only the sending shop is filtered. A transfer that comes in from another shop is not found under
// the receiving one, unlike in the ledger, which reads both sides.
Variant srv::TAttemperRule::GetVByBetweenMonth(const QString& aStartMonth, const QString& aEndMonth,
                                               const QString& aShopID) {
  return PlainRead(Packets(),
                   QString::fromUtf16(AttemperView) +
                       QStringLiteral("WHERE a.F_MONTH >= ? AND a.F_MONTH <= ? AND {shop:a.F_SHOPID} "
                                      "ORDER BY a.F_DATE, a.F_AUTOID"),
                   QStringLiteral("T_ATTEMPER"), aShopID, Texts({aStartMonth, aEndMonth}));
}

Variant srv::TAttemperRule::GetVByBetweenDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  // Uses the same half-open day range as the note lines, so the whole end day counts.
  return PlainRead(Packets(),
                   QString::fromUtf16(AttemperView) +
                       QStringLiteral("WHERE a.F_DATE >= ? AND a.F_DATE < ? AND {shop:a.F_SHOPID} "
                                      "ORDER BY a.F_DATE, a.F_AUTOID"),
                   QStringLiteral("T_ATTEMPER"), aShopID,
                   {DayBound(aStartDate, 0), DayBound(aEndDate, 1)});
}
