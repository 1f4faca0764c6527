// Member prices by card type and time slot, time slots, commission
// templates and subcategories.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/members/client_price_rule.h"
#include "srv/members/time_quan_tum_rule.h"
#include "srv/staff/duct_model_rule.h"
#include "srv/staff/goods_type1_rule.h"

// Four rule classes follow one pattern here: reads go through PlainRead or a count, saves hand a
// delta to the packet service, and deletes run as steps of SaveInTransaction, whose error count
// becomes the bool result and whose message goes to the caller. Prices and slots depend on each
// other: a price row names its slot by F_AUTOID, so deleting a slot first looks for prices that
// use it. Rules that span several rows, such as no duplicate price or a single default template,
// are kept by statements inside the same transaction as the change.
const TDeltaTables ClientPriceRuleSaveDeltaTables({u"TClientPriceRule.Save"}, {u"T_CLIENTPRICE"});
const TDeltaTables TimeQuanTumRuleSaveDeltaTables({u"TTimeQuanTumRule.Save"}, {u"T_TIMEQUANTUM"});
// The only save here that spans two tables, so template rows and their detail rows can travel in
// one packet.
const TDeltaTables DuctModelRuleSaveDeltaTables({u"TDuctModelRule.Save"}, {u"T_DUCTMODELDETIAL", u"T_DUCTMODEL"});
const TDeltaTables GoodsType1RuleSaveDeltaTables({u"TGoodsType1Rule.Save"}, {u"T_GOODSTYPE1"});

namespace {

// The one text of a member price's shop, goods, card type and slot.
const char* const ClientPriceCombination =
    "COALESCE(F_SHOPID, '') = ? AND COALESCE(F_GOODSID, '') = ? AND COALESCE(F_CARDTYPEID, '') = ? AND "
    "COALESCE(F_TIMEQUANTUMAUTOID, -1) = ?";

// The values must stay in the order of the four placeholders in ClientPriceCombination. The slot
// arrives as text: " 12 " becomes 12, while "" or "abc" fails to convert and becomes -1, the value
// the condition gives to a NULL slot. A price without a slot is therefore found by an empty slot
// text.
QVariantList CombinationValues(const QString& shop, const QString& goods, const QString& card, const QString& slot) {
  bool ok = false;
  const qlonglong n = slot.trimmed().toLongLong(&ok);
  return {NotNullText(shop.trimmed()), NotNullText(goods.trimmed()), NotNullText(card.trimmed()),
          ok ? n : qlonglong(-1)};
}

}  // namespace

// Only a look before saving: another workstation may add the same combination afterwards, so Save
// makes its own check within its transaction.
bool srv::TClientPriceRule::CheckExist(const QString& aShopId, const QString& aGoodsID, const QString& aCardTypeID,
                                       const QString& aTimQuantun) {
  return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CLIENTPRICE WHERE ") + QLatin1String(ClientPriceCombination),
                     CombinationValues(aShopId, aGoodsID, aCardTypeID, aTimQuantun))
             .toInt() > 0;
}

