// The one booking of stock: the lines of a stock-in, take-out or adjustment
// note (and the checkout's take-out) change the month's stock rows in the
// transaction that stores them, as increments computed from the lines'
// delta. A stock entry the workstation sends with its lines is checked
// against them and never stored as it stands.
#include <QSqlQuery>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/goods/goods_views.h"
#include "appserver/rules/goods/stock_booking.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/staff/attemper_rule.h"
#include "srv/staff/stock_in_detail_rule.h"
#include "srv/staff/storage_rule.h"

// The fields that name the operator who makes or changes the rows (TOperatorFields).
static const TOperatorFields TransferOperatorFields(u"T_ATTEMPER", {u"F_USERNAME"});
static const TOperatorFields StockLineOperatorFields(u"T_STOCKINDETAIL", {u"F_USERNAME"});

namespace {

// A note kind: its line table and the stock column its lines count in.
struct TStockNoteKind {
  const char16_t* name;
  const char16_t* table;
  const char16_t* column;
};

constexpr TStockNoteKind StockNoteKinds[] = {{u"STOCKINDETAIL", u"T_STOCKINDETAIL", u"F_IN"},
                                             {u"TAKEOUTDETAIL", u"T_TAKEOUTDETAIL", u"F_OUT"},
                                             {u"ADJUSTDETAIL", u"T_ADJUSTDETAIL", u"F_ADJUST"}};

const QString RefusedNoteTable = QStringLiteral(u"不支持的库存单据: %1");

const TStockNoteKind& StockNoteKind(const QString& name) {
  for (const TStockNoteKind& k : StockNoteKinds)
    if (name.compare(QString::fromUtf16(k.name), Qt::CaseInsensitive) == 0) return k;
  throw EApplyError(RefusedNoteTable.arg(name));
}

using TStockRowKey = std::tuple<QString, QString, QString, QString>;  // goods, shop, month, depot

QVariantList StockKeyValues(const TStockRowKey& key) {
  return {NotNullText(std::get<0>(key)), NotNullText(std::get<1>(key)), NotNullText(std::get<2>(key)),
          NotNullText(std::get<3>(key))};
}

// What the lines do to one stock row: an amount added (new lines, the new
// side of a moved line, the change of an amount) and an amount removed
// (deleted lines, the old side of a moved line), which is dropped when the
// row is gone.
struct TStockBooking {
  Currency added, removed;
};

// A row's values with the unchanged fields of a modified row filled in.
std::vector<Variant> CurrentValues(const TPacketRow& row) {
  if (row.State == TPacketRowState::Deleted) return row.Original;
  std::vector<Variant> now = row.Values;
  for (size_t i = 0; i < now.size() && i < row.Original.size(); ++i)
    if (now[i].isUnassigned()) now[i] = row.Original[i];
  return now;
}

struct TKeyFields {
  int goods, shop, month, depot;
  explicit TKeyFields(const TDataPacket& p)
      : goods(p.FieldIndex(QStringLiteral("F_GOODSID"))),
        shop(p.FieldIndex(QStringLiteral("F_SHOPID"))),
        month(p.FieldIndex(QStringLiteral("F_MONTH"))),
        depot(p.FieldIndex(QStringLiteral("F_DEPOTID"))) {}
  bool Complete() const { return goods >= 0 && month >= 0 && depot >= 0; }
  TStockRowKey Of(const std::vector<Variant>& v) const {
    auto text = [&](int i) { return i < 0 || size_t(i) >= v.size() ? QString() : TextOf(v[size_t(i)]); };
    return {text(goods), text(shop), text(month), text(depot)};
  }
};

void CollectBookings(const TDataPacket& lines, std::map<TStockRowKey, TStockBooking>& bookings) {
  const TKeyFields key(lines);
  const int amount = lines.FieldIndex(QStringLiteral("F_AMOUNT"));
  if (!key.Complete() || amount < 0) throw EApplyError(QStringLiteral(u"库存单据缺少商品、月份、仓库或数量"));
  auto amountOf = [&](const std::vector<Variant>& v) { return MoneyOf(v[size_t(amount)]); };
  for (const TPacketRow& row : lines.Rows) {
    switch (row.State) {
      case TPacketRowState::Inserted:
        bookings[key.Of(row.Values)].added += amountOf(row.Values);
        break;
      case TPacketRowState::Deleted:
        bookings[key.Of(row.Original)].removed -= amountOf(row.Original);
        break;
      case TPacketRowState::Modified: {
        const std::vector<Variant> now = CurrentValues(row);
        const TStockRowKey was = key.Of(row.Original), is = key.Of(now);
        if (was == is) {
          bookings[is].added += amountOf(now) - amountOf(row.Original);
        } else {
          bookings[was].removed -= amountOf(row.Original);
          bookings[is].added += amountOf(now);
        }
        break;
      }
      default:
        break;
    }
  }
}

// A month before the one the shop marks current is closed.
bool ClosedBefore(const QString& marked, const QString& month) {
  return !marked.isEmpty() && !month.isEmpty() && month < marked;
}

const QString ClosedMonthText = QStringLiteral(u"店号%1的%2月份已经月结，不能再修改该月的库存，请退出本系统重新登陆！");

// New, changed and (with `deletions`) deleted lines belong to their shop's
// current month: a month the shop has closed was carried forward as it
// stood, so a line booked there later (a workstation still in the month it
// read before the closing) is lost from the stock of the months after it.
// A bill's take-out is given back from the month it left, so take-outs
// leave their deletions unchecked.
void RefuseClosedMonths(TDatabase& db, const TDataPacket& lines, const QString& shopField, bool deletions) {
  const int month = lines.FieldIndex(QStringLiteral("F_MONTH")), shop = lines.FieldIndex(shopField);
  if (month < 0) return;
  std::map<QString, QString> marked;  // shop -> its current month, read once
  auto check = [&](const std::vector<Variant>& v) {
    const QString shopID = shop < 0 ? QString() : NotNullText(TextOf(v[size_t(shop)]));
    const QString lineMonth = TextOf(v[size_t(month)]);
    auto it = marked.find(shopID);
    if (it == marked.end()) it = marked.emplace(shopID, Goods::MarkedStockMonth(db, shopID)).first;
    if (ClosedBefore(it->second, lineMonth)) throw ESaveRefusal(1, ClosedMonthText.arg(shopID, lineMonth));
  };
  for (const TPacketRow& row : lines.Rows) {
    if (row.State == TPacketRowState::Inserted) check(row.Values);
    if (row.State == TPacketRowState::Deleted && deletions) check(row.Original);
    if (row.State == TPacketRowState::Modified) {
      check(row.Original);
      check(CurrentValues(row));
    }
  }
}

// A line's base amount is its unit amount times the rate of its goods unit
// (rounded to four places, as the workstation multiplies): a line whose
// amount says otherwise, or whose unit is another goods', would book stock
// the note does not show. Lines without a unit count in base units, a unit without a rate as 1.
void CheckUnitAmounts(TDatabase& db, const TDataPacket& lines) {
  const int goods = lines.FieldIndex(QStringLiteral("F_GOODSID")), unit = lines.FieldIndex(QStringLiteral("F_GOODUNITAUTOID")),
            unitAmount = lines.FieldIndex(QStringLiteral("F_UNITAMOUNT")), amount = lines.FieldIndex(QStringLiteral("F_AMOUNT"));
  if (goods < 0 || unit < 0 || unitAmount < 0 || amount < 0) return;
  for (const TPacketRow& row : lines.Rows) {
    if (row.State != TPacketRowState::Inserted && row.State != TPacketRowState::Modified) continue;
    const std::vector<Variant> now = CurrentValues(row);
    if (now[size_t(unit)].isEmptyOrNull() || now[size_t(unitAmount)].isEmptyOrNull()) continue;
    // The rate as the goods' unit lists give it the workstation.
    QSqlQuery q = db.Exec(QString::fromUtf16(u"SELECT gu.F_GOODID, " WEXO_GOODS_UNIT_RATE(u"gu", u"g") u" FROM T_GOODUNIT gu "
                                             u"LEFT JOIN T_GOODS g ON g.F_ID = gu.F_GOODID WHERE gu.F_AUTOID = ?"),
                          {now[size_t(unit)].toInt()});
    if (!q.next()) continue;  // a unit deleted since: the amount as saved
    const QString goodsID = TextOf(now[size_t(goods)]);
    const bool sameGoods = TextOf(q.value(0)) == goodsID;
    const Currency rate = db.FromDb(q.value(1), TColumnKind::Money).toCurrency(true);
    q.finish();
    if (sameGoods && MoneyOf(now[size_t(unitAmount)]) * rate == MoneyOf(now[size_t(amount)])) continue;
    const QString name = ScalarText(db, QStringLiteral("SELECT F_NAME FROM T_GOODS WHERE F_ID = ?"), {goodsID});
    throw ESaveRefusal(1, QStringLiteral(u"产品%1 计算库存出现异常！\n请检查，或重新保存。").arg(name.isEmpty() ? goodsID : name));
  }
}

const char16_t* const StockQuantityColumns[] = {u"F_INITIAL", u"F_IN", u"F_OUT", u"F_ADJUST", u"F_ATTEMPER"};

QString StockMismatch(const TStockRowKey& key) {
  return QStringLiteral(u"商品%1在仓库%2的库存与单据明细不符,请重新读取库存后保存").arg(std::get<0>(key), std::get<3>(key));
}

// The workstation's stock entry must say what the lines say: its rows change
// only the note's column, by the lines' amount (a removal from a row the
// workstation did not have being dropped), and no row it leaves out would
// have been made or raised.
void CheckStockEntry(const TDataPacket& entry, const QString& column,
                     const std::map<TStockRowKey, TStockBooking>& bookings) {
  const TKeyFields key(entry);
  if (!key.Complete()) throw EApplyError(QStringLiteral(u"库存数据缺少商品、月份或仓库"));
  std::map<TStockRowKey, Currency> changed;
  std::set<TStockRowKey> made;
  for (const TPacketRow& row : entry.Rows) {
    if (row.State == TPacketRowState::Unmodified) continue;
    if (row.State == TPacketRowState::Deleted) throw EApplyError(StockMismatch(key.Of(row.Original)));
    const std::vector<Variant> now = CurrentValues(row);
    const TStockRowKey k = key.Of(now);
    if (row.State == TPacketRowState::Modified && key.Of(row.Original) != k) throw EApplyError(StockMismatch(k));
    if (row.State == TPacketRowState::Inserted) made.insert(k);
    for (const char16_t* quantity : StockQuantityColumns) {
      const int i = entry.FieldIndex(QString::fromUtf16(quantity));
      if (i < 0) continue;
      const Currency before = row.State == TPacketRowState::Inserted ? Currency() : MoneyOf(row.Original[size_t(i)]);
      const Currency delta = MoneyOf(now[size_t(i)]) - before;
      if (QString::fromUtf16(quantity) == column)
        changed[k] += delta;
      else if (!delta.isZero())
        throw EApplyError(StockMismatch(k));
    }
  }
  for (const auto& [k, delta] : changed) {
    const auto it = bookings.find(k);
    const TStockBooking b = it == bookings.end() ? TStockBooking() : it->second;
    if (delta != b.added + b.removed && !(made.count(k) && delta == b.added)) throw EApplyError(StockMismatch(k));
  }
  for (const auto& [k, b] : bookings)
    if (!changed.count(k) && !b.added.isZero()) throw EApplyError(StockMismatch(k));
}

bool StockRowExists(TDatabase& db, const TStockRowKey& key) {
  return !db.Scalar(QStringLiteral("SELECT F_AUTOID FROM T_STORAGE WHERE F_GOODSID = ? AND F_SHOPID = ? AND F_MONTH = ? "
                                   "AND F_DEPOTID = ?"),
                    StockKeyValues(key))
              .isNull();
}

// Numbers (kind 11) for the rows an addition would make, reserved before the
// transaction as the numbering service requires.
std::map<TStockRowKey, int> ReserveStockRows(TDatabase& db, const std::map<TStockRowKey, TStockBooking>& bookings) {
  std::vector<TStockRowKey> missing;
  for (const auto& [key, b] : bookings)
    if (!b.added.isZero() && !StockRowExists(db, key)) missing.push_back(key);
  std::map<TStockRowKey, int> out;
  if (missing.empty()) return out;
  const int last = AutoID::ReserveBlock(db, 11, QString(), int(missing.size()));
  for (size_t i = 0; i < missing.size(); ++i) out[missing[i]] = last - int(missing.size()) + 1 + int(i);
  return out;
}

// The booking as an increment of the row; a missing row is made with the
// added amount only, and a removal alone from a missing row changes nothing.
void BookStock(TDatabase& db, const QString& column, const TStockRowKey& key, const TStockBooking& b,
               const std::map<TStockRowKey, int>& newRows) {
  const Currency total = b.added + b.removed;
  if (total.isZero() && b.added.isZero()) return;
  if (!total.isZero()) {
    QSqlQuery up = db.Exec(QStringLiteral("UPDATE T_STORAGE SET %1 = %1 + ? WHERE F_GOODSID = ? AND F_SHOPID = ? "
                                          "AND F_MONTH = ? AND F_DEPOTID = ?")
                               .arg(column),
                           QVariantList{db.ToDb(Variant(total), TColumnKind::Money)} + StockKeyValues(key));
    if (up.numRowsAffected() > 0) return;
  } else if (StockRowExists(db, key)) {
    return;
  }
  if (b.added.isZero()) return;
  const auto it = newRows.find(key);
  if (it == newRows.end()) throw EApplyError(QStringLiteral(u"库存行已被删除,请重新保存"));
  db.Exec(QStringLiteral("INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_INITIAL, F_IN, F_OUT, "
                         "F_ADJUST, F_ATTEMPER) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"),
          QVariantList{it->second} + StockKeyValues(key));
  db.Exec(QStringLiteral("UPDATE T_STORAGE SET %1 = ? WHERE F_AUTOID = ?").arg(column),
          {db.ToDb(Variant(b.added), TColumnKind::Money), it->second});
}

}  // namespace

