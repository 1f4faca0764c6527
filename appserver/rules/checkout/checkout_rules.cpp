// The server methods the checkout engine calls: the point scheme, stock
// take-out with the month's stock moved in the same transaction, stock
// reads, tea bills, the member and its counted-use items, and the goods
// components and commission slots.
#include <QSqlQuery>
#include <map>
#include <tuple>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/row_reader.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/consume_rule.h"
#include "srv/members/integral_project_rule.h"
#include "srv/staff/goods_rule.h"
#include "srv/staff/stock_in_detail_rule.h"
#include "srv/staff/storage_rule.h"

namespace {

// The one row of the point scheme; the defaults switch points off.
struct TIntegralScheme {
  QString Type = QStringLiteral("0");
  Currency Money, ToMoney, FirstRate, Rate, SupplementMoney;
  bool WholePoints = false;
};

TIntegralScheme ReadScheme(TDatabase& db) {
  TIntegralScheme s;
  QSqlQuery q = db.Exec(QStringLiteral(
      "SELECT F_INTEGRALTYPE, F_INTEGRALMONEY, F_INTEGRALMOD, F_INTEGRALTOMONEY, F_INTRODUCERFIRSTBONUSRATE, "
      "F_INTRODUCERBONUSRATE, F_INTEGRALSUPPLEMENTMONEY FROM T_INTEGRALPROJECT ORDER BY F_ID"), {});
  if (!q.next()) return s;
  auto money = [&](int i) { return db.FromDb(q.value(i), TColumnKind::Money).toCurrency(true); };
  s.Type = q.value(0).isNull() ? QStringLiteral("0") : q.value(0).toString();
  s.Money = money(1);
  s.WholePoints = q.value(2).toInt() != 0;
  s.ToMoney = money(3);
  s.FirstRate = money(4);
  s.Rate = money(5);
  s.SupplementMoney = money(6);
  return s;
}

// The stock-note tables a workstation may name; anything else is refused.
bool IsNoteTable(const QString& name) { return name == QStringLiteral("TAKEOUTDETAIL"); }

const QString RefusedTable = QStringLiteral(u"不支持的库存单据: %1");

using TStockKey = std::tuple<QString, QString, QString, QString>;  // goods, shop, month, depot

QVariantList KeyValues(const TStockKey& key) {
  return {NotNullText(std::get<0>(key)), NotNullText(std::get<1>(key)), NotNullText(std::get<2>(key)),
          NotNullText(std::get<3>(key))};
}

void CollectMoves(const TDataPacket& delta, std::map<TStockKey, Currency>& moves) {
  const int goods = delta.FieldIndex(QStringLiteral("F_GOODSID")), shop = delta.FieldIndex(QStringLiteral("F_SHOPID"));
  const int month = delta.FieldIndex(QStringLiteral("F_MONTH")), depot = delta.FieldIndex(QStringLiteral("F_DEPOTID"));
  const int amount = delta.FieldIndex(QStringLiteral("F_AMOUNT"));
  if (goods < 0 || month < 0 || depot < 0 || amount < 0)
    throw EApplyError(QStringLiteral(u"出库单缺少商品、月份、仓库或数量"));
  auto add = [&](const std::vector<Variant>& v, int sign) {
    auto text = [&](int i) { return i < 0 ? QString() : TextOf(v[size_t(i)]); };
    const Currency a = MoneyOf(v[size_t(amount)]);
    moves[{text(goods), text(shop), text(month), text(depot)}] += sign > 0 ? a : -a;
  };
  for (const TPacketRow& row : delta.Rows) {
    switch (row.State) {
      case TPacketRowState::Inserted:
        add(row.Values, 1);
        break;
      case TPacketRowState::Deleted:
        add(row.Original, -1);
        break;
      case TPacketRowState::Modified: {
        // Unchanged fields of a modified row carry their original value.
        std::vector<Variant> now = row.Values;
        for (size_t i = 0; i < now.size() && i < row.Original.size(); ++i)
          if (now[i].isUnassigned()) now[i] = row.Original[i];
        add(row.Original, -1);
        add(now, 1);
        break;
      }
      default:
        break;
    }
  }
}

bool StockRowExists(TDatabase& db, const TStockKey& key) {
  return !db.Scalar(QStringLiteral("SELECT F_AUTOID FROM T_STORAGE WHERE F_GOODSID = ? AND F_SHOPID = ? AND F_MONTH = ? "
                                   "AND F_DEPOTID = ?"),
                    KeyValues(key))
              .isNull();
}

// Numbers for the stock rows that do not exist yet (kind 11), reserved
// before the transaction as the numbering service requires.
std::map<TStockKey, int> ReserveMissingRows(TDatabase& db, const std::map<TStockKey, Currency>& moves) {
  std::vector<TStockKey> missing;
  for (const auto& [key, amount] : moves)
    if (!amount.isZero() && !StockRowExists(db, key)) missing.push_back(key);
  std::map<TStockKey, int> out;
  if (missing.empty()) return out;
  const int last = AutoID::ReserveBlock(db, 11, QString(), int(missing.size()));
  for (size_t i = 0; i < missing.size(); ++i) out[missing[i]] = last - int(missing.size()) + 1 + int(i);
  return out;
}

void MoveOut(TDatabase& db, const TStockKey& key, Currency amount, const std::map<TStockKey, int>& newRows) {
  if (amount.isZero()) return;
  const QVariant money = db.ToDb(Variant(amount), TColumnKind::Money);
  QSqlQuery up = db.Exec(QStringLiteral("UPDATE T_STORAGE SET F_OUT = F_OUT + ? WHERE F_GOODSID = ? AND F_SHOPID = ? "
                                        "AND F_MONTH = ? AND F_DEPOTID = ?"),
                         QVariantList{money} + KeyValues(key));
  if (up.numRowsAffected() > 0) return;
  const auto it = newRows.find(key);
  if (it == newRows.end()) throw EApplyError(QStringLiteral(u"库存行已被删除,请重新保存"));
  db.Exec(QStringLiteral("INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_INITIAL, F_IN, F_OUT, "
                         "F_ADJUST, F_ATTEMPER) VALUES (?, ?, ?, ?, ?, 0, 0, ?, 0, 0)"),
          QVariantList{it->second} + KeyValues(key) + QVariantList{money});
}

}  // namespace

