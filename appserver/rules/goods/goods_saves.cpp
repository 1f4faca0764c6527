// The goods saves: the editor's packet of one item, compositions, add-ons,
// tastes, areas in bulk, and deleting an item with its companion rows.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/goods/goods_views.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/server_rule.h"
#include "srv/staff/goods_rule.h"

// The fields that name the operator who makes or changes the rows (TOperatorFields).
static const TOperatorFields GoodsOperatorFields(u"T_GOODS", {u"F_CREATEUSERID", u"F_MODIFYUSERID"});
static const TOperatorFields GoodsUpdateLogOperatorFields(u"T_UPDATELOG", {u"F_USERNAME"});

// The editor's save-all packet, in its order: shop links, the change-log
// row, the item, its units, commissions and period rows.
const TDeltaTables GoodsRuleSaveDeltaTables({u"TGoodsRule.Save"},
                                            {u"T_SHOPGOODS", u"T_UPDATELOG", u"T_GOODS", u"T_GOODUNIT",
                                             u"T_GOODSDEDUCTDETAIL", u"T_GOODSTIME"});
const TDeltaTables GoodsRuleSaveDetailDeltaTables({u"TGoodsRule.SaveDetail"}, {u"T_GOODSDETAIL"});
const TDeltaTables GoodsRuleSaveGoodsPlusDeltaTables({u"TGoodsRule.SaveGoodsPlus"}, {u"T_GOODSPLUS"});
const TDeltaTables GoodsRuleSaveTasteDeltaTables({u"TGoodsRule.SaveTaste"}, {u"T_TASTE"});
const TDeltaTables GoodsRuleSaveGoodsTasteDeltaTables({u"TGoodsRule.SaveGoodsTaste"}, {u"T_GOODSTASTE"});
const TDeltaTables GoodsRuleSaveShopGoodsModeDeltaTables({u"TGoodsRule.SaveShopGoodsMode"}, {u"T_SHOPGOODS"});

// All of it in one transaction; a row another workstation changed since it
// was read is refused with the packet service's text, nothing stored.
void srv::TGoodsRule::Save(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
  const TApplyResult r = Packets().SaveAll(aAllData, GoodsRuleSaveDeltaTables);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

void srv::TGoodsRule::SaveDetail(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_GOODSDETAIL"), aDelta, oErrorCount, oMessage);
}

void srv::TGoodsRule::SaveGoodsPlus(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_GOODSPLUS"), aDelta, oErrorCount, oMessage);
}

void srv::TGoodsRule::SaveTaste(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_TASTE"), aDelta, oErrorCount, oMessage);
}

void srv::TGoodsRule::SaveGoodsTaste(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_GOODSTASTE"), aDelta, oErrorCount, oMessage);
}

void srv::TGoodsRule::SaveShopGoodsMode(const Variant& aDelta, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_SHOPGOODS"), aDelta, oErrorCount, oErrorMsg);
}

Variant srv::TGoodsRule::GetTastes(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_TASTE WHERE {shop:F_SHOPID} ORDER BY F_ID", u"T_TASTE", aShopID);
}

Variant srv::TGoodsRule::GetGoodsTaste(const QString& aShopID, const QString& aGoodsID) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT * FROM T_GOODSTASTE WHERE COALESCE(F_SHOPID, '') = ? AND F_GOODSID = ? ORDER BY F_ID"),
                   QStringLiteral("T_GOODSTASTE"), QString(), {Variant(NotNullText(aShopID)), Variant(NotNullText(aGoodsID))});
}

// The area text of the listed items (ids in single quotes, joined by ","),
// every id bound; an empty area clears it. False when no id is given.
bool srv::TGoodsRule::SetGoodsArea(const QString& aGoodsIDs, const QString& aArea) {
  const QStringList ids = UnquotedList(aGoodsIDs);
  if (ids.isEmpty()) return false;
  TSaveSteps steps;
  steps.statements = [&] {
    std::vector<Variant> params{aArea.isEmpty() ? Variant() : Variant(aArea)};
    const QString in = InCondition(QStringLiteral("F_ID"), ids, params);
    Db().Exec(QStringLiteral("UPDATE T_GOODS SET F_SMTTypeName = ? WHERE ") + in, BoundValues(params));
  };
  return SaveInTransaction(steps).errorCount == 0;
}

// An item a bill line or a stock row names stays; otherwise it goes with
// its units, commissions, period rows, shop links, compositions, member
// prices, add-ons, tastes and touch-console places, in one transaction.
bool srv::TGoodsRule::DeleteByID(const QString& aID, QString& oMessage) {
  oMessage.clear();
  const QString id = aID.trimmed();
  if (id.isEmpty()) {
    oMessage = QStringLiteral("项目编号不能为空!");
    return false;
  }
  TSaveSteps steps;
  steps.statements = [&] {
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_GOODSID = ?"), {id}).toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral("该项目已有消费记录,不能删除!"));
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_STORAGE WHERE F_GOODSID = ?"), {id}).toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral("该项目已有库存记录,不能删除!"));
    const char* byGoods[][2] = {{"T_GOODUNIT", "F_GOODID"},          {"T_GOODSDEDUCTDETAIL", "F_GOODSID"},
                                {"T_GOODSTIME", "F_GOODSID"},        {"T_SHOPGOODS", "F_GOODSID"},
                                {"T_GOODSDETAIL", "F_GOODSID"},      {"T_CLIENTPRICE", "F_GOODSID"},
                                {"T_GOODSPLUS", "F_GOODSID"},        {"T_GOODSTASTE", "F_GOODSID"},
                                {"T_GLANCEGOODSDETAIL", "F_GOODSID"}, {"T_GOODS", "F_ID"}};
    for (const auto& t : byGoods)
      Db().Exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(t[0]), QLatin1String(t[1])), {id});
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

bool srv::TGoodsRule::DeleteGoodsPlusByID(const QString& aID, QString& oMessage) {
  oMessage.clear();
  TSaveSteps steps;
  steps.statements = [&] { Db().Exec(QStringLiteral("DELETE FROM T_GOODSPLUS WHERE F_ID = ?"), {aID.trimmed()}); };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// The shop links of the goods made by the base-data download: the items
// without a link to the shop, every item when the shop shares the goods of
// all shops (F_GENERALGOODS 1), else the shop's own items.
Variant srv::TGoodsRule::GetGoodsDataByShopGoodsMode(const QString& aShopID) {
  const QString shop = aShopID.trimmed();
  // No links for a workstation without a shop, nor for a shop the server
  // does not know.
  const QString sql = QStringLiteral(
      "SELECT g.F_ID FROM T_GOODS g JOIN T_SHOP s ON s.F_ID = ? "
      "WHERE (COALESCE(s.F_GENERALGOODS, 0) = 1 OR g.F_SHOPID = s.F_ID) "
      "AND NOT EXISTS (SELECT 1 FROM T_SHOPGOODS sg WHERE sg.F_GOODSID = g.F_ID AND sg.F_SHOPID = s.F_ID) "
      "ORDER BY g.F_ID");
  return Packets().Query(sql, {Variant(shop)});
}