bool Goods::StockMonthClosed(TDatabase& db, const QString& shopID, const QString& month) {
  return ClosedBefore(MarkedStockMonth(db, shopID), month);
}

void Goods::DeleteStockLines(TDatabase& db, const QString& kind, const QString& where, const QVariantList& values) {
  const TStockNoteKind& k = StockNoteKind(kind);
  const QString table = QString::fromUtf16(k.table);
  std::map<TStockRowKey, TStockBooking> bookings;
  QSqlQuery q = db.Exec(
      QStringLiteral("SELECT F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_AMOUNT FROM %1 WHERE %2").arg(table, where), values);
  while (q.next())
    bookings[{TextOf(q.value(0)), TextOf(q.value(1)), TextOf(q.value(2)), TextOf(q.value(3))}].removed -=
        db.FromDb(q.value(4), TColumnKind::Money).toCurrency(true);
  q.finish();
  for (const auto& [key, b] : bookings) BookStock(db, QString::fromUtf16(k.column), key, b, {});
  db.Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where), values);
}

Variant srv::TStockInDetailRule::GetByAutoID(const QString& aTableName, int aAutoID) {
  const QString table = QString::fromUtf16(StockNoteKind(aTableName).table);
  return Packets().Query(QStringLiteral("SELECT * FROM %1 WHERE F_AUTOID = ?").arg(table), {Variant(aAutoID)}, {table});
}

