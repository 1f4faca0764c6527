// The touch console's goods layout: the categories and their items of a
// shop, saved together, and copied to and from the remote copy.
#include <functional>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/glance_desk_rule.h"

// Both tables are listed because SaveGoodsData may write either or both in one call.
const TDeltaTables GlanceDeskRuleSaveGoodsDataDeltaTables({u"TGlanceDeskRule.SaveGoodsData"},
                                                          {u"T_GLANCEGOODSCATEGORY", u"T_GLANCEGOODSDETAIL"});

// Sorted by type first, then by index within the type, with F_ID to settle equal indexes.
Variant srv::TGlanceDeskRule::GetGoodsCategoryDataByShopID(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_GLANCEGOODSCATEGORY WHERE {shop:F_SHOPID} ORDER BY F_TYPEID, F_INDEX, F_ID",
                   u"T_GLANCEGOODSCATEGORY", aShopID);
}

// Items of one category come out together, in their index order.
Variant srv::TGlanceDeskRule::GetGoodsDetailDataByShopID(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_GLANCEGOODSDETAIL WHERE {shop:F_SHOPID} ORDER BY F_CATEGORYID, F_INDEX, F_ID",
                   u"T_GLANCEGOODSDETAIL", aShopID);
}

// Both deltas (either may be null) in one transaction.
bool srv::TGlanceDeskRule::SaveGoodsData(const Variant& aGoodsCategoryData, const Variant& aGoodsDetailData,
                                         QString& oMessage) {
  oMessage.clear();
  TSaveSteps steps;
  steps.statements = [&] {
    // An absent delta is skipped, so a change to the items alone leaves the categories as they
    // are.
    if (!aGoodsCategoryData.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_GLANCEGOODSCATEGORY"), TDataPacket::Parse(aGoodsCategoryData.toBytes()));
    if (!aGoodsDetailData.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_GLANCEGOODSDETAIL"), TDataPacket::Parse(aGoodsDetailData.toBytes()));
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

namespace {

// The shop's layout rows written over those of the other copy, named
// columns only, in one transaction.
bool CopyTouchGoods(TDatabase& aDb, const QString& aShopID, bool aUpload, QString& oMessage,
                    const std::function<TApplyResult(const TSaveSteps&)>& aSave) {
  // A free function cannot call the rule's SaveInTransaction itself, so the two callers pass it in
  // as aSave.
  oMessage.clear();
  // The trimmed id is used for the check and for both statements, so " 01 " works on the rows of
  // "01".
  const QString shop = aShopID.trimmed();
  if (shop.isEmpty()) {
    oMessage = QStringLiteral("店号不能为空!");
    return false;
  }
  // One column list serves both tables of a pair, so their column order may differ. A new column
  // has to be added here, or the copy leaves it out.
  const struct {
    const char *local, *remote, *columns;
  } tables[] = {{"T_GLANCEGOODSCATEGORY", "T_GLANCEREMOTEGOODSCATEGORY",
                 "F_ID, F_TYPEID, F_CATEGORYNAME, F_INDEX, F_SHOPID, F_REMARK, F_ADDDATETIME"},
                {"T_GLANCEGOODSDETAIL", "T_GLANCEREMOTEGOODSDETAIL",
                 "F_ID, F_CATEGORYID, F_GOODSID, F_GOODSNAME, F_INDEX, F_REMARK, F_SHOPID, F_ADDDATETIME"}};
  TSaveSteps steps;
  steps.statements = [&] {
    for (const auto& t : tables) {
      // The flag only swaps source and target: an upload reads T_GLANCEGOODSCATEGORY and writes
      // T_GLANCEREMOTEGOODSCATEGORY, a download does the reverse.
      const QString from = QString::fromLatin1(aUpload ? t.local : t.remote);
      const QString to = QString::fromLatin1(aUpload ? t.remote : t.local);
      const QString columns = QString::fromLatin1(t.columns);
      // Clearing the target first keeps old rows from mixing with the copied ones; it must stay in
      // the same steps as the insert, or a failed copy could leave the shop without a layout.
      aDb.Exec(QStringLiteral("DELETE FROM %1 WHERE F_SHOPID = ?").arg(to), {shop});
      // The list %3 appears twice, as the target's columns and as the selected ones, so each value
      // lands in the column of its own name.
      aDb.Exec(QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2 WHERE F_SHOPID = ?").arg(to, from, columns), {shop});
    }
  };
  // The steps refer to the local shop id and table list, so they have to run before this function
  // returns.
  const TApplyResult r = aSave(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

}  // namespace

bool srv::TGlanceDeskRule::UploadGoodsDataToRemote(const QString& aShopID, QString& oMessage) {
  return CopyTouchGoods(Db(), aShopID, true, oMessage, [this](const TSaveSteps& s) { return SaveInTransaction(s); });
}

// Replaces the shop's local layout, including changes that were not uploaded.
bool srv::TGlanceDeskRule::DownloadGoodsDataToLocal(const QString& aShopID, QString& oMessage) {
  return CopyTouchGoods(Db(), aShopID, false, oMessage, [this](const TSaveSteps& s) { return SaveInTransaction(s); });
}
