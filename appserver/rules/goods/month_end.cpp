// Accounting months ("yyyymm") and the month-end closing: the shop's
// current month, the month lists, and the closing that opens month N's
// stock from month C's rows in the transaction that moves the month.
#include <QSqlQuery>
#include <map>
#include <vector>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/goods/stock_booking.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/members/month_rule.h"

namespace {

// One shop's closing as the workstation sends it: the month row appended
// (N, C, shop) and the current month it saw (the original of the row it
// took the mark from; null when the shop had none).
struct TClosing {
  QString shop, next, last, seen;
  bool sawNone = true;
  int firstKey = 0, keys = 0;
};

QString CalendarMonth() { return ServerNow().FormatDateTime(QStringLiteral("yyyymm")); }

std::vector<TClosing> ClosingsOf(const TDataPacket& months) {
  const int name = months.FieldIndex(QStringLiteral("F_NAME")), cur = months.FieldIndex(QStringLiteral("F_ISCURMONTH")),
            last = months.FieldIndex(QStringLiteral("F_LASTMONTH")), shop = months.FieldIndex(QStringLiteral("F_SHOPID"));
  if (name < 0 || cur < 0 || last < 0) throw EApplyError(QStringLiteral(u"月结数据缺少月份"));
  auto text = [](const std::vector<Variant>& v, int i) { return i < 0 ? QString() : NotNullText(TextOf(v[size_t(i)])); };
  std::vector<TClosing> out;
  std::map<QString, QString> seen;
  for (const TPacketRow& row : months.Rows) {
    if (row.State == TPacketRowState::Inserted) {
      out.push_back({text(row.Values, shop), text(row.Values, name), text(row.Values, last), QString()});
    } else if (row.State == TPacketRowState::Modified && MoneyOf(row.Original[size_t(cur)]) == Currency(1)) {
      seen[text(row.Original, shop)] = text(row.Original, name);
    } else if (row.State != TPacketRowState::Unmodified) {
      throw EApplyError(QStringLiteral(u"月结只能追加月份"));
    }
  }
  for (TClosing& c : out) {
    const auto it = seen.find(c.shop);
    if (it != seen.end()) {
      c.seen = it->second;
      c.sawNone = false;
    }
    // Month N follows the month it closes, which is the shop's current one
    // unless the closing is forced over a month closed already (N not after
    // the current month).
    if (c.next.isEmpty() || c.next <= c.last)
      throw ESaveRefusal(1, QStringLiteral(u"店号%1:下个月份不能比当前月份小！").arg(c.shop));
    if (!c.sawNone && c.last != c.seen && c.next > c.seen)
      throw ESaveRefusal(1, QStringLiteral(u"店号%1:已经月结过,请重新读取月份后再月结").arg(c.shop));
  }
  if (out.empty()) throw EApplyError(QStringLiteral(u"月结数据缺少月份"));
  return out;
}

// The stock of month C carried into month N: every row of the shop's month,
// whatever its goods or depot; a row N has already (a forced closing) gets
// its opening balance replaced, the others are made with the reserved keys.
void CarryStock(TDatabase& db, const TClosing& c) {
  const QVariantList keyOfN{c.last, c.shop, c.next};
  const QString balance = QStringLiteral(
      "(SELECT o.F_INITIAL + o.F_IN - o.F_OUT + o.F_ADJUST + o.F_ATTEMPER FROM T_STORAGE o WHERE o.F_MONTH = ? "
      "AND o.F_SHOPID = T_STORAGE.F_SHOPID AND o.F_GOODSID = T_STORAGE.F_GOODSID AND o.F_DEPOTID = T_STORAGE.F_DEPOTID)");
  db.Exec(QStringLiteral("UPDATE T_STORAGE SET F_INITIAL = %1 WHERE F_SHOPID = ? AND F_MONTH = ? AND EXISTS "
                         "(SELECT 1 FROM T_STORAGE o WHERE o.F_MONTH = ? AND o.F_SHOPID = T_STORAGE.F_SHOPID AND "
                         "o.F_GOODSID = T_STORAGE.F_GOODSID AND o.F_DEPOTID = T_STORAGE.F_DEPOTID)")
              .arg(balance),
          {c.last, c.shop, c.next, c.last});
  const QString missing = QStringLiteral(
      "FROM T_STORAGE o WHERE o.F_MONTH = ? AND o.F_SHOPID = ? AND NOT EXISTS (SELECT 1 FROM T_STORAGE n WHERE "
      "n.F_MONTH = ? AND n.F_SHOPID = o.F_SHOPID AND n.F_GOODSID = o.F_GOODSID AND n.F_DEPOTID = o.F_DEPOTID)");
  const int count = db.Scalar(QStringLiteral("SELECT COUNT(*) ") + missing, keyOfN).toInt();
  if (count > c.keys) throw ESaveRefusal(1, QStringLiteral(u"店号%1:库存在月结时有变化,请重新月结").arg(c.shop));
  if (count == 0) return;
  db.Exec(QStringLiteral("INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_INITIAL, F_IN, "
                         "F_OUT, F_ADJUST, F_ATTEMPER) SELECT ? + ROW_NUMBER() OVER (ORDER BY o.F_AUTOID) - 1, "
                         "o.F_GOODSID, o.F_SHOPID, ?, o.F_DEPOTID, o.F_INITIAL + o.F_IN - o.F_OUT + o.F_ADJUST + "
                         "o.F_ATTEMPER, 0, 0, 0, 0 ") +
              missing,
          QVariantList{c.firstKey, c.next} + keyOfN);
}

void MoveMonth(TDatabase& db, const TClosing& c) {
  const QVariant now = db.Scalar(
      QStringLiteral("SELECT MAX(F_NAME) FROM T_MONTHFINANCIAL WHERE F_SHOPID = ? AND F_ISCURMONTH = 1"), {c.shop});
  if (now.isNull() != c.sawNone || (!c.sawNone && now.toString() != c.seen))
    throw ESaveRefusal(1, QStringLiteral(u"店号%1:已经月结过,请重新读取月份后再月结").arg(c.shop));
  db.Exec(QStringLiteral("UPDATE T_MONTHFINANCIAL SET F_ISCURMONTH = 0 WHERE F_SHOPID = ? AND F_ISCURMONTH = 1"), {c.shop});
  if (db.Exec(QStringLiteral("UPDATE T_MONTHFINANCIAL SET F_ISCURMONTH = 1 WHERE F_SHOPID = ? AND F_NAME = ?"),
              {c.shop, c.next})
          .numRowsAffected() == 0)
    db.Exec(QStringLiteral("INSERT INTO T_MONTHFINANCIAL (F_NAME, F_ISCURMONTH, F_LASTMONTH, F_SHOPID) VALUES (?, 1, ?, ?)"),
            {c.next, c.last, c.shop});
  if (db.Scalar(QStringLiteral("SELECT 1 FROM T_MONTH WHERE F_NAME = ?"), {c.next}).isNull())
    db.Exec(QStringLiteral("INSERT INTO T_MONTH (F_NAME, F_ISCURMONTH, F_LASTMONTH) VALUES (?, 1, ?)"), {c.next, c.last});
}

}  // namespace