Variant srv::TStockInDetailRule::GetByID(const QString& aTableName, const QString& aID) {
  const QString table = QString::fromUtf16(StockNoteKind(aTableName).table);
  return Packets().Query(QStringLiteral("SELECT * FROM %1 WHERE F_ID = ? ORDER BY F_AUTOID").arg(table),
                         {Variant(NotNullText(aID))}, {table});
}

// The lines of several notes: aID a list of quoted ids, in parentheses
// or not.
Variant srv::TStockInDetailRule::GetByIDList(const QString& aTableName, const QString& aID) {
  const QString table = QString::fromUtf16(StockNoteKind(aTableName).table);
  QString list = NotNullText(aID).trimmed();
  if (list.startsWith(u'(') && list.endsWith(u')')) list = list.mid(1, list.size() - 2);
  const QStringList ids = UnquotedList(list);
  std::vector<Variant> params;
  const QString where = ids.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("F_ID"), ids, params);
  return Packets().Query(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY F_AUTOID").arg(table, where), params, {table});
}

// The note's packet: its lines, the stock entry the workstation computed
// (checked, not stored) and the change-log rows.
const TDeltaTables StockNoteDeltaTables({u"TStockInDetailRule.SaveByAllDelta"},
                                        {u"T_STOCKINDETAIL", u"T_TAKEOUTDETAIL", u"T_ADJUSTDETAIL", u"T_STORAGE",
                                         u"T_DATAUPLOADLOG"},
                                        u"%1: 库存由服务器按出库单计算,不接受此表");