// One transaction; a second row of one shop, goods, card type and slot is
// refused and nothing of the delta stays.
void srv::TClientPriceRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  // Nothing to store counts as success, with 0 errors and an empty message.
  if (aDelta.isEmptyOrNull()) return;
  TSaveSteps steps;
  steps.statements = [&] {
    const TDataPacket delta = TDataPacket::Parse(aDelta.toBytes());
    Packets().ApplyDelta(QStringLiteral("T_CLIENTPRICE"), delta);
    // Must run after ApplyDelta, so that new rows are compared with stored ones and with each
    // other. Two rows of shop 01 with the same goods and card type and no slot both group under
    // -1, giving a count of 2. The plain shop and name columns are grouped as well because the
    // select list shows them. The LEFT JOINs keep a duplicate visible when its goods or card type
    // has no row; the name in the message is then blank.
    QSqlQuery twice = Db().Exec(
        QStringLiteral("SELECT c.F_SHOPID, g.F_NAME, t.F_NAME FROM T_CLIENTPRICE c LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
                       "LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                       "GROUP BY COALESCE(c.F_SHOPID, ''), COALESCE(c.F_GOODSID, ''), COALESCE(c.F_CARDTYPEID, ''), "
                       "COALESCE(c.F_TIMEQUANTUMAUTOID, -1), c.F_SHOPID, g.F_NAME, t.F_NAME HAVING COUNT(*) > 1"),
        {});
    // One duplicate is enough to refuse the save, so only the first group is named in the message.
    if (twice.next())
      throw EApplyError(QStringLiteral("店号:%1 项目:%2 卡类型:%3 的会员价已经存在不能重复添加！")
                            .arg(twice.value(0).toString(), twice.value(1).toString(), twice.value(2).toString()));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

bool srv::TClientPriceRule::DeleteByID(const QString& aID, QString& oMessage) {
  oMessage.clear();
  TSaveSteps steps;
  steps.statements = [&] {
    // Text that is not a number converts to 0. Deleting no row is not an error, so an id without a
    // row also gives true.
    Db().Exec(QStringLiteral("DELETE FROM T_CLIENTPRICE WHERE F_AUTOID = ?"), {aID.trimmed().toLongLong()});
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

void srv::TTimeQuanTumRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_TIMEQUANTUM"), aDelta, oErrorCount, oMessage);
}

// A slot that member prices name stays.
bool srv::TTimeQuanTumRule::DeleteByID(const QString& aID, QString& oMessage) {
  oMessage.clear();
  TSaveSteps steps;
  steps.statements = [&] {
    const qlonglong id = aID.trimmed().toLongLong();
    // The count runs in the same transaction as the delete, and the throw leaves the step before
    // the delete is reached.
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CLIENTPRICE WHERE F_TIMEQUANTUMAUTOID = ?"), {id}).toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral("该时段已设置会员价,不能删除!"));
    Db().Exec(QStringLiteral("DELETE FROM T_TIMEQUANTUM WHERE F_AUTOID = ?"), {id});
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// ---- Commission templates ----------------------------------------------------

#define WEXO_DUCT_MODEL_DETAIL_VIEW                                                             \
  u"SELECT d.*, h.F_NAME AS F_HEADSHIPNAME FROM T_DUCTMODELDETIAL d "                           \
  u"LEFT JOIN T_HEADSHIP h ON h.F_ID = d.F_HEADSHIPID "

Variant srv::TDuctModelRule::GetAll() {
  return PlainRead(Packets(), u"SELECT * FROM T_DUCTMODEL ORDER BY f_autoId", u"T_DUCTMODEL");
}

// The second condition makes 0 and negative numbers return an empty result.
Variant srv::TDuctModelRule::GetByAutoID(int aAutoID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_DUCTMODEL WHERE f_autoId = ? AND f_autoId > 0"),
                   QStringLiteral("T_DUCTMODEL"), QString(), {Variant(aAutoID)});
}

Variant srv::TDuctModelRule::GetByName(const QString& afname) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_DUCTMODEL WHERE f_name = ? ORDER BY f_autoId"),
                   QStringLiteral("T_DUCTMODEL"), QString(), {Variant(NotNullText(afname))});
}

// A NULL mark counts as 0, so asking for 0 also returns templates that were never marked.
Variant srv::TDuctModelRule::GetByDefine(int aValue) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_DUCTMODEL WHERE COALESCE(F_DEFINE, 0) = ? ORDER BY f_autoId"),
                   QStringLiteral("T_DUCTMODEL"), QString(), {Variant(aValue)});
}

Variant srv::TDuctModelRule::GetDetialByAutoID(int aAutoID) {
  // The view text ends with a space, so a WHERE or ORDER BY literal can be joined directly behind
  // it. Its LEFT JOIN keeps detail rows whose F_HEADSHIPID matches nothing, with a null
  // F_HEADSHIPNAME.
  return PlainRead(Packets(), QString::fromUtf16(WEXO_DUCT_MODEL_DETAIL_VIEW u"WHERE d.F_DUCTMODELAUTOID = ? ORDER BY d.F_AUTOID"),
                   QStringLiteral("T_DUCTMODELDETIAL"), QString(), {Variant(aAutoID)});
}

Variant srv::TDuctModelRule::GetAllDetail() {
  return PlainRead(Packets(), WEXO_DUCT_MODEL_DETAIL_VIEW u"ORDER BY d.F_DUCTMODELAUTOID, d.F_AUTOID", u"T_DUCTMODELDETIAL");
}

void srv::TDuctModelRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  const TApplyResult r = Packets().SaveAll(aDelta, DuctModelRuleSaveDeltaTables);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