// ---- Points ----

Variant srv::TIntegralProjectRule::GetAll(bool) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_INTEGRALPROJECT ORDER BY F_ID"), {},
                         {QStringLiteral("T_INTEGRALPROJECT")});
}

const TDeltaTables IntegralProjectRuleSaveDeltaTables({u"TIntegralProjectRule.Save"}, {u"T_INTEGRALPROJECT"});

void srv::TIntegralProjectRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_INTEGRALPROJECT"), aDelta, oErrorCount, oMessage);
}
QString srv::TIntegralProjectRule::GetIntegralType() { return ReadScheme(Db()).Type; }
Currency srv::TIntegralProjectRule::GetIntegralMoney() { return ReadScheme(Db()).Money; }
bool srv::TIntegralProjectRule::GetIntegralMod() { return ReadScheme(Db()).WholePoints; }
Currency srv::TIntegralProjectRule::GetIntegralToMoney() { return ReadScheme(Db()).ToMoney; }
Currency srv::TIntegralProjectRule::GetIntroducerFirstBonusRate() { return ReadScheme(Db()).FirstRate; }
Currency srv::TIntegralProjectRule::GetIntroducerBonusRate() { return ReadScheme(Db()).Rate; }
Currency srv::TIntegralProjectRule::GetIntegralSupplementMoney() { return ReadScheme(Db()).SupplementMoney; }

// ---- Stock take-out ----