struct Goods::TStockNote::TState {
  TDatabase& db;
  const TStockNoteKind& kind;
  std::vector<std::pair<QString, TDataPacket>> tables;
  TDataPacket lines;
  std::map<TStockRowKey, TStockBooking> bookings;
  std::map<TStockRowKey, int> newRows;
};

Goods::TStockNote::TStockNote(TDatabase& db, const QString& kind, const TDataPacket& all)
    : F(new TState{db, StockNoteKind(kind), {}, {}, {}, {}}) {
  const QString lineTable = QString::fromUtf16(F->kind.table);
  std::optional<TDataPacket> entry;
  for (const TSaveAllRow& row : SaveAllRows(all)) {
    const QString table = row.table.toUpper();
    StockNoteDeltaTables.Check(row.table);
    TDataPacket delta = row.Parse();
    if (table == QStringLiteral("T_STORAGE"))
      entry = std::move(delta);
    else if (table == lineTable || table == QStringLiteral("T_DATAUPLOADLOG"))
      F->tables.emplace_back(table, std::move(delta));
    else
      throw EApplyError(RefusedNoteTable.arg(table));
  }
  for (const auto& [table, delta] : F->tables)
    if (table == lineTable) {
      CollectBookings(delta, F->bookings);
      CheckUnitAmounts(db, delta);
      F->lines = delta;
    }
  if (entry) CheckStockEntry(*entry, QString::fromUtf16(F->kind.column), F->bookings);
  F->newRows = ReserveStockRows(db, F->bookings);
}