QString Goods::MarkedStockMonth(TDatabase& db, const QString& shopID) {
  return ScalarText(db, QStringLiteral("SELECT MAX(F_NAME) FROM T_MONTHFINANCIAL WHERE F_SHOPID = ? AND F_ISCURMONTH = 1"),
                    {NotNullText(shopID).trimmed()});
}

// The shop's row marked current; without one the server's calendar month.
// An empty shop id takes the months kept without shop, else the latest of
// the month list.
QString Goods::CurrentStockMonth(TDatabase& db, const QString& shopID) {
  const QString shop = NotNullText(shopID).trimmed();
  QString month = MarkedStockMonth(db, shop);
  if (month.isEmpty() && shop.isEmpty())
    month = ScalarText(db, QStringLiteral("SELECT MAX(F_NAME) FROM T_MONTH WHERE F_ISCURMONTH = 1"));
  return month.isEmpty() ? CalendarMonth() : month;
}

Variant srv::TMonthRule::GetMonthFinancialAll() {
  return Packets().Query(QStringLiteral("SELECT * FROM T_MONTHFINANCIAL ORDER BY F_SHOPID, F_NAME"), {},
                         {QStringLiteral("T_MONTHFINANCIAL")});
}

Variant srv::TMonthRule::GetAll() {
  return Packets().Query(QStringLiteral("SELECT * FROM T_MONTH ORDER BY F_NAME"), {}, {QStringLiteral("T_MONTH")});
}

Variant srv::TMonthRule::GetMonthByBetweenMonth(const QString& aStartMonth, const QString& aEndMonth) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_MONTH WHERE F_NAME >= ? AND F_NAME <= ? ORDER BY F_NAME"),
                         {Variant(NotNullText(aStartMonth)), Variant(NotNullText(aEndMonth))}, {QStringLiteral("T_MONTH")});
}

QString srv::TMonthRule::GetLastMonth(const QString& aShopID) {
  return NotNullText(ScalarText(
      Db(), QStringLiteral("SELECT MAX(F_LASTMONTH) FROM T_MONTHFINANCIAL WHERE F_SHOPID = ? AND F_ISCURMONTH = 1"),
      {NotNullText(aShopID).trimmed()}));
}

const TDeltaTables MonthFinishedDeltaTables({u"TMonthRule.SaveMonthFinished"},
                                            {u"T_STORAGEDELTA", u"T_MONTHFINANCIAL", u"T_MONTH"});

// The closing in one transaction: the month rows resolved by the current
// month the workstation saw (a second closing of that month is refused),
// and month N's stock opened from month C's rows as they stand at commit,
// so notes saved meanwhile are carried. The stock rows the workstation
// computed are not stored: the server carries every row of the month.
void srv::TMonthRule::SaveMonthFinished(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  std::vector<TClosing> closings;
  TSaveSteps steps;
  steps.before = [&] {
    if (aAllData.isEmptyOrNull()) throw EApplyError(QStringLiteral(u"月结数据缺少月份"));
    const TDataPacket all = TDataPacket::Parse(aAllData.toBytes());
    MonthFinishedDeltaTables.CheckSaveAll(all);
    for (const TSaveAllRow& row : SaveAllRows(all))
      if (row.table.toUpper() == QStringLiteral("T_MONTHFINANCIAL")) closings = ClosingsOf(row.Parse());
    if (closings.empty()) throw EApplyError(QStringLiteral(u"月结数据缺少月份"));
    for (TClosing& c : closings) {
      c.keys = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_STORAGE WHERE F_MONTH = ? AND F_SHOPID = ?"),
                           {c.last, c.shop})
                   .toInt();
      if (c.keys > 0) c.firstKey = AutoID::ReserveBlock(Db(), 11, QString(), c.keys) - c.keys + 1;
    }
  };
  steps.statements = [&] {
    for (const TClosing& c : closings) {
      MoveMonth(Db(), c);
      CarryStock(Db(), c);
    }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

QString srv::TMonthRule::GetCurMonth(const QString& aShopID) { return Goods::CurrentStockMonth(Db(), aShopID); }
