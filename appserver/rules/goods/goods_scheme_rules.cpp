// Goods combination schemes: a scheme with its items in one transaction
// (a whole batch of them too), and the schemes' validity periods.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/staff/goods_rule.h"

namespace {

// Schemes, their items and their periods sit in three tables tied together by the scheme id. The
// reads go straight to the packet service and name the table their rows belong to. Both saves work
// in the same order: unpack the deltas in the before step, apply them in the statements step, then
// count rows that break a rule and throw ESaveRefusal if there are some. The count has to come
// last, because it must see the rows just written. Both deletes go through DeleteScheme, where a
// flag decides how much is removed.
const TDeltaTables SchemeTables({u"TGoodsRule.SaveGoodsScheme"}, {u"T_GOODSSCHEME", u"T_GOODSSCHEMEDETAIL"});
const TDeltaTables SchemeTimeTables({u"TGoodsRule.SaveSchemeDateTime"}, {u"T_GOODSSCHEMEDATETIME"});

// The delete of a scheme and what hangs on it; false with the message.
bool DeleteScheme(TDatabase& aDb, const QString& aID, bool aWhole, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    const QString id = NotNullText(aID).trimmed();
    aDb.Exec(QStringLiteral("DELETE FROM T_GOODSSCHEMEDATETIME WHERE F_SCHEMEID = ?"), {id});
    // With aWhole false only the period goes. The row count check lies below this return, so a
    // scheme that has no period still gives true.
    if (!aWhole) return;
    aDb.Exec(QStringLiteral("DELETE FROM T_GOODSSCHEMEDETAIL WHERE F_SCHEMEID = ?"), {id});
    // The scheme row goes last, after the rows that point at it, and its count tells whether the
    // scheme existed: an unknown id affects 0 rows and ends in the refusal.
    if (aDb.Exec(QStringLiteral("DELETE FROM T_GOODSSCHEME WHERE F_ID = ?"), {id}).numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"组合方案[%1]不存在!").arg(id));
  };
  const TApplyResult r = RunSave(aDb, steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

}  // namespace

// The LEFT JOIN keeps schemes without a period, with the three time columns null. Since
// SaveSchemeDateTime refuses a second period, a scheme comes back as one row. An empty shop id
// finds rows whose F_SHOPID is NULL or ''.
Variant srv::TGoodsRule::GetGoodsSchemeWithTime(const QString& pvShopId) {
  return Packets().Query(QStringLiteral("SELECT s.*, t.F_STARTDATETIME, t.F_ENDDATETIME, t.F_WEEK FROM T_GOODSSCHEME s "
                                        "LEFT JOIN T_GOODSSCHEMEDATETIME t ON t.F_SCHEMEID = s.F_ID "
                                        "WHERE COALESCE(s.F_SHOPID, '') = ? ORDER BY s.F_ID"),
                         {NotNullText(pvShopId)}, {QStringLiteral("T_GOODSSCHEME")});
}

Variant srv::TGoodsRule::GetGoodsScheme(const QString& pvShopId, const QString& pvSchemeId) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSSCHEME WHERE COALESCE(F_SHOPID, '') = ? AND F_ID = ?"),
                         {NotNullText(pvShopId), NotNullText(pvSchemeId)}, {QStringLiteral("T_GOODSSCHEME")});
}

// An empty scheme id: the items of every scheme of the shop.
Variant srv::TGoodsRule::GetSchemeDetail(const QString& pvShopId, const QString& pvSchemeId) {
  const QString id = NotNullText(pvSchemeId);
  // The id is bound twice: for 'S1' the first test is false and F_SCHEMEID = 'S1' decides, for ''
  // the first test lets every row of the shop through.
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSSCHEMEDETAIL WHERE COALESCE(F_SHOPID, '') = ? AND "
                                        "(? = '' OR F_SCHEMEID = ?) ORDER BY F_SCHEMEID, F_ID"),
                         {NotNullText(pvShopId), id, id}, {QStringLiteral("T_GOODSSCHEMEDETAIL")});
}

int srv::TGoodsRule::SaveGoodsScheme(const Variant& pvSchemeDelta, const Variant& pvSchemeDetailDelta,
                                     QString& oMessage) {
  TDataPacket schemes, items;
  TSaveSteps steps;
  steps.before = [&] {
    schemes = DeltaOrEmpty(pvSchemeDelta);
    items = DeltaOrEmpty(pvSchemeDetailDelta);
  };
  steps.statements = [&] {
    TPacketService service(Db());
    if (!schemes.Rows.empty()) service.ApplyDelta(QStringLiteral("T_GOODSSCHEME"), schemes);
    if (!items.Rows.empty()) service.ApplyDelta(QStringLiteral("T_GOODSSCHEMEDETAIL"), items);
    // Looks at the whole table rather than at the delta, so it also catches a delta that deletes a
    // scheme but leaves its items behind.
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_GOODSSCHEMEDETAIL d WHERE NOT EXISTS "
                                   "(SELECT 1 FROM T_GOODSSCHEME s WHERE s.F_ID = d.F_SCHEMEID)"))
            .toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral(u"方案明细的方案编号不存在!"));
  };
  int errors = 0;
  SaveInTransaction(steps, errors, oMessage);
  return errors;
}

bool srv::TGoodsRule::DelGoodsScheme(const QString& pvSchemeId, QString& oMessage) {
  return DeleteScheme(Db(), pvSchemeId, true, oMessage);
}

// An empty name: the periods of every scheme of the shop.
Variant srv::TGoodsRule::GetSchemeDateTime(const QString& pvShopId, const QString& pvName) {
  const QString name = NotNullText(pvName);
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSSCHEMEDATETIME WHERE COALESCE(F_SHOPID, '') = ? AND "
                                        "(? = '' OR F_NAME = ?) ORDER BY F_SCHEMEID"),
                         {NotNullText(pvShopId), name, name}, {QStringLiteral("T_GOODSSCHEMEDATETIME")});
}

int srv::TGoodsRule::SaveSchemeDateTime(const Variant& pvSchemeDTDelta, QString& oMessage) {
  TDataPacket periods;
  TSaveSteps steps;
  steps.before = [&] { periods = DeltaOrEmpty(pvSchemeDTDelta); };
  steps.statements = [&] {
    if (!periods.Rows.empty()) TPacketService(Db()).ApplyDelta(QStringLiteral("T_GOODSSCHEMEDATETIME"), periods);
    // Two period rows for one scheme form a group with a count of 2, which is refused. The check
    // runs even when the delta is empty.
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT F_SCHEMEID FROM T_GOODSSCHEMEDATETIME "
                                   "GROUP BY F_SCHEMEID HAVING COUNT(*) > 1) d"))
            .toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral(u"一个组合方案只能有一个时间设置!"));
  };
  int errors = 0;
  SaveInTransaction(steps, errors, oMessage);
  return errors;
}

// Passes false, so the scheme and its items stay.
bool srv::TGoodsRule::DelSchemeDateTime(const QString& pvSchemeId, QString& oMessage) {
  return DeleteScheme(Db(), pvSchemeId, false, oMessage);
}