Goods::TStockNote::~TStockNote() = default;

void Goods::TStockNote::Apply() {
  TPacketService packets(F->db);
  for (const auto& [table, delta] : F->tables) packets.ApplyDelta(table, delta);
  const QString column = QString::fromUtf16(F->kind.column);
  for (const auto& [key, b] : F->bookings) BookStock(F->db, column, key, b, F->newRows);
}

const TDataPacket& Goods::TStockNote::Lines() const { return F->lines; }

// The lines of one note kind and the month's stock of their goods in one
// transaction: each line's base amount counts once in its kind's column of
// the row of its goods, shop, month and depot.
void srv::TStockInDetailRule::SaveByAllDelta(const QString& aTableName, const Variant& aAllData, int& oErrorCount,
                                             QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  if (aAllData.isEmptyOrNull()) return;
  std::unique_ptr<Goods::TStockNote> note;
  TSaveSteps steps;
  steps.before = [&] {
    note = std::make_unique<Goods::TStockNote>(Db(), aTableName, TDataPacket::Parse(aAllData.toBytes()));
    RefuseClosedMonths(Db(), note->Lines(), QStringLiteral("F_SHOPID"),
                       QString::fromUtf16(StockNoteKind(aTableName).table) != QStringLiteral("T_TAKEOUTDETAIL"));
  };
  steps.statements = [&] { note->Apply(); };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// F_INITIAL + F_IN - F_OUT + F_ADJUST + F_ATTEMPER of the goods' stock row.
double srv::TStorageRule::GetAmoutByGoodsID(const QString& aMonth, const QString& aGoodsID, const QString& aDepotID,
                                            const QString& aShopID) {
  const QVariant v = Db().Scalar(QStringLiteral("SELECT F_INITIAL + F_IN - F_OUT + F_ADJUST + F_ATTEMPER FROM T_STORAGE "
                                                "WHERE F_MONTH = ? AND F_GOODSID = ? AND F_DEPOTID = ? AND F_SHOPID = ?"),
                                 {NotNullText(aMonth), NotNullText(aGoodsID), NotNullText(aDepotID), NotNullText(aShopID)});
  if (v.isNull()) return 0;
  return Db().FromDb(v, TColumnKind::Money).toCurrency(true).toDouble();
}

Variant srv::TStorageRule::GetByMonthAndShopIDAndDepotID(const QString& aMonth, const QString& aShopID, const QString& aDepotID) {
  return Packets().Query(
      QStringLiteral("SELECT * FROM T_STORAGE WHERE F_MONTH = ? AND F_SHOPID = ? AND F_DEPOTID = ? ORDER BY F_GOODSID"),
      {Variant(NotNullText(aMonth)), Variant(NotNullText(aShopID)), Variant(NotNullText(aDepotID))},
      {QStringLiteral("T_STORAGE")});
}

// ---- transfers ------------------------------------------------------------

namespace {

// What transfer lines do to the stock rows: each line's amount comes off the
// row of its source shop and depot and onto the row of its target shop and
// depot, in F_ATTEMPER.
void CollectTransferBookings(const TDataPacket& lines, std::map<TStockRowKey, TStockBooking>& bookings) {
  const int goods = lines.FieldIndex(QStringLiteral("F_GOODSID")), month = lines.FieldIndex(QStringLiteral("F_MONTH")),
            amount = lines.FieldIndex(QStringLiteral("F_AMOUNT")), shop = lines.FieldIndex(QStringLiteral("F_SHOPID")),
            from = lines.FieldIndex(QStringLiteral("F_DEPOTIDFROM")),
            shopTo = lines.FieldIndex(QStringLiteral("F_SHOPIDTO")), to = lines.FieldIndex(QStringLiteral("F_DEPOTIDTO"));
  if (goods < 0 || month < 0 || amount < 0 || from < 0 || to < 0)
    throw EApplyError(QStringLiteral(u"调拨单缺少商品、月份、仓库或数量"));
  auto text = [](const std::vector<Variant>& v, int i) { return i < 0 ? QString() : TextOf(v[size_t(i)]); };
  auto source = [&](const std::vector<Variant>& v) {
    return TStockRowKey{text(v, goods), text(v, shop), text(v, month), text(v, from)};
  };
  auto target = [&](const std::vector<Variant>& v) {
    return TStockRowKey{text(v, goods), text(v, shopTo), text(v, month), text(v, to)};
  };
  auto amountOf = [&](const std::vector<Variant>& v) { return MoneyOf(v[size_t(amount)]); };
  for (const TPacketRow& row : lines.Rows) {
    switch (row.State) {
      case TPacketRowState::Inserted:
        bookings[source(row.Values)].added -= amountOf(row.Values);
        bookings[target(row.Values)].added += amountOf(row.Values);
        break;
      case TPacketRowState::Deleted:
        bookings[source(row.Original)].removed += amountOf(row.Original);
        bookings[target(row.Original)].removed -= amountOf(row.Original);
        break;
      case TPacketRowState::Modified: {
        const std::vector<Variant> now = CurrentValues(row);
        // Each side as a note line of its own: out of the source, into the target.
        auto move = [&](const TStockRowKey& before, const TStockRowKey& after, Currency was, Currency is) {
          if (before == after) {
            bookings[after].added += is - was;
          } else {
            bookings[before].removed -= was;
            bookings[after].added += is;
          }
        };
        move(source(row.Original), source(now), -amountOf(row.Original), -amountOf(now));
        move(target(row.Original), target(now), amountOf(row.Original), amountOf(now));
        break;
      }
      default:
        break;
    }
  }
}

// A transfer books into the note's month of the target shop: one whose
// month is before the target shop's current month would land in a closed
// month; a target shop still in an earlier month loses nothing.
void CheckTransferMonths(TDatabase& db, const TDataPacket& lines) {
  const int month = lines.FieldIndex(QStringLiteral("F_MONTH")), shopTo = lines.FieldIndex(QStringLiteral("F_SHOPIDTO"));
  if (month < 0) return;
  std::map<QString, QString> current;
  for (const TPacketRow& row : lines.Rows) {
    if (row.State != TPacketRowState::Inserted && row.State != TPacketRowState::Modified) continue;
    const std::vector<Variant> now = CurrentValues(row);
    const QString shop = shopTo < 0 ? QString() : TextOf(now[size_t(shopTo)]);
    auto it = current.find(shop);
    if (it == current.end()) it = current.emplace(shop, Goods::CurrentStockMonth(db, shop)).first;
    const QString lineMonth = TextOf(now[size_t(month)]);
    if (it->second > lineMonth)
      throw ESaveRefusal(1, QStringLiteral(u"目标店%1的当前月份%2晚于调拨单的月份%3,不能调拨").arg(shop, it->second, lineMonth));
  }
}

}  // namespace

const TDeltaTables AttemperSaveDeltaTables({u"TAttemperRule.Save"}, {u"T_ATTEMPER", u"T_DATAUPLOADLOG"});

// The transfer lines and the stock of their goods in one transaction: each
// line's amount counts once out of its source row and once into its target
// row. The stock entry the workstation computed is checked, not stored.
void srv::TAttemperRule::Save(const Variant& aDelta, const Variant& aDetailDelta, const Variant& aDataUpLoadLogDelta,
                              int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  if (aDelta.isEmptyOrNull()) return;
  TDataPacket lines;
  std::map<TStockRowKey, TStockBooking> bookings;
  std::map<TStockRowKey, int> newRows;
  TSaveSteps steps;
  steps.before = [&] {
    lines = TDataPacket::Parse(aDelta.toBytes());
    CollectTransferBookings(lines, bookings);
    if (!aDetailDelta.isEmptyOrNull())
      CheckStockEntry(TDataPacket::Parse(aDetailDelta.toBytes()), QStringLiteral("F_ATTEMPER"), bookings);
    RefuseClosedMonths(Db(), lines, QStringLiteral("F_SHOPID"), true);
    CheckTransferMonths(Db(), lines);
    newRows = ReserveStockRows(Db(), bookings);
  };
  steps.statements = [&] {
    TPacketService packets(Db());
    packets.ApplyDelta(QStringLiteral("T_ATTEMPER"), lines);
    if (!aDataUpLoadLogDelta.isEmptyOrNull())
      packets.ApplyDelta(QStringLiteral("T_DATAUPLOADLOG"), TDataPacket::Parse(aDataUpLoadLogDelta.toBytes()));
    for (const auto& [key, b] : bookings) BookStock(Db(), QStringLiteral("F_ATTEMPER"), key, b, newRows);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

Variant srv::TAttemperRule::GetByAutoID(int aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ATTEMPER WHERE F_AUTOID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_ATTEMPER")});
}

Variant srv::TAttemperRule::GetByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ATTEMPER WHERE F_ID = ? ORDER BY F_AUTOID"),
                         {Variant(NotNullText(aID))}, {QStringLiteral("T_ATTEMPER")});
}

// One line of a note kind, with its amount off its stock row.
bool srv::TStockInDetailRule::DeleteByAutoID(const QString& aTableName, int aAutoID, QString& oMessage) {
  oMessage.clear();
  TSaveSteps steps;
  steps.statements = [&] {
    const QString table = QString::fromUtf16(StockNoteKind(aTableName).table);
    QSqlQuery line = Db().Exec(QStringLiteral("SELECT F_SHOPID, F_MONTH FROM %1 WHERE F_AUTOID = ?").arg(table), {aAutoID});
    if (!line.next()) throw ESaveRefusal(1, QStringLiteral(u"该单据已被删除"));
    const QString shop = TextOf(line.value(0)), month = TextOf(line.value(1));
    line.finish();
    if (Goods::StockMonthClosed(Db(), shop, month)) throw ESaveRefusal(1, ClosedMonthText.arg(shop, month));
    Goods::DeleteStockLines(Db(), aTableName, QStringLiteral("F_AUTOID = ?"), {aAutoID});
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// One transfer line, with both its stock moves undone.
bool srv::TAttemperRule::DeleteByAutoID(int aAutoID, QString& oMessage) {
  oMessage.clear();
  TSaveSteps steps;
  steps.statements = [&] {
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTIDFROM, F_SHOPIDTO, F_DEPOTIDTO, "
                                           "F_AMOUNT FROM T_ATTEMPER WHERE F_AUTOID = ?"),
                            {aAutoID});
    if (!q.next()) throw ESaveRefusal(1, QStringLiteral(u"该调拨单已被删除"));
    const QString goods = TextOf(q.value(0)), month = TextOf(q.value(2));
    const TStockRowKey source{goods, TextOf(q.value(1)), month, TextOf(q.value(3))};
    const TStockRowKey target{goods, TextOf(q.value(4)), month, TextOf(q.value(5))};
    const Currency amount = Db().FromDb(q.value(6), TColumnKind::Money).toCurrency(true);
    q.finish();
    if (Goods::StockMonthClosed(Db(), std::get<1>(source), month))
      throw ESaveRefusal(1, ClosedMonthText.arg(std::get<1>(source), month));
    BookStock(Db(), QStringLiteral("F_ATTEMPER"), source, {Currency(), amount}, {});
    BookStock(Db(), QStringLiteral("F_ATTEMPER"), target, {Currency(), Currency() - amount}, {});
    Db().Exec(QStringLiteral("DELETE FROM T_ATTEMPER WHERE F_AUTOID = ?"), {aAutoID});
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}