Variant srv::TStockInDetailRule::GetByAutoID(const QString& aTableName, int aAutoID) {
  if (!IsNoteTable(aTableName)) throw EApplyError(RefusedTable.arg(aTableName));
  return Packets().Query(QStringLiteral("SELECT * FROM T_TAKEOUTDETAIL WHERE F_AUTOID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_TAKEOUTDETAIL")});
}

Variant srv::TStockInDetailRule::GetByID(const QString& aTableName, const QString& aID) {
  if (!IsNoteTable(aTableName)) throw EApplyError(RefusedTable.arg(aTableName));
  return Packets().Query(QStringLiteral("SELECT * FROM T_TAKEOUTDETAIL WHERE F_ID = ? ORDER BY F_AUTOID"),
                         {Variant(NotNullText(aID))}, {QStringLiteral("T_TAKEOUTDETAIL")});
}

// The tables of a take-out note's packet; the stock rows are the server's.
const TDeltaTables StockNoteDeltaTables({u"TStockInDetailRule.SaveByAllDelta"},
                                        {u"T_TAKEOUTDETAIL", u"T_DATAUPLOADLOG"},
                                        u"%1: 库存由服务器按出库单计算,不接受此表");

// The take-out rows of the packet and the month's out-quantity of their
// goods, in one transaction: an added row takes its amount out of the
// stock row of its goods, month, shop and depot (made when missing), a
// removed row gives it back, a changed row does both.
void srv::TStockInDetailRule::SaveByAllDelta(const QString& aTableName, const Variant& aAllData, int& oErrorCount,
                                             QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  if (aAllData.isEmptyOrNull()) return;
  std::vector<std::pair<QString, TDataPacket>> tables;
  std::map<TStockKey, Currency> moves;
  std::map<TStockKey, int> newRows;
  TSaveSteps steps;
  steps.before = [&] {
    if (!IsNoteTable(aTableName)) throw EApplyError(RefusedTable.arg(aTableName));
    const TDataPacket all = TDataPacket::Parse(aAllData.toBytes());
    const int ft = all.FieldIndex(QStringLiteral("F_Table")), fd = all.FieldIndex(QStringLiteral("F_Delta"));
    if (ft < 0 || fd < 0) throw EApplyError(QStringLiteral("The save-all packet has no F_Table and F_Delta fields"));
    for (const TPacketRow& row : all.Rows) {
      const std::vector<Variant>& v = row.Values.empty() ? row.Original : row.Values;
      const QString table = v[size_t(ft)].toString();
      StockNoteDeltaTables.Check(table);
      tables.emplace_back(table, TDataPacket::Parse(v[size_t(fd)].toBytes()));
    }
    for (const auto& [table, delta] : tables)
      if (table == QStringLiteral("T_TAKEOUTDETAIL")) CollectMoves(delta, moves);
    newRows = ReserveMissingRows(Db(), moves);
  };
  steps.statements = [&] {
    TPacketService packets(Db());
    for (const auto& [table, delta] : tables) packets.ApplyDelta(table, delta);
    for (const auto& [key, amount] : moves) MoveOut(Db(), key, amount, newRows);
  };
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

// ---- Tea bills, members, commission slots ----

Variant srv::TConsumeRule::GetTeaBillByReceiveID(const QString& aReceiveID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_TEABILL WHERE F_RECEIVEID = ? ORDER BY F_STARTDATETIME, F_ID"),
                         {Variant(NotNullText(aReceiveID))}, {QStringLiteral("T_TEABILL")});
}

Variant srv::TGoodsRule::GetVGoodsDeductDetailByGoodsID(const QString& aGoodsID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSDEDUCTDETAIL WHERE F_GOODSID = ? ORDER BY F_AUTOID"),
                         {Variant(NotNullText(aGoodsID))}, {QStringLiteral("T_GOODSDEDUCTDETAIL")});
}