bool srv::TDuctModelRule::DeleteByID(int aID, QString& oMessage) {
  oMessage.clear();
  TSaveSteps steps;
  steps.statements = [&] {
    // Detail rows go before the template they point at. An unknown id deletes nothing and still
    // returns true.
    Db().Exec(QStringLiteral("DELETE FROM T_DUCTMODELDETIAL WHERE F_DUCTMODELAUTOID = ?"), {aID});
    Db().Exec(QStringLiteral("DELETE FROM T_DUCTMODEL WHERE f_autoId = ?"), {aID});
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// A current mark of 0 makes the template the one default (the others lose
// theirs); 1 clears its mark.
void srv::TDuctModelRule::UpdateDefine(int aAutoID, int aValue) {
  TSaveSteps steps;
  steps.statements = [&] {
    // aValue is the mark the template has now, not the one wanted. With template 1 marked,
    // UpdateDefine(3, 0) clears 1 and then marks 3; a following UpdateDefine(3, 1) clears 3 and
    // leaves no default.
    if (aValue == 0) {
      Db().Exec(QStringLiteral("UPDATE T_DUCTMODEL SET F_DEFINE = 0 WHERE f_autoId <> ?"), {aAutoID});
      Db().Exec(QStringLiteral("UPDATE T_DUCTMODEL SET F_DEFINE = 1 WHERE f_autoId = ?"), {aAutoID});
    } else {
      Db().Exec(QStringLiteral("UPDATE T_DUCTMODEL SET F_DEFINE = 0 WHERE f_autoId = ?"), {aAutoID});
    }
  };
  const TApplyResult r = SaveInTransaction(steps);
  // There is no message parameter or result here, so a failed save reaches the caller as an
  // exception.
  if (r.errorCount != 0) throw std::runtime_error(r.message.toStdString());
}

// ---- Subcategories ------------------------------------------------------------

Variant srv::TGoodsType1Rule::GetAll(bool, bool aIfAll) {
  // F_ID settles equal F_ORDERINDEX values, which keeps the order the same from read to read.
  return PlainRead(Packets(),
                   u"SELECT * FROM T_GOODSTYPE1 WHERE {avail:F_AVAILABLE = 1} ORDER BY F_ORDERINDEX, F_ID",
                   u"T_GOODSTYPE1", QString(), aIfAll);
}

// F_ISSALE = 1 stands outside the {avail:} mark, so it applies whatever aIfAll says.
Variant srv::TGoodsType1Rule::GetAllSale(bool aIfAll) {
  return PlainRead(Packets(),
                   u"SELECT * FROM T_GOODSTYPE1 WHERE F_ISSALE = 1 AND {avail:F_AVAILABLE = 1} ORDER BY F_ORDERINDEX, F_ID",
                   u"T_GOODSTYPE1", QString(), aIfAll);
}

// Storage and sale are separate flags, so one subcategory can appear both here and in GetAllSale.
Variant srv::TGoodsType1Rule::GetAllStock(bool aIfAll) {
  return PlainRead(Packets(),
                   u"SELECT * FROM T_GOODSTYPE1 WHERE F_ISSTORAGE = 1 AND {avail:F_AVAILABLE = 1} ORDER BY F_ORDERINDEX, F_ID",
                   u"T_GOODSTYPE1", QString(), aIfAll);
}

void srv::TGoodsType1Rule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_GOODSTYPE1"), aDelta, oErrorCount, oMessage);
}

bool srv::TGoodsType1Rule::SetReportGoodsType1Use(const QString& aGoodsTypeID, const QString& aShopID, QString& oMessage) {
  oMessage.clear();
  TSaveSteps steps;
  steps.statements = [&] {
    // One key serves the count, the update and the insert, so all three statements must name the
    // shop first and the subcategory second.
    const QVariantList key{NotNullText(aShopID.trimmed()), NotNullText(aGoodsTypeID.trimmed())};
    // Choosing between update and insert keeps repeated calls from adding rows: the first call for
    // a pair inserts it with F_ISUSE 1, a second one finds a count of 1 and only sets the flag
    // again.
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_REPORTGOODSTYPE1 WHERE F_SHOPID = ? AND F_GOODSTYPE1ID = ?"), key)
            .toInt() > 0)
      Db().Exec(QStringLiteral("UPDATE T_REPORTGOODSTYPE1 SET F_ISUSE = 1 WHERE F_SHOPID = ? AND F_GOODSTYPE1ID = ?"), key);
    else
      Db().Exec(QStringLiteral("INSERT INTO T_REPORTGOODSTYPE1 (F_SHOPID, F_GOODSTYPE1ID, F_ISUSE) VALUES (?, ?, 1)"), key);
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}
